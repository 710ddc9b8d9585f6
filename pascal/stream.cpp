// The stream: a stack of lexers, one for each file open, and a queue of the tokens read ahead.

#include "pascal/stream.h"

#include <algorithm>
#include <utility>

#include "pascal/encoding.h"

// Turns a unit and its includes into one queue of code tokens, lexed only as PEEK asks for them.
// LEX reads from the innermost open file and passes comments to TAKECOMMENT, which records them
// and may open an include on top of the stack; when that file ends, the outer one resumes after
// its directive. The word "implementation" stops the reading in whichever file it stands. HANDOVER
// moves the texts out, so it must come after the last use of TEXTOF.
TOKENSTREAM::TOKENSTREAM(std::string_view BYTES, std::string_view PATH, PASCALUNIT& U,
                         PASCALINCLUDES& INCLUDES)
    : U(U), INCLUDES(INCLUDES) {
  bool CONVERTED = false;
  std::string TEXT = SOURCETEXT(BYTES, CONVERTED);
  FILES.push_back({std::string(PATH), std::move(TEXT), CONVERTED});
  OPEN.push_back({0, PASCALLEXER(FILES.back().TEXT)});
}

void TOKENSTREAM::HANDOVER() {
  OPEN.clear();
  OVER = true;
  for (PASCALFILE& F : FILES) U.FILES.push_back(std::move(F));
  FILES.clear();
}

// The reference holds only until the next PEEK or POP, since growing or trimming the queue can
// move its tokens.
const TOKEN& TOKENSTREAM::PEEK(int K) {
  while (AHEAD.size() - HEAD <= static_cast<std::size_t>(K)) AHEAD.push_back(LEX());
  return AHEAD[HEAD + static_cast<std::size_t>(K)];
}

void TOKENSTREAM::POP() {
  PEEK(0);
  if (AHEAD[HEAD].END) return;  // the end stays
  // Passed tokens are dropped only once they number 64 and fill half the queue, so an erase moves
  // no more tokens than it drops.
  if (++HEAD >= 64 && 2 * HEAD >= AHEAD.size()) {
    AHEAD.erase(AHEAD.begin(), AHEAD.begin() + static_cast<std::ptrdiff_t>(HEAD));
    HEAD = 0;
  }
}

TOKEN TOKENSTREAM::ENDTOKEN() {
  const int FILE = OPEN.empty() ? 0 : OPEN.back().FILE;
  const int LINE = OPEN.empty() ? 0 : OPEN.back().LEXER.LINE();
  const int C = static_cast<int>(COMMENTS.size());
  return {LEXCLASS::OTHER, WORDNONE, false, true, 0, false, FILE, LINE, 0, 0, C, C};
}

TOKEN TOKENSTREAM::LEX() {
  LEXEME L;
  while (!OVER && !OPEN.empty()) {
    OPENFILE& F = OPEN.back();
    if (!F.LEXER.NEXT(L)) {
      OPEN.pop_back();
      continue;
    }
    // A lexeme that starts on the line where the last comment ended, be it code or another
    // comment, means that comment does not stand alone.
    if (F.LASTCOMMENT >= 0 && L.LINE == F.LASTLINE)
      COMMENTS[static_cast<std::size_t>(F.LASTCOMMENT)].ALONEAFTER = false;
    F.LASTCOMMENT = -1;
    if (L.CLASS == LEXCLASS::COMMENT || L.CLASS == LEXCLASS::DIRECTIVE) {
      // This may add to OPEN and leave F dangling, so the loop fetches F anew.
      TAKECOMMENT(L);
      continue;
    }
    F.ANY = true;
    F.LASTLINE = L.ENDLINE;
    if (L.CLASS == LEXCLASS::RESERVED && L.WORD == WORDIMPLEMENTATION) {
      OVER = true;
      U.ENDED = true;
      break;
    }
    const int C = static_cast<int>(COMMENTS.size());
    if (F.CODELINE != L.LINE) {
      F.CODELINE = L.LINE;
      F.HEADC = C;
      F.SEMI = false;
    }
    const std::string_view TEXT = TEXTOF(F.FILE);
    const char SYMBOL = L.CLASS == LEXCLASS::OTHER ? TEXT[L.FROM] : '\0';
    TOKEN T{L.CLASS, L.WORD, L.HINT, false, SYMBOL, F.SEMI, F.FILE, L.LINE, L.FROM, L.TO, C,
            F.HEADC};
    // Set after T is built: in "A: T; B: T;" the tokens from B on have AFTERSEMI, but the first
    // ";" does not.
    if (SYMBOL == ';') F.SEMI = true;
    return T;
  }
  OVER = true;
  return ENDTOKEN();
}

void TOKENSTREAM::TAKECOMMENT(const LEXEME& L) {
  OPENFILE& F = OPEN.back();
  const bool ALONEBEFORE = !(F.ANY && F.LASTLINE == L.LINE);
  const bool SLASHES = L.CLASS == LEXCLASS::COMMENT && TEXTOF(F.FILE)[L.FROM] == '/';
  const int FILE = F.FILE;
  F.ANY = true;
  F.LASTLINE = L.ENDLINE;
  if (SLASHES && ALONEBEFORE && !COMMENTS.empty()) {  // the next line of a run of "//" lines
    COMMENT& P = COMMENTS.back();
    if (P.SLASHES && P.ALONEBEFORE && P.FILE == FILE && P.ENDLINE + 1 == L.LINE &&
        P.TO <= L.FROM) {
      P.ENDLINE = L.LINE;
      P.TO = L.TO;
      F.LASTCOMMENT = static_cast<int>(COMMENTS.size()) - 1;
      return;
    }
  }
  COMMENTS.push_back({FILE, L.LINE, L.ENDLINE, L.FROM, L.TO, L.CLASS == LEXCLASS::DIRECTIVE,
                      SLASHES, ALONEBEFORE, true});
  F.LASTCOMMENT = static_cast<int>(COMMENTS.size()) - 1;
  std::string NAME;
  if (L.CLASS == LEXCLASS::DIRECTIVE &&
      INCLUDENAME(TEXTOF(FILE).substr(L.FROM, L.TO - L.FROM), NAME))
    INCLUDE(NAME, L.LINE);
}

void TOKENSTREAM::NOTE(std::string TEXT, int LINE) {
  U.NOTES.push_back({std::move(TEXT), OPEN.back().FILE, LINE});
}

void TOKENSTREAM::INCLUDE(const std::string& NAME, int LINE) {
  // OPEN counts the unit too: 17 entries are the unit and 16 includes, and a further one is
  // refused without a lookup.
  if (static_cast<int>(OPEN.size()) > MAXINCLUDEDEPTH) {
    NOTE("include not followed: " + NAME, LINE);
    return;
  }
  INCLUDEFILE FOUND = INCLUDES.FIND(NAME, FILES[static_cast<std::size_t>(OPEN.back().FILE)].PATH);
  if (FOUND.STATUS == INCLUDESTATUS::NOTFOUND) {
    ++U.NOTFOUND;
    NOTE("include not found: " + NAME, LINE);
    return;
  }
  const auto OPENED = [&](const OPENFILE& O) {
    return FILES[static_cast<std::size_t>(O.FILE)].PATH == FOUND.PATH;
  };
  if (FOUND.STATUS == INCLUDESTATUS::NOTFOLLOWED ||
      std::any_of(OPEN.begin(), OPEN.end(), OPENED)) {
    NOTE("include not followed: " + NAME, LINE);
    return;
  }
  int FILE = 0;
  // A path read before keeps its entry and number; only a new lexer starts over the stored text.
  while (FILE < static_cast<int>(FILES.size()) &&
         FILES[static_cast<std::size_t>(FILE)].PATH != FOUND.PATH)
    ++FILE;
  if (FILE == static_cast<int>(FILES.size())) {
    bool CONVERTED = false;
    std::string TEXT = SOURCETEXT(FOUND.BYTES, CONVERTED);
    FILES.push_back({std::move(FOUND.PATH), std::move(TEXT), CONVERTED});
  }
  OPEN.push_back({FILE, PASCALLEXER(FILES[static_cast<std::size_t>(FILE)].TEXT)});
}
