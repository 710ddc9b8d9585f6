// The project pages of the site: the units, every name, the object types by ancestor and what is
// left undocumented. They declare UTF-8: every text is shown with each byte that is
// not part of UTF-8, and each control character, as U+FFFD, and escaped for HTML; links
// percent-encode every byte of a path but letters, digits, "-", ".", "_", "~" and "/". A link to
// a declaration leads to the frameset that shows its page inside its unit's frames, or, where no
// tag page documents it, to its API entry (TARGETOF). Each page works alone and inside the shell,
// which it then leaves its own bar to.
#ifndef KAVRIN2A_SITE_PAGES_PROJECTPAGES_H_
#define KAVRIN2A_SITE_PAGES_PROJECTPAGES_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/pages/contrast.h"
#include "site/pages/namerows.h"
#include "site/pages/pageout.h"
#include "site/site.h"

// The length of the UTF-8 sequence at the front of S (not empty), or 0 when it is none.
std::size_t UTF8LENGTH(std::string_view S);

// TEXT as page text.
std::string PAGETEXT(std::string_view TEXT);

// PATH as the target of a link.
std::string LINKTARGET(std::string_view PATH);

// The name of the declaration D of the result R as the pages show it: a member's qualified by its
// owner ("TShape.Area").
std::string QUALIFIED(const UNITRESULT& R, const SITEDECLARATION& D);

// The path in the site's folder of the frameset that shows PAGE of the unit folder REL inside
// the unit's frames.
std::string FRAMEDPAGE(const std::string& REL, const std::string& PAGE);
// Whether that frameset is written: its path fits in what the system takes in one call.
bool FRAMEABLE(const std::string& REL, const std::string& PAGE);
// What a link to PAGE of the unit folder REL leads to: its frameset, or, where that is not
// written, the unit's own frameset.
std::string FRAMEDLINK(const std::string& REL, const std::string& PAGE);

// The style sheet of the project pages, written once for the site into PROJECTSTYLENAME
// (site/pages/pageaddress.h): the colours of the settings C, and the dark ones for a reader who
// prefers them where C gives none, then the layout.
std::string PROJECTSTYLE(const PAGECOLOURS& C);

// The colours that the settings file of the bytes SETTINGS gives, as a unit's run reads them from
// that file: empty where it sets none.
PAGECOLOURS COLOURSOF(std::string_view SETTINGS);

// What the project pages, the names pages and the search are made from, worked out once: the
// units and their results, every declaration as a row in the names' order, the rows that the
// names pages list (all but operators), as places in ROWS in that order, and their pages.
struct PROJECTDATA {
  const std::vector<UNIT>& UNITS;
  const std::vector<UNITRESULT>& RESULTS;
  std::vector<NAMEREF> ROWS;
  LISTEDROWS LISTED;
  std::vector<NAMESPAGE> NAMESPAGES;  // SPLITNAMES of LISTED, NAMESPAGEROWS rows at most
  // The row at I in ROWS, and its qualified name as its parts.
  NAMEROW ROW(std::size_t I) const { return ROWOF(UNITS, RESULTS, ROWS[I]); }
  QUALIFIEDPARTS PARTS(std::size_t I) const { return PARTSOF(RESULTS[ROWS[I].UNIT], ROWS[I]); }
};
PROJECTDATA MAKEPROJECT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS);
// The same with the rows already in the names' order, ORDER (NAMEORDER).
PROJECTDATA MAKEPROJECT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                        std::vector<NAMEREF> ORDER);

// The path in the site's folder of the coverage page of the unit U of the folder REL,
// "kavrin2a-coverage/REL.htm", or "" where that path is longer than the system takes or U was
// refused before it was read.
std::string COVERAGEPAGEOF(const UNIT& U);

// A file of the project pages below the project's own four: its path in the site's folder and
// what writes its bytes.
struct PROJECTFILE {
  std::string NAME;
  std::function<void(PAGEOUT&)> WRITE;
};
// The names pages, "kavrin2a-names/FILE.htm" for each of P's NAMESPAGES in order, then the
// coverage page of each unit that has one, in unit order. The writers use P and C.
std::vector<PROJECTFILE> PROJECTFILES(const PROJECTDATA& P, const PAGECOLOURS& C);

// The four pages for UNITS and their RESULTS (at the same places), as bytes, and the files of
// PROJECTFILES.
// The units and the coverage page stand by folder (the folder part of each unit's folder, "."
// for the top of the site), the folders in the order of their first units, each with its totals
// and then the project's; every unit links to its API page, "kavrin2a-api/REL.htm".
// The names page is the index of the names pages: each with its prefixes, first and last name and
// count. A names page lists its rows, each name linked to where it leads (TARGETOF), with its kind
// and unit (linked to its own frameset when its pages are written, else to its API page).
// A unit's coverage page lists its undocumented declarations and its tags that document none.
// The hierarchy lists each root with the types below it depth first, in unit order. Its lists
// nest at most 200 levels, the roots standing at the first: a type at the 200th level is
// shown without its children, and once its root's item is closed a root-level item
// "(continued from NAME)", NAME that type's name as page text, holds them, nesting again up to
// the 200th level. The items that go on from a root follow it, before the next root, in the
// order in which their types are shown, those that go on from them included. Types whose
// ancestors go round in a cycle that no root reaches are shown after the roots, each cycle from
// the type where the climb from its first type in unit order comes round, and cut where it
// comes round to that type again.
struct PROJECTPAGES {
  std::string UNITS;      // "units.htm": the units by folder
  std::string NAMES;      // "names.htm": the index of the names pages
  std::string HIERARCHY;  // "hierarchy.htm": the object types as a tree by ancestor
  std::string COVERAGE;   // "coverage.htm": what each unit documents, by folder
  struct FILE {
    std::string NAME, BYTES;
  };
  std::vector<FILE> MORE;  // the files of PROJECTFILES
};
PROJECTPAGES MAKEPROJECTPAGES(const std::vector<UNIT>& UNITS,
                              const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C);
// Writes the one of the four pages of the file NAME ("units.htm", "names.htm", "hierarchy.htm"
// or "coverage.htm") to OUT, as MAKEPROJECTPAGES makes it; no other name writes anything.
void WRITEPROJECTPAGE(std::string_view NAME, const PROJECTDATA& P, const PAGECOLOURS& C,
                      PAGEOUT& OUT);
void WRITEPROJECTPAGE(std::string_view NAME, const std::vector<UNIT>& UNITS,
                      const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C,
                      PAGEOUT& OUT);

#endif  // KAVRIN2A_SITE_PAGES_PROJECTPAGES_H_
