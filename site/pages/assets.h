// The scripts and style sheets of the site's own pages. Each is a file of its own in site/pages/assets/,
// embedded into the program when it is built (cmake/embed.cmake), so a site is written with no
// file to find at run time.
#ifndef KAVRIN2A_SITE_PAGES_ASSETS_H_
#define KAVRIN2A_SITE_PAGES_ASSETS_H_

#include <string_view>

// site/pages/assets/search.js: the search of the shell, "kavrin2a-search.js" (site/pages/search.h tells what
// it reads and does).
extern const std::string_view SEARCHSCRIPT;
// site/pages/assets/page.js: the script of every page of the site's own, "kavrin2a-page.js"
// (site/pages/pageaddress.h).
extern const std::string_view OWNPAGESCRIPT;
// site/pages/assets/shell.js: the shell's address, "kavrin2a-shell.js" (site/pages/pageaddress.h).
extern const std::string_view SHELLSCRIPT;

// site/pages/assets/api.css: the style of the API pages and the source pages, written into their
// style sheet after the colours that it gives as custom properties (site/pages/codepage.h).
extern const std::string_view APISTYLE;

#endif  // KAVRIN2A_SITE_PAGES_ASSETS_H_
