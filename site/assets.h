// The scripts and style sheets of the site's own pages. Each is a file of its own in site/assets/,
// embedded into the program when it is built (cmake/embed.cmake), so a site is written with no
// file to find at run time.
#ifndef KAVRIN2A_SITE_ASSETS_H_
#define KAVRIN2A_SITE_ASSETS_H_

#include <string_view>

// site/assets/search.js: the search of the shell, "kavrin2a-search.js" (site/search.h tells what
// it reads and does).
extern const std::string_view SEARCHSCRIPT;
// site/assets/page.js: the script of every page of the site's own, "kavrin2a-page.js"
// (site/pageaddress.h).
extern const std::string_view OWNPAGESCRIPT;
// site/assets/shell.js: the shell's address, "kavrin2a-shell.js" (site/pageaddress.h).
extern const std::string_view SHELLSCRIPT;

// site/assets/api.css: the style of the API pages and the source pages, written into each of
// them after the colours that the page gives it as custom properties (site/codepage.h).
extern const std::string_view APISTYLE;

#endif  // KAVRIN2A_SITE_ASSETS_H_
