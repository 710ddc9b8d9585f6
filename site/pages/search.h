// The search of the site's shell: its code, and its data as a script of the site's own, so that
// a site opened from the file system searches with no server and no request.
#ifndef KAVRIN2A_SITE_PAGES_SEARCH_H_
#define KAVRIN2A_SITE_PAGES_SEARCH_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "site/pages/assets.h"
#include "site/pages/pageout.h"
#include "site/pages/projectpages.h"
#include "site/site.h"

// The search code, "kavrin2a-search.js", is SEARCHSCRIPT (site/pages/assets.h). It reads the data
// script's variables, loads the parts, and uses the shell's box (id "kavrin-search"), list of
// results ("kavrin-results", its listbox "kavrin-options" and line "kavrin-more"), live region
// ("kavrin-status") and view (the iframe named "kavrin-view"). As the reader types it lists,
// case-blind, the names equal to the text (or whose own part, a member's without its owner, is),
// then those that start with it (or whose own part does; a T, P, E or I before a capital may be
// left out), then those that contain it, each group by kind (types and object types, constants
// and variables, members and routines), documented ones first, then in the names' order: at most
// 50 options, each with its kind, unit and the first line of its comment, then a line "and N
// more". Each option leads to the tag page that documents it, else to its API entry. The part of
// the text's initial is loaded first, the others after it; the results of the parts in are shown
// at once and grow as the others come. The first is chosen until the arrow keys move the choice;
// Enter opens the chosen one in the view. The list closes on Escape, on anything outside it and
// whenever the view shows another page; Escape with it closed clears the box; "/" typed in the
// shell or on a project page puts the cursor in the box.

// The data comes in parts, each a script of the site's own, since a page opened from the file
// system may load scripts but read no file. The first, "kavrin2a-data.js", is small:
// KAVRIN2ADATA's "version" is 2; "units" the units in the site's order, each with the "name" its
// results show (the unit's name, else its folder) and "api", the link target of its API page
// (null for a unit refused before it was read); "kinds" the names of the kinds, "places" each
// one's place within a group of results (0 types, 1 constants and variables, 2 the others);
// "parts" the other parts in the names' order, each with the "initial" every name in it begins
// with (INITIALOF), the "prefixes" it covers, its "script" and its "count" of names; "count" all
// of them; "includes", for the shell's bar, the source name (SOURCEPAGEOF) of each include file
// that a unit reads and that is no unit's own source, with the place of the first unit in the
// site's order that reads it (any other source name is a unit's own: its folder and an
// extension). Together the parts hold every row of NAMEROWS, split as SPLITNAMES splits them,
// SEARCHPARTROWS at most a part.
// The part K, "kavrin2a-search/FILE.js" (FILE as SPLITNAMES names a page), calls
// KAVRIN2APART(K, PART), PART holding for each of its rows in order: "names" its own name;
// "owners" 0 or the place from 1 of its owner in "ownernames"; "kinds" a character, "0" and the
// number of its kind; "units" its unit's place; "documented" a "1" or "0"; "pages" 0 or, for a
// name that a tag page documents, the place from 1 of that page's frameset in "framesets". The
// others lead to their unit's API page, at the anchor their qualified name gives (each byte but
// letters, digits, ".", "-" and "_" as "_" and two lower-case hexadecimal digits) or, where that
// is not the anchor, at the one that "anchors" gives: pairs of a row's place from 0 and its
// anchor. "comments" holds pairs of a row's place and the first line of its comment.
struct SEARCHPART {
  std::size_t FROM, TO;  // rows of the project's list
  std::string INITIAL;
  std::string PREFIXES;
  std::string SCRIPT;    // its path in the site's folder
};
// The most rows of a part: a part loads in well under the time a reader waits for the first
// results.
inline constexpr std::size_t SEARCHPARTROWS = 20000;
// The parts of P's rows.
std::vector<SEARCHPART> SEARCHPARTS(const PROJECTDATA& P);
// The first part, written to OUT.
void WRITEDATASCRIPT(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS, PAGEOUT& OUT);
// The part K of PARTS, written to OUT.
void WRITESEARCHPART(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS, std::size_t K,
                     PAGEOUT& OUT);
// A unit whose result changed since the project's files were last made, and its result then.
struct CHANGEDRESULT {
  std::size_t UNIT;
  const UNITRESULT* WAS;
};
// Which of the files that MOREOWNFILES (site/pages/shell.h) lists for P and PARTS, at the same
// places, may differ from those made from the results before the units CHANGED changed (the set
// of units the same): the names pages and search parts of every initial that a row of theirs
// has, before or now, the pages that lead to those as the previous or next, the parts after one
// whose initial now has another number of parts, and their coverage pages; of an initial whose
// rows of theirs have the same names and kinds as before, only the pages and parts that hold
// such a row. Every file, where an initial is a byte that starts a longer one.
std::vector<bool> FILESAGAIN(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS,
                             const std::vector<CHANGEDRESULT>& CHANGED);
// The first part for UNITS and RESULTS, as bytes.
std::string DATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS);

#endif  // KAVRIN2A_SITE_PAGES_SEARCH_H_
