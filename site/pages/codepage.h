// What the API pages and the source pages share: their head, the style sheet of the site's own
// that gives them their colours and style, the code text they show, and the addresses of entries
// and lines they link.
#ifndef KAVRIN2A_SITE_PAGES_CODEPAGE_H_
#define KAVRIN2A_SITE_PAGES_CODEPAGE_H_

#include <string>
#include <string_view>

#include "site/pages/contrast.h"
#include "site/pages/pageout.h"

// The page's beginning up to and with "<main>": the doctype, its head with TITLE (as page text),
// the link to the style sheet CODESTYLENAME and the site's page script under ROOT, then the body.
// A BASE (a link target) is the base of every link of the page, ROOT then the way up from its
// folder.
void CODEPAGEHEAD(PAGEOUT& OUT, const std::string& ROOT, std::string_view TITLE,
                  std::string_view BASE = {});

// The style sheet of the API and source pages, written once for the site into CODESTYLENAME:
// the colours of the settings C as custom properties of :root (and the dark ones for a reader who
// prefers dark pages, where C gives no colour), then the style of site/pages/assets/api.css.
std::string CODESTYLE(const PAGECOLOURS& C);

// The page's end after its main part.
inline constexpr std::string_view CODEPAGEFOOT = "</main>\n</body>\n</html>\n";

// Adds TEXT as code inside a <pre>: "&", "<" and ">" escaped, tabs and line ends kept, a "\r"
// as a blank, the other control characters and the bytes that are not UTF-8 as U+FFFD.
void CODEINTO(PAGEOUT& OUT, std::string_view TEXT);

// The target of a link to an entry or a line, ADDRESS being a path, a "#" and an anchor: the
// path and the anchor each percent-encoded but for letters, digits, "-", ".", "_", "~" and "/",
// split at the last "#". An address without "#" is a path alone.
std::string ENTRYTARGET(std::string_view ADDRESS);

#endif  // KAVRIN2A_SITE_PAGES_CODEPAGE_H_
