// The search of the site's shell: its code, and its data as a script of the site's own, so that
// a site opened from the file system searches with no server and no request.
#ifndef KAVRIN2A_SITE_SEARCH_H_
#define KAVRIN2A_SITE_SEARCH_H_

#include <string>
#include <string_view>
#include <vector>

#include "site/assets.h"
#include "site/pageout.h"
#include "site/site.h"

// The search code, "kavrin2a-search.js", is SEARCHSCRIPT (site/assets.h). It reads the data script's variables and the shell's
// box (id "kavrin-search"), list of results ("kavrin-results", its listbox "kavrin-options" and
// line "kavrin-more"), live region ("kavrin-status") and view (the iframe named "kavrin-view").
// As the reader types it lists, case-blind, the names equal to the text (or whose own part, a
// member's without its owner, is), then those that start with it (or whose own part does; a T, P, E
// or I before a capital may be left out), then those that contain it, each group by kind (types and
// object types, constants and variables, members) and then in the names page's order: at most 50
// options, each naming its page, then a line "and N more". The first is chosen until the arrow keys
// move the choice; Enter opens the chosen one in the view. The list closes on Escape, on anything
// outside it and whenever the view shows another page; Escape with it closed clears the box; "/"
// typed in the shell or on a project page puts the cursor in the box.

// The data script, "kavrin2a-data.js": KAVRIN2ADATA holds what index.json holds, laid out for a
// quick load. "version" is 1; "units" the units' entries as in index.json without their
// declarations, each with "first" and "count": its declarations are those from "first" on in
// the arrays that follow, which hold every declaration of the project in unit and line order.
// "kinds" has a digit for each, its DECLKIND; "names" its name; "owners" 0 for none, else the
// place from 1 of its owner in "ownernames"; "lines" its line; "documented" a digit, 1 or 0;
// "pages" 0 for none, else the place from 1 of its page's path in the site's folder in
// "pagenames". "framesets" holds, at the same place as each page of "pagenames", the link target
// from the site's folder of FRAMEDLINK of the page. "rank" holds the
// declarations that the search lists, by their places in the arrays from 0, in the names page's
// order: the documented ones of the units that completed that have a page.
std::string DATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS);
// The same bytes, written to OUT.
void WRITEDATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                     PAGEOUT& OUT);

#endif  // KAVRIN2A_SITE_SEARCH_H_
