// The addresses of the site's own pages in the shell: the script every page of the site's own
// loads, which takes a page opened alone to the shell at the same place and tells the shell
// where the page in its view is, and the shell's script that names that place in its address.
#ifndef KAVRIN2A_SITE_PAGES_PAGEADDRESS_H_
#define KAVRIN2A_SITE_PAGES_PAGEADDRESS_H_

#include <string>
#include <string_view>

#include "site/pages/assets.h"

// The file of the site's own that holds OWNPAGESCRIPT (site/pages/assets.h), in the site's folder.
inline constexpr std::string_view PAGESCRIPTNAME = "kavrin2a-page.js";
// The file of the site's own that holds SHELLSCRIPT (site/pages/assets.h), in the site's folder.
inline constexpr std::string_view SHELLSCRIPTNAME = "kavrin2a-shell.js";
// The style sheet of the API pages and the source pages (CODESTYLE of site/pages/codepage.h), and
// that of the project pages below the shell (PROJECTSTYLE of site/pages/projectpages.h), in the
// site's folder.
inline constexpr std::string_view CODESTYLENAME = "kavrin2a-code.css";
inline constexpr std::string_view PROJECTSTYLENAME = "kavrin2a-pages.css";

// The element that loads the page script into a page's head, ROOT being the way up from the
// page to the site's folder ("", "../", "../../" ...): `<script src="ROOTkavrin2a-page.js">`,
// `</script>` and a line break. ROOT is written as a link target of a path.
std::string PAGESCRIPT(std::string_view ROOT);

// The element that links the style sheet NAME of the site's folder into a page's head, ROOT as
// for PAGESCRIPT: `<link rel="stylesheet" href="ROOTNAME">` and a line break.
std::string STYLELINK(std::string_view ROOT, std::string_view NAME);

#endif  // KAVRIN2A_SITE_PAGES_PAGEADDRESS_H_
