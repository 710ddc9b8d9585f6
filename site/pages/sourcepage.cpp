// The source page of a file read: every line after its number, in the styles of its lexemes.

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "pascal/lexer.h"
#include "site/pages/apipage.h"
#include "site/pages/codepage.h"
#include "site/pages/projectpages.h"

namespace {

// The tags that open and close a span of the class C, "" for plain text: a reserved word in
// bold, the others in a class of their own. Numbers and names are plain text (a page of tables
// holds more numbers than anything else).
struct STYLETAGS {
  std::string_view OPEN, CLOSE;
};
STYLETAGS STYLEOF(LEXCLASS C) {
  switch (C) {
    case LEXCLASS::COMMENT: return {"<span class=c>", "</span>"};
    case LEXCLASS::STRING: return {"<span class=s>", "</span>"};
    case LEXCLASS::DIRECTIVE: return {"<span class=d>", "</span>"};
    case LEXCLASS::RESERVED: return {"<b>", "</b>"};
    default: return {"", ""};
  }
}

// The number of line LINE, its anchor and its link to itself.
void LINENUMBER(PAGEOUT& OUT, int LINE) {
  char DIGITS[16];
  const std::string_view N(DIGITS, std::to_chars(DIGITS, DIGITS + sizeof DIGITS, LINE).ptr);
  OUT += "<a id=L";
  OUT += N;
  OUT += " href=#L";
  OUT += N;
  OUT += '>';
  OUT += N;
  OUT += "</a>";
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

}  // namespace

void WRITESOURCEPAGE(const SOURCEPAGE& S, const PAGECOLOURS& C, PAGEOUT& OUT) {
  CODEPAGEHEAD(OUT, S.ROOT, S.PATH, C);
  OUT += "<h1>" + PAGETEXT(S.PATH) + "</h1>\n";
  const std::vector<LEXSPAN> SPANS = LEXSPANS(S.TEXT);
  if (SPANS.empty()) {
    OUT += "<p>The file is empty.</p>\n";
    OUT += CODEPAGEFOOT;
    return;
  }
  const auto LINES = std::count_if(SPANS.begin(), SPANS.end(), [](const LEXSPAN& L) {
    return L.CLASS == LEXCLASS::LINEBREAK;
  }) + (SPANS.back().CLASS == LEXCLASS::LINEBREAK ? 0 : 1);
  OUT += "<pre class=\"kavrin-source\" tabindex=\"0\" style=\"--kavrin-digits:" +
         std::to_string(std::to_string(LINES).size()) + "\"><code>";
  const std::vector<const SOURCENAME*> NAMES = LINKABLE(S);
  const std::string_view TEXT = S.TEXT;
  std::size_t K = 0;
  int LINE = 0;
  bool STARTED = false;
  for (std::size_t I = 0; I < SPANS.size(); ++I) {
    if (!STARTED) LINENUMBER(OUT, ++LINE);
    STARTED = SPANS[I].CLASS != LEXCLASS::LINEBREAK;
    if (!STARTED) {
      OUT += '\n';
      continue;
    }
    // The spans that follow in the same style are shown as one.
    const STYLETAGS STYLE = STYLEOF(SPANS[I].CLASS);
    const std::size_t FIRST = SPANS[I].FROM;
    while (I + 1 < SPANS.size() && SPANS[I + 1].CLASS != LEXCLASS::LINEBREAK &&
           STYLEOF(SPANS[I + 1].CLASS).OPEN == STYLE.OPEN)
      ++I;
    const std::size_t LAST = SPANS[I].TO;
    OUT += STYLE.OPEN;
    while (K < NAMES.size() && NAMES[K]->TO <= FIRST) ++K;
    std::size_t AT = FIRST;
    for (std::size_t J = K; J < NAMES.size() && NAMES[J]->FROM < LAST; ++J) {
      const std::size_t FROM = std::max(NAMES[J]->FROM, FIRST), TO = std::min(NAMES[J]->TO, LAST);
      CODEINTO(OUT, TEXT.substr(AT, FROM - AT));
      OUT += "<a href=\"" + ENTRYTARGET(NAMES[J]->TARGET) + "\">";
      CODEINTO(OUT, TEXT.substr(FROM, TO - FROM));
      OUT += "</a>";
      AT = TO;
    }
    CODEINTO(OUT, TEXT.substr(AT, LAST - AT));
    OUT += STYLE.CLOSE;
  }
  if (STARTED) OUT += '\n';
  OUT += "</code></pre>\n";
  OUT += CODEPAGEFOOT;
}
