// The source page of a file read: every line after its number, in the styles of its lexemes.

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "html/escape.h"
#include "pascal/lexer.h"
#include "site/pages/apipage.h"
#include "site/pages/codepage.h"
#include "site/pages/projectpages.h"

namespace {

// The tags that open and close a span of the class C, "" for plain text: a reserved word in
// bold, a comment in italics (the most frequent span after them, so the shortest tags), the
// others in a class of their own. Numbers and names are plain text (a page of tables holds more
// numbers than anything else).
struct STYLETAGS {
  std::string_view OPEN, CLOSE;
};
STYLETAGS STYLEOF(LEXCLASS C) {
  switch (C) {
    case LEXCLASS::COMMENT: return {"<i>", "</i>"};
    case LEXCLASS::STRING: return {"<span class=s>", "</span>"};
    case LEXCLASS::DIRECTIVE: return {"<span class=d>", "</span>"};
    case LEXCLASS::RESERVED: return {"<b>", "</b>"};
    default: return {"", ""};
  }
}

// The anchor of line LINE, which the style numbers.
void LINEANCHOR(PAGEOUT& OUT, int LINE) {
  char DIGITS[16];
  OUT += "<a id=L";
  OUT += std::string_view(DIGITS, std::to_chars(DIGITS, DIGITS + sizeof DIGITS, LINE).ptr);
  OUT += "></a>";
}

// The names that can be linked: those inside the text, in order, none running into one before.
std::vector<const SOURCENAME*> LINKABLE(const SOURCEPAGE& S) {
  std::vector<const SOURCENAME*> OUT;
  std::size_t LAST = 0;
  for (const SOURCENAME& N : S.NAMES) {
    if (N.FROM >= N.TO || N.TO > S.TEXT.size() || N.FROM < LAST) continue;
    OUT.push_back(&N);
    LAST = N.TO;
  }
  return OUT;
}

// The base of the page's links: the page that every name leads into, when they all lead into
// one page below the site's folder, as a link target; with the way up from its folder.
struct LINKBASE {
  std::string TARGET, ROOT;
};
LINKBASE BASEOF(const std::vector<const SOURCENAME*>& NAMES, const std::string& ROOT) {
  if (NAMES.empty()) return {};
  const std::string_view FIRST = NAMES[0]->TARGET;
  const std::string_view PAGE = FIRST.substr(0, FIRST.rfind('#'));
  if (PAGE.size() == FIRST.size() || !PAGE.starts_with(ROOT)) return {};
  for (const SOURCENAME* N : NAMES)
    if (!std::string_view(N->TARGET).starts_with(PAGE) || N->TARGET.size() == PAGE.size() ||
        N->TARGET[PAGE.size()] != '#')
      return {};
  // Below the site's folder: no part of the path after ROOT is empty, "." or "..".
  std::string UP;
  const std::string_view BELOW = PAGE.substr(ROOT.size());
  for (std::size_t AT = 0;;) {
    const std::size_t SLASH = std::min(BELOW.find('/', AT), BELOW.size());
    const std::string_view PART = BELOW.substr(AT, SLASH - AT);
    if (PART.empty() || PART == "." || PART == "..") return {};
    if (SLASH == BELOW.size()) break;
    UP += "../";
    AT = SLASH + 1;
  }
  return {LINKTARGET(PAGE), UP};
}

// Where a name leads, as its link writes it: its anchor alone when the page's base is the page
// it leads into.
std::string NAMETARGET(const SOURCENAME& N, const LINKBASE& BASE) {
  if (BASE.TARGET.empty()) return ATTRIBUTEVALUE(ENTRYTARGET(N.TARGET));
  const std::string_view ANCHOR = std::string_view(N.TARGET).substr(N.TARGET.rfind('#') + 1);
  return ATTRIBUTEVALUE("#" + LINKTARGET(ANCHOR));
}

// Adds bytes FIRST to LAST of the text of a run of one style, each name of NAMES in it linked;
// K is the first name that may stand in it, moved on past those that end before it.
void RUNINTO(PAGEOUT& OUT, std::string_view TEXT, std::size_t FIRST, std::size_t LAST,
             const std::vector<const SOURCENAME*>& NAMES, std::size_t& K, const LINKBASE& BASE) {
  while (K < NAMES.size() && NAMES[K]->TO <= FIRST) ++K;
  std::size_t AT = FIRST;
  for (std::size_t J = K; J < NAMES.size() && NAMES[J]->FROM < LAST; ++J) {
    const std::size_t FROM = std::max(NAMES[J]->FROM, FIRST), TO = std::min(NAMES[J]->TO, LAST);
    CODEINTO(OUT, TEXT.substr(AT, FROM - AT));
    OUT += "<a href=" + NAMETARGET(*NAMES[J], BASE) + ">";
    CODEINTO(OUT, TEXT.substr(FROM, TO - FROM));
    OUT += "</a>";
    AT = TO;
  }
  CODEINTO(OUT, TEXT.substr(AT, LAST - AT));
}

// The lines of TEXT as the page numbers them: one for each line break, and the last one when it
// holds anything.
std::size_t LINESOF(std::string_view TEXT) {
  return static_cast<std::size_t>(std::count(TEXT.begin(), TEXT.end(), '\n')) +
         (TEXT.ends_with('\n') ? 0 : 1);
}

}  // namespace

void WRITESOURCEPAGE(const SOURCEPAGE& S, const PAGECOLOURS&, PAGEOUT& OUT) {
  const std::vector<const SOURCENAME*> NAMES = LINKABLE(S);
  const LINKBASE BASE = BASEOF(NAMES, S.ROOT);
  CODEPAGEHEAD(OUT, BASE.TARGET.empty() ? S.ROOT : BASE.ROOT, S.PATH, BASE.TARGET);
  OUT += "<h1>" + PAGETEXT(S.PATH) + "</h1>\n";
  const std::string_view TEXT = S.TEXT;
  if (TEXT.empty()) {
    OUT += "<p>The file is empty.</p>\n";
    OUT += CODEPAGEFOOT;
    return;
  }
  OUT += "<pre class=\"kavrin-source\" tabindex=\"0\" style=\"--kavrin-digits:" +
         std::to_string(std::to_string(LINESOF(TEXT)).size()) + "\"><code>";
  // The spans are read one ahead: those that follow in the same style are shown as one.
  LEXSPANREADER SPANS(TEXT);
  LEXSPAN AHEAD;
  bool MORE = SPANS.NEXT(AHEAD);
  std::size_t K = 0;
  int LINE = 0;
  bool STARTED = false;
  while (MORE) {
    const LEXSPAN SPAN = AHEAD;
    MORE = SPANS.NEXT(AHEAD);
    if (!STARTED) LINEANCHOR(OUT, ++LINE);
    STARTED = SPAN.CLASS != LEXCLASS::LINEBREAK;
    if (!STARTED) {
      OUT += '\n';
      continue;
    }
    const STYLETAGS STYLE = STYLEOF(SPAN.CLASS);
    std::size_t LAST = SPAN.TO;
    for (; MORE && AHEAD.CLASS != LEXCLASS::LINEBREAK && STYLEOF(AHEAD.CLASS).OPEN == STYLE.OPEN;
         MORE = SPANS.NEXT(AHEAD))
      LAST = AHEAD.TO;
    OUT += STYLE.OPEN;
    RUNINTO(OUT, TEXT, SPAN.FROM, LAST, NAMES, K, BASE);
    OUT += STYLE.CLOSE;
  }
  if (STARTED) OUT += '\n';
  OUT += "</code></pre>\n";
  OUT += CODEPAGEFOOT;
}
