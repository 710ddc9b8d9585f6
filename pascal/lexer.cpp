// The lexer: one pass over the bytes, comments found with memchr, lines counted as they pass.

#include "pascal/lexer.h"

#include <algorithm>
#include <cstring>

namespace {

bool DIGIT(char C) { return C >= '0' && C <= '9'; }
bool HEXDIGIT(char C) {
  return DIGIT(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

int LINEENDS(std::string_view S, std::size_t FROM, std::size_t TO) {
  return static_cast<int>(std::count(S.begin() + static_cast<std::ptrdiff_t>(FROM),
                                     S.begin() + static_cast<std::ptrdiff_t>(TO), '\n'));
}

}  // namespace

PASCALLEXER::PASCALLEXER(std::string_view TEXT) : TEXT(TEXT) {
  if (TEXT.substr(0, 3) == "\xEF\xBB\xBF") AT = 3;
}

void PASCALLEXER::COMMENTTO(LEXEME& L, std::size_t CLOSEAT, std::size_t CLOSELENGTH) {
  const std::size_t TO = CLOSEAT == std::string_view::npos ? TEXT.size() : CLOSEAT + CLOSELENGTH;
  ROW += LINEENDS(TEXT, L.FROM, TO);
  L.TO = AT = TO;
}

void PASCALLEXER::NUMBERAT(LEXEME& L) {
  const std::size_t N = TEXT.size();
  const bool DECIMAL = DIGIT(TEXT[AT]);
  ++AT;
  while (AT < N) {
    const char C = TEXT[AT];
    if (NAMEBYTE(C)) {
      ++AT;
    } else if (DECIMAL && C == '.' && AT + 1 < N && DIGIT(TEXT[AT + 1])) {
      ++AT;  // a fraction: "1..9" is two numbers
    } else if (DECIMAL && (C == '+' || C == '-') && (TEXT[AT - 1] | 0x20) == 'e' &&
               AT + 1 < N && DIGIT(TEXT[AT + 1])) {
      ++AT;  // the sign of an exponent
    } else {
      break;
    }
  }
  L.CLASS = LEXCLASS::NUMBER;
  L.TO = AT;
}

bool PASCALLEXER::NEXT(LEXEME& L) {
  const std::size_t N = TEXT.size();
  const char* const S = TEXT.data();
  while (AT < N && static_cast<unsigned char>(S[AT]) <= ' ') ROW += S[AT++] == '\n';
  if (AT >= N) return false;
  L = {LEXCLASS::OTHER, WORDNONE, false, AT, AT + 1, ROW, ROW};
  const char C = S[AT];
  const char NEXTC = AT + 1 < N ? S[AT + 1] : '\0';
  if (C == '{') {
    L.CLASS = NEXTC == '$' ? LEXCLASS::DIRECTIVE : LEXCLASS::COMMENT;
    const void* CLOSE = std::memchr(S + AT, '}', N - AT);
    COMMENTTO(L, CLOSE == nullptr ? std::string_view::npos
                                  : static_cast<std::size_t>(static_cast<const char*>(CLOSE) - S),
              1);
  } else if (C == '(' && NEXTC == '*') {
    L.CLASS = AT + 2 < N && S[AT + 2] == '$' ? LEXCLASS::DIRECTIVE : LEXCLASS::COMMENT;
    COMMENTTO(L, TEXT.find("*)", AT + 2), 2);
  } else if (C == '/' && NEXTC == '/') {
    L.CLASS = LEXCLASS::COMMENT;
    const void* END = std::memchr(S + AT, '\n', N - AT);
    L.TO = AT = END == nullptr ? N : static_cast<std::size_t>(static_cast<const char*>(END) - S);
    if (L.TO > L.FROM + 2 && S[L.TO - 1] == '\r') --L.TO;  // the "\r" of "\r\n" is the line's end
  } else if (NAMESTART(C) || (C == '&' && NAMESTART(NEXTC))) {
    if (C == '&') L.FROM = ++AT;
    while (AT < N && NAMEBYTE(S[AT])) ++AT;
    L.TO = AT;
    L.CLASS = LEXCLASS::NAME;
    if (C != '&') {
      const WORDINFO W = LOOKUPWORD(TEXT.substr(L.FROM, AT - L.FROM));
      L.WORD = W.WORD;
      L.HINT = W.HINT;
      if (W.RESERVED) L.CLASS = LEXCLASS::RESERVED;
    }
  } else if (C == '\'') {
    L.CLASS = LEXCLASS::STRING;
    for (++AT;;) {  // to the closing quote, '' inside, or to the end of the line
      while (AT < N && S[AT] != '\'' && S[AT] != '\n' && S[AT] != '\r') ++AT;
      if (AT >= N || S[AT] != '\'') break;
      ++AT;
      if (AT >= N || S[AT] != '\'') break;
      ++AT;
    }
    L.TO = AT;
  } else if (C == '#' && (DIGIT(NEXTC) || (NEXTC == '$' && AT + 2 < N && HEXDIGIT(S[AT + 2])))) {
    AT += 2;
    while (AT < N && NAMEBYTE(S[AT])) ++AT;
    L.CLASS = LEXCLASS::STRING;
    L.TO = AT;
  } else if (DIGIT(C) || (C == '$' && HEXDIGIT(NEXTC)) || (C == '%' && DIGIT(NEXTC)) ||
             (C == '&' && DIGIT(NEXTC))) {
    NUMBERAT(L);
  } else {
    ++AT;
  }
  L.ENDLINE = ROW;
  return true;
}

namespace {

// Adds bytes FROM to TO of TEXT as CLASS to SPANS, parted at line breaks, runs of OTHER joined.
void ADDSPANS(std::vector<LEXSPAN>& SPANS, std::string_view TEXT, LEXCLASS CLASS,
              std::size_t FROM, std::size_t TO) {
  while (FROM < TO) {
    const std::size_t BREAK = TEXT.find('\n', FROM);
    std::size_t END = BREAK == std::string_view::npos || BREAK >= TO ? TO : BREAK;
    std::size_t BREAKFROM = END;
    if (END < TO && END > FROM && TEXT[END - 1] == '\r') BREAKFROM = END - 1;
    if (BREAKFROM > FROM) {
      if (CLASS == LEXCLASS::OTHER && !SPANS.empty() && SPANS.back().CLASS == LEXCLASS::OTHER &&
          SPANS.back().TO == FROM)
        SPANS.back().TO = BREAKFROM;
      else
        SPANS.push_back({CLASS, FROM, BREAKFROM});
    }
    if (END == TO) return;
    SPANS.push_back({LEXCLASS::LINEBREAK, BREAKFROM, END + 1});
    FROM = END + 1;
  }
}

}  // namespace

std::vector<LEXSPAN> LEXSPANS(std::string_view TEXT) {
  std::vector<LEXSPAN> SPANS;
  PASCALLEXER LEXER(TEXT);
  std::size_t DONE = 0;
  for (LEXEME L; LEXER.NEXT(L);) {
    ADDSPANS(SPANS, TEXT, LEXCLASS::OTHER, DONE, L.FROM);
    ADDSPANS(SPANS, TEXT, L.CLASS, L.FROM, L.TO);
    DONE = L.TO;
  }
  ADDSPANS(SPANS, TEXT, LEXCLASS::OTHER, DONE, TEXT.size());
  return SPANS;
}
