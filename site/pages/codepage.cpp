// The head, the style sheet, the code text and the link targets of the API and source pages.

#include "site/pages/codepage.h"

#include <array>

#include "html/escape.h"
#include "site/pages/assets.h"
#include "site/pages/pageaddress.h"
#include "site/pages/projectpages.h"

namespace {

// The colours of the code pages beyond the palette's, for a white page and for the dark one.
struct CODECOLOURS {
  const char *RULE, *COMMENT, *STRING, *DIRECTIVE, *LINENUMBER;
};
constexpr CODECOLOURS LIGHTCODE{"#767676", "#1B6B1B", "#A31515", "#7A3E9D", "#5E5E5E"};
constexpr CODECOLOURS DARKCODE{"#8A8A8A", "#8FD18F", "#F0A0A0", "#D0A8F0", "#A8A8A8"};

// The custom properties that the style sheet colours the page with, and the links' colours,
// visited ones too, written out where a reader's browser keeps them apart from the page's.
std::string COLOURRULES(const PAGEPALETTE& P, const CODECOLOURS& K) {
  const std::string PT = HEXOF(P.PAGETEXT);
  return ":root{--kavrin-page:" + HEXOF(P.PAGE) + ";--kavrin-text:" + PT +
         ";--kavrin-heading:" + HEXOF(P.HEADING) + ";--kavrin-headingtext:" +
         HEXOF(P.HEADINGTEXT) + ";--kavrin-rule:" + K.RULE + ";--kavrin-comment:" + K.COMMENT +
         ";--kavrin-string:" + K.STRING + ";--kavrin-directive:" + K.DIRECTIVE + "}\n"
         "a,a:visited{color:" + PT + "}\n"
         ".kavrin-source a[id],.kavrin-source a[id]:visited{color:" + K.LINENUMBER + "}\n";
}

// For each byte, whether code text shows it as it is.
constexpr std::array<bool, 256> PLAINCODE = [] {
  std::array<bool, 256> T{};
  for (int C = 0x20; C < 0x7F; ++C) T[C] = C != '&' && C != '<' && C != '>';
  T['\t'] = T['\n'] = true;
  return T;
}();

}  // namespace

void CODEPAGEHEAD(PAGEOUT& OUT, const std::string& ROOT, std::string_view TITLE,
                  std::string_view BASE) {
  OUT += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  if (!BASE.empty()) {
    OUT += "<base href=\"";
    OUT += BASE;
    OUT += "\">\n";
  }
  OUT += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  OUT += PAGETEXT(TITLE);
  OUT += "</title>\n";
  OUT += STYLELINK(ROOT, CODESTYLENAME);
  OUT += PAGESCRIPT(ROOT);
  OUT += "</head>\n<body>\n<main>\n";
}

std::string CODESTYLE(const PAGECOLOURS& C) {
  return COLOURRULES(PALETTEOF(C), LIGHTCODE) +
         DARKSTYLE(C, COLOURRULES(DARKPALETTE(), DARKCODE)) + std::string(APISTYLE);
}

void CODEINTO(PAGEOUT& OUT, std::string_view TEXT) {
  while (!TEXT.empty()) {
    std::size_t N = 0;
    while (N < TEXT.size() && PLAINCODE[static_cast<unsigned char>(TEXT[N])]) ++N;
    if (N > 0) OUT += TEXT.substr(0, N);
    if (N == TEXT.size()) return;
    TEXT.remove_prefix(N);
    const char C = TEXT[0];
    std::size_t TAKEN = 1;
    if (C == '&')
      OUT += "&amp;";
    else if (C == '<')
      OUT += "&lt;";
    else if (C == '>')
      OUT += "&gt;";
    else if (C == '\r')
      OUT += ' ';
    else if (static_cast<unsigned char>(C) < 0x80 || (TAKEN = UTF8LENGTH(TEXT)) == 0)
      OUT += "\xEF\xBF\xBD", TAKEN = 1;
    else if (TAKEN == 2 && C == '\xC2' && static_cast<unsigned char>(TEXT[1]) < 0xA0)
      OUT += "\xEF\xBF\xBD";  // a control character of the second block
    else
      OUT += TEXT.substr(0, TAKEN);
    TEXT.remove_prefix(TAKEN);
  }
}

std::string ENTRYTARGET(std::string_view ADDRESS) {
  const std::size_t HASH = ADDRESS.rfind('#');
  if (HASH == std::string_view::npos) return LINKTARGET(ADDRESS);
  return LINKTARGET(ADDRESS.substr(0, HASH)) + "#" + LINKTARGET(ADDRESS.substr(HASH + 1));
}
