// The shell of the site, "index.htm": a project bar that stays on screen over a view in which
// the project pages and the units' frames are shown; and the framesets that show a documented
// page inside its unit's frames. Together with the project pages, the index and the search they
// are the files of the site's own.
#ifndef KAVRIN2A_SITE_PAGES_SHELL_H_
#define KAVRIN2A_SITE_PAGES_SHELL_H_

#include <string>
#include <string_view>
#include <vector>

#include "site/pages/contrast.h"
#include "site/pages/pageout.h"
#include "site/pages/projectpages.h"
#include "site/pages/search.h"
#include "site/site.h"

// The shell: a bar (id "kavrin-bar") with links to the four project pages, the search box (id
// "kavrin-search") and the list of results (id "kavrin-results"), over an iframe named
// "kavrin-view" that opens on "units.htm" and that every link of the bar and of the results
// opens in; its scripts are the search's data and code and the shell's address
// (site/pages/pageaddress.h), which opens the page its "#" part names instead.
std::string SHELLPAGE(const PAGECOLOURS& C);

// The frameset at FRAMEDPAGE(REL, PAGE) with the frames of the unit's own frameset: "main" the
// unit's "all.htm", "sub" its PAGE; UNITNAME is its title. Its head loads the page script.
std::string FRAMESETPAGE(const std::string& REL, const std::string& PAGE,
                         const std::string& UNITNAME);

// A file of the site's own: its path in the site's folder and its bytes.
struct SITEFILE {
  std::string NAME;
  std::string BYTES;
};

// Every file of the site's own for UNITS and their RESULTS: the files PROJECTPAGENAMES names, in
// that order, then MAKEFRAMESETS, then MOREOWNFILES.
std::vector<SITEFILE> MAKESITEFILES(const std::vector<UNIT>& UNITS,
                                    const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C);
// Writes the file NAME of PROJECTPAGENAMES to OUT, as MAKESITEFILES makes it, from P and the
// search's PARTS, or from UNITS and RESULTS.
void WRITEOWNFILE(std::string_view NAME, const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS,
                  const PAGECOLOURS& C, PAGEOUT& OUT);
void WRITEOWNFILE(std::string_view NAME, const std::vector<UNIT>& UNITS,
                  const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& C, PAGEOUT& OUT);
// The files of the site's own in folders of their own: PROJECTFILES, then each of the search's
// PARTS (site/pages/search.h). The writers use P, PARTS and C.
std::vector<PROJECTFILE> MOREOWNFILES(const PROJECTDATA& P, const std::vector<SEARCHPART>& PARTS,
                                      const PAGECOLOURS& C);
// A frameset for each page of a completed unit that documents a declaration or an object type,
// in unit order, each once, where FRAMEABLE.
std::vector<SITEFILE> MAKEFRAMESETS(const std::vector<UNIT>& UNITS,
                                    const std::vector<UNITRESULT>& RESULTS);

#endif  // KAVRIN2A_SITE_PAGES_SHELL_H_
