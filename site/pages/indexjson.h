// The site's index for programs, "index.json": every unit in unit order with its source path,
// folder, name, status, fatal diagnostic and declarations. Texts are JSON strings: each byte that
// is not part of UTF-8 is U+FFFD, as on the pages, and control characters are escaped.
#ifndef KAVRIN2A_SITE_PAGES_INDEXJSON_H_
#define KAVRIN2A_SITE_PAGES_INDEXJSON_H_

#include <string>
#include <string_view>
#include <vector>

#include "site/pages/pageout.h"
#include "site/site.h"

// TEXT as a JSON string, quotes included.
std::string JSONTEXT(std::string_view TEXT);
// The same, added to S.
void JSONINTO(std::string& S, std::string_view TEXT);

// The entry of unit U with its RESULT up to its declarations: "{" and every field before them.
// Its fatal line is the one the console shows: the fatal diagnostic that ended its run, or, for
// a unit that failed otherwise, its failure at line 0; null for a documented unit.
std::string UNITFIELDSJSON(const UNIT& U, const UNITRESULT& R);

// The index for UNITS and their RESULTS (at the same places): {"version": 2, "totals": {...},
// "units": [...]}, the totals ("declared", "documented") as coverage counts them, one unit to a
// line and one of its declarations that coverage counts to a line, ending in a line end. A unit
// refused before it is read has a null folder and name; a unit whose name is not known, a null
// name. After its fatal line a unit has its used units ("uses"), its own totals and the path
// below the site's folder of its index file of every declaration its API page lists ("json",
// null for a unit not read).
std::string INDEXJSON(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS);
// The same bytes, written to OUT.
void WRITEINDEXJSON(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                    PAGEOUT& OUT);

#endif  // KAVRIN2A_SITE_PAGES_INDEXJSON_H_
