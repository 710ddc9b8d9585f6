// The project pages of the site: the units, every documented name, the object types by ancestor
// and what is left undocumented. They declare UTF-8: every text is shown with each byte that is
// not part of UTF-8, and each control character, as U+FFFD, and escaped for HTML; links
// percent-encode every byte of a path but letters, digits, "-", ".", "_", "~" and "/". A link to
// a declaration leads to the frameset that shows its page inside its unit's frames. Each page
// works alone and inside the shell, which it then leaves its own bar to.
#ifndef KAVRIN2A_SITE_PROJECTPAGES_H_
#define KAVRIN2A_SITE_PROJECTPAGES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "site/contrast.h"
#include "site/pageout.h"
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

// A declaration of the project: the unit's place and the declaration's place in it.
struct DECLREF {
  std::size_t UNIT, DECL;
};
// The documented declarations of the units that completed, in the order of the names page:
// by qualified name case-blind, then by kind, then in unit and line order.
std::vector<DECLREF> NAMESORDER(const std::vector<UNITRESULT>& RESULTS);

// The colours that the settings file of the bytes SETTINGS gives, as a unit's run reads them from
// that file: empty where it sets none.
PAGECOLOURS COLOURSOF(std::string_view SETTINGS);

// The four pages for UNITS and their RESULTS (at the same places), as bytes.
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
  std::string UNITS;      // "units.htm": one row per unit
  std::string NAMES;      // "names.htm": every documented name, sorted case-blind
  std::string HIERARCHY;  // "hierarchy.htm": the object types as a tree by ancestor
  std::string COVERAGE;   // "coverage.htm": the undocumented declarations by unit
};
PROJECTPAGES MAKEPROJECTPAGES(const std::vector<UNIT>& UNITS,
                              const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C);
// Writes the one of the four pages of the file NAME ("units.htm", "names.htm", "hierarchy.htm"
// or "coverage.htm") to OUT, as MAKEPROJECTPAGES makes it; no other name writes anything.
void WRITEPROJECTPAGE(std::string_view NAME, const std::vector<UNIT>& UNITS,
                      const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C,
                      PAGEOUT& OUT);

#endif  // KAVRIN2A_SITE_PROJECTPAGES_H_
