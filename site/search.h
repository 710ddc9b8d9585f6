// The search of the site's shell: its code, and its data as a script of the site's own, so that
// a site opened from the file system searches with no server and no request.
#ifndef KAVRIN2A_SITE_SEARCH_H_
#define KAVRIN2A_SITE_SEARCH_H_

#include <string>
#include <string_view>
#include <vector>

#include "site/site.h"

// The search code, "kavrin2a-search.js". It reads the data script's variables and the shell's
// box (id "kavrin-search"), list of results ("kavrin-results") and view (the iframe named
// "kavrin-view"). As the reader types it lists, case-blind, the names equal to the text (or
// whose own part, a member's without its owner, is), then those that start with it (or whose
// own part does), then those that contain it, each group in the names page's order: at most 50
// links, then a line "and N more". The first is chosen until the arrow keys move the choice;
// Enter opens the chosen one in the view, Escape clears the box, and "/" typed in the shell or
// on a project page puts the cursor in the box.
extern const std::string_view SEARCHSCRIPT;

// The data script, "kavrin2a-data.js": KAVRIN2ADATA holds what index.json holds; KAVRIN2APAGES
// the link targets, from the site's folder, of the framesets of the pages that document names;
// KAVRIN2ARANK, three numbers a name, the names the search lists in the names page's order:
// the unit's place, the declaration's place in it and the place of its frameset's link target.
std::string DATASCRIPT(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS);

#endif  // KAVRIN2A_SITE_SEARCH_H_
