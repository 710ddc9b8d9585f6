// The lexer: one pass over the bytes, comments found with memchr, lines counted as they pass.

#include "pascal/lexer.h"

#include <algorithm>
#include <cstring>

namespace {

// Cuts Pascal text into lexemes, then into spans that also take in the gaps between them.
// PASCALLEXER::NEXT skips blanks, picks a lexeme's class from its first bytes and moves AT and ROW
// forward together, so line numbers hold only if each "\n" passed is counted. LEXSPANREADER reads
// one lexeme ahead: NEXTRANGE gives the gap before a lexeme and then the lexeme, PIECE splits
// these at line breaks, and NEXT joins neighbouring OTHER pieces. Both keep their place between
// calls and run forward once.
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
  // Offsets still count from the first byte of TEXT, the byte order mark included.
  if (TEXT.substr(0, 3) == "\xEF\xBB\xBF") AT = 3;
}

void PASCALLEXER::COMMENTTO(LEXEME& L, std::size_t CLOSEAT, std::size_t CLOSELENGTH) {
  // A comment that never closes runs to the end of the text.
  const std::size_t TO = CLOSEAT == std::string_view::npos ? TEXT.size() : CLOSEAT + CLOSELENGTH;
  // ROW moves past the breaks inside the comment, so the ENDLINE that NEXT sets at its end is the
  // comment's last line.
  ROW += LINEENDS(TEXT, L.FROM, TO);
  L.TO = AT = TO;
}

void PASCALLEXER::NUMBERAT(LEXEME& L) {
  const std::size_t N = TEXT.size();
  // Only a decimal takes a fraction or a signed exponent: "1.5e-3" is one number, while "$1E+2"
  // stops after "$1E".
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
    // The search starts past the "*", so "(*)" does not close itself.
    COMMENTTO(L, TEXT.find("*)", AT + 2), 2);
  } else if (C == '/' && NEXTC == '/') {
    L.CLASS = LEXCLASS::COMMENT;
    const void* END = std::memchr(S + AT, '\n', N - AT);
    // AT stops on the "\n", which the next call's blank loop then counts in ROW.
    L.TO = AT = END == nullptr ? N : static_cast<std::size_t>(static_cast<const char*>(END) - S);
    if (L.TO > L.FROM + 2 && S[L.TO - 1] == '\r') --L.TO;  // the "\r" of "\r\n" is the line's end
  } else if (NAMESTART(C) || (C == '&' && NAMESTART(NEXTC))) {
    if (C == '&') L.FROM = ++AT;
    while (AT < N && NAMEBYTE(S[AT])) ++AT;
    L.TO = AT;
    L.CLASS = LEXCLASS::NAME;
    // After "&" the lookup is skipped, so "&begin" stays a NAME with WORDNONE.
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
      // A second quote right after the first keeps the string open, so 'it''s' is one lexeme; an
      // unclosed string ends before the line break.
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

// The next range of bytes to part at line breaks: the blanks before a lexeme, the lexeme, and
// the blanks after the last one.
bool LEXSPANREADER::NEXTRANGE() {
  if (AHEADREAD) {
    AHEADREAD = false;
    CLASS = AHEAD.CLASS;
    AT = AHEAD.FROM;
    TO = DONE = AHEAD.TO;
    return true;
  }
  if (LEXED) return false;
  CLASS = LEXCLASS::OTHER;
  // This gap may be empty, as between "a" and ";" in "a;", and PIECE then passes over it.
  AT = DONE;
  if (LEXER.NEXT(AHEAD)) {
    TO = AHEAD.FROM;
    AHEADREAD = true;
  } else {
    TO = TEXT.size();
    LEXED = true;
  }
  return true;
}

// The next piece of a range, OTHER not yet joined: the bytes up to a line break of the range
// (its "\r" with it), then the break.
bool LEXSPANREADER::PIECE(LEXSPAN& S) {
  if (BREAKDUE) {
    BREAKDUE = false;
    S = BREAK;
    return true;
  }
  for (;;) {
    while (AT >= TO)
      if (!NEXTRANGE()) return false;
    const void* NL = std::memchr(TEXT.data() + AT, '\n', TO - AT);
    const std::size_t END =
        NL == nullptr ? TO : static_cast<std::size_t>(static_cast<const char*>(NL) - TEXT.data());
    const std::size_t FROM = AT;
    std::size_t BREAKFROM = END;
    // END > FROM keeps the look back inside this range. The "\r" goes with the break, so "x\r\n"
    // gives "x" and a two-byte LINEBREAK.
    if (END < TO && END > FROM && TEXT[END - 1] == '\r') BREAKFROM = END - 1;
    if (END < TO) {
      BREAK = {LEXCLASS::LINEBREAK, BREAKFROM, END + 1};
      AT = END + 1;
    } else {
      AT = TO;
    }
    if (BREAKFROM > FROM) {
      S = {CLASS, FROM, BREAKFROM};
      BREAKDUE = END < TO;
      return true;
    }
    if (END < TO) {
      S = BREAK;
      return true;
    }
  }
}

bool LEXSPANREADER::NEXT(LEXSPAN& S) {
  for (LEXSPAN P; PIECE(P);) {
    if (!HOLDING) {
      HELD = P;
      // In "a := b" the blank, ":", "=" and the second blank arrive as four OTHER pieces and leave
      // as one span.
      HOLDING = true;
    } else if (P.CLASS == LEXCLASS::OTHER && HELD.CLASS == LEXCLASS::OTHER && HELD.TO == P.FROM) {
      HELD.TO = P.TO;
    } else {
      S = HELD;
      HELD = P;
      return true;
    }
  }
  if (!HOLDING) return false;
  S = HELD;
  // The last span is handed out once; the next call finds nothing held and returns false.
  HOLDING = false;
  return true;
}

std::vector<LEXSPAN> LEXSPANS(std::string_view TEXT) {
  std::vector<LEXSPAN> SPANS;
  LEXSPANREADER READER(TEXT);
  for (LEXSPAN S; READER.NEXT(S);) SPANS.push_back(S);
  return SPANS;
}
