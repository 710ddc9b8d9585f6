// The parser's steps: tokens taken, declarations added and finished, and the passes over what
// declares nothing.

#include "pascal/parser.h"

#include <algorithm>
#include <utility>

namespace {

// The directive lines looked over between a declaration and the comment above it.
constexpr int MAXDIRECTIVELINES = 64;

}  // namespace

// OWNERS[0] is the empty name that stands for the unit, so owner 0 means no type. PREV starts as
// the first token, so it can be read before one is taken.
PARSER::PARSER(std::string_view BYTES, std::string_view PATH, PASCALUNIT& U,
               PASCALINCLUDES& INCLUDES)
    : U(U), IN(BYTES, PATH, U, INCLUDES) {
  U.OWNERS.emplace_back();
  T = IN.PEEK(0);
  AHEAD = IN.PEEK(1);
  PREV = T;
}

void PARSER::NEXT() {
  // At the end nothing moves, so PREV and LASTTO keep the last real token.
  if (T.END) return;
  const auto F = static_cast<std::size_t>(T.FILE);
  if (LASTTO.size() <= F) LASTTO.resize(F + 1);
  LASTTO[F] = T.TO;
  PREV = T;
  IN.POP();
  T = IN.PEEK(0);
  AHEAD = IN.PEEK(1);
}

PASCALWORD PARSER::WORDHERE() {
  if (!NAMED(T)) return WORDNONE;
  const bool SOFT = T.CLASS == LEXCLASS::NAME || T.WORD == WORDOPERATOR;
  if (!SOFT || T.WORD == WORDNONE) return T.WORD;
  if (T.WORD == WORDOPERATOR && OPERATORHEADING()) return T.WORD;
  // A soft word before ":", "," or "=" is itself being declared, so it loses its meaning as a
  // word; an operator's heading has already returned above.
  if (AHEADSYMBOL(':') || AHEADSYMBOL(',') || AHEADSYMBOL('=')) return WORDNONE;
  return T.WORD;
}

bool PARSER::OPERATORHEADING() {
  constexpr int LOOK = 32;  // tokens of the parameter list looked at
  if (!AHEADSYMBOL(':') && !AHEADSYMBOL('=')) return false;
  const auto IS = [&](int K, char C) {
    const TOKEN& N = IN.PEEK(K);
    return !N.END && N.SYMBOL == C;
  };
  // The ":" and "=" are separate tokens, so "operator :=" has "=" at place 2, where a field
  // "operator: T" has its type.
  if (AHEADSYMBOL(':')) return IS(2, '=');  // ":="
  if (!IS(2, '(')) return false;             // "= (A, B: T)", not an enumeration "= (A, B)"
  for (int K = 3; K < 3 + LOOK; ++K) {
    if (IN.PEEK(K).END || IS(K, ')') || IS(K, ';') || IS(K, '(')) return false;
    if (IS(K, ':')) return true;
  }
  return false;
}

// Tells a "class" that only prefixes a member, as in "class var", from one that opens a type.
bool PARSER::CLASSMEMBER() const {
  return ROUTINEWORD(AHEAD.WORD) || AHEAD.WORD == WORDVAR || AHEAD.WORD == WORDTHREADVAR ||
         (T.WORD == WORDGENERIC && AHEAD.WORD == WORDCLASS);
}

int PARSER::ADD(PASCALKIND KIND, const TOKEN& NAME, const SCOPE& S, std::string_view TEXT) {
  // Members of an anonymous record get no entry; FINISH passes over the -1.
  if (S.OWNER < 0) return -1;
  std::string N(TEXT.empty() ? IN.TEXTOF(NAME.FILE).substr(NAME.FROM, NAME.TO - NAME.FROM)
                             : TEXT);
  const PASCALVISIBILITY V = S.INBODY ? S.VISIBILITY : PASCALVISIBILITY::NOVISIBILITY;
  U.DECLARATIONS.push_back({KIND, V, std::move(N), S.OWNER, NAME.FILE, NAME.LINE, {}, {}});
  return static_cast<int>(U.DECLARATIONS.size()) - 1;
}

// Under "TOuter" the name "TInner" gives "TOuter.TInner"; under the unit, whose name is empty, no
// dot is put. The new string is complete before push_back can move the one UP refers to.
int PARSER::OWNERINDEX(int PARENT, const TOKEN& NAME) {
  const std::string_view OWN = IN.TEXTOF(NAME.FILE).substr(NAME.FROM, NAME.TO - NAME.FROM);
  const std::string& UP = U.OWNERS[static_cast<std::size_t>(PARENT)];
  U.OWNERS.push_back(UP.empty() ? std::string(OWN) : UP + "." + std::string(OWN));
  return static_cast<int>(U.OWNERS.size()) - 1;
}

void PARSER::FINISH(int FIRST, int LAST, const TOKEN& START, const TOKEN& TEXTEND) {
  if (FIRST < 0) return;
  PASCALRANGE TEXT{START.FILE, START.FROM, START.TO};
  // An end in another file, as when an include finishes the declaration, has an offset that means
  // nothing in START's file; the last token taken from START's file bounds the text instead.
  if (TEXTEND.FILE == START.FILE && TEXTEND.TO > START.FROM)
    TEXT.TO = TEXTEND.TO;
  else if (static_cast<std::size_t>(START.FILE) < LASTTO.size())
    TEXT.TO = std::max(START.TO, LASTTO[static_cast<std::size_t>(START.FILE)]);
  PASCALRANGE C = ABOVE(START);
  if (C.FILE < 0) C = AFTER(PREV, T);
  for (int I = FIRST; I <= LAST; ++I) {
    PASCALDECLARATION& D = U.DECLARATIONS[static_cast<std::size_t>(I)];
    D.TEXT = TEXT;
    D.COMMENT = C;
  }
}

PASCALRANGE PARSER::ABOVE(const TOKEN& START) const {
  if (START.AFTERSEMI) return {};
  int LINE = START.LINE;
  for (int I = START.HEADC - 1; I >= 0 && I >= START.HEADC - MAXDIRECTIVELINES; --I) {
    const COMMENT& C = IN.COMMENTS[static_cast<std::size_t>(I)];
    if (C.FILE != START.FILE || C.ENDLINE != LINE - 1 || !C.ALONEBEFORE || !C.ALONEAFTER)
      return {};
    if (!C.DIRECTIVE) return {C.FILE, C.FROM, C.TO};
    LINE = C.LINE;
  }
  return {};
}

PASCALRANGE PARSER::AFTER(const TOKEN& LASTEND, const TOKEN& NX) const {
  const int LAST = std::min(NX.CBEFORE, static_cast<int>(IN.COMMENTS.size()));
  // The comments between two tokens are numbered from CBEFORE of the first up to CBEFORE of the
  // second.
  for (int I = LASTEND.CBEFORE; I < LAST; ++I) {
    const COMMENT& C = IN.COMMENTS[static_cast<std::size_t>(I)];
    if (C.FILE != LASTEND.FILE || C.LINE != LASTEND.LINE) return {};
    if (!C.DIRECTIVE) return {C.FILE, C.FROM, C.TO};
  }
  return {};
}

// Takes tokens through the first ";" outside brackets, which leaves it in PREV for a caller's
// FINISH. An "end", or with STOPATPAREN an unmatched ")", stays in T for the enclosing body.
void PARSER::SKIPDECLARATION(bool STOPATPAREN) {
  int DEPTH = 0;
  while (!T.END) {
    if (T.CLASS == LEXCLASS::OTHER) {
      if (T.SYMBOL == '(' || T.SYMBOL == '[') {
        ++DEPTH;
      } else if (T.SYMBOL == ')' || T.SYMBOL == ']') {
        if (DEPTH == 0 && STOPATPAREN && T.SYMBOL == ')') return;
        DEPTH -= DEPTH > 0;
      } else if (T.SYMBOL == ';' && DEPTH == 0) {
        NEXT();
        return;
      }
    } else if (NAMED(T)) {
      if (T.WORD == WORDEND) return;
      if (T.WORD == WORDOF) {  // "class of TBase", "procedure of object": no body follows
        NEXT();
        if (T.WORD == WORDCLASS || T.WORD == WORDOBJECT) NEXT();
        continue;
      }
      const bool MAYBEGIN = STRUCTUREWORD(T.WORD) || T.WORD == WORDTYPE;
      int INDEX = -1;
      TOKEN HEADEND = T;
      bool WITHBODY = false;
      // STRUCTURED reads the whole body of an anonymous type, so a ";" inside it does not end this
      // declaration; owner -1 keeps its members out of DECLARATIONS.
      if (MAYBEGIN && (T.WORD != WORDCLASS || !CLASSMEMBER()) &&
          STRUCTURED(nullptr, {-1, PASCALVISIBILITY::NOVISIBILITY, true}, INDEX, HEADEND,
                     WITHBODY) != NOTSTRUCTURED)
        continue;
    }
    NEXT();
  }
}

void PARSER::SKIPGROUP() {
  int DEPTH = 0;
  if (SYMBOL('<')) {  // a generic's parameters, which ";" may part, ended at the latest by "="
    do {
      DEPTH += SYMBOL('<') - SYMBOL('>');
      NEXT();
    } while (DEPTH > 0 && !T.END && !SYMBOL('='));
    return;
  }
  do {
    if (SYMBOL('(') || SYMBOL('[')) ++DEPTH;
    if (SYMBOL(')') || SYMBOL(']')) --DEPTH;
    NEXT();
  } while (DEPTH > 0 && !T.END);
}

// Takes each directive after a heading together with its argument and ";", so "virtual; abstract;"
// is two rounds.
void PARSER::DIRECTIVES(bool INBODY) {
  while (NAMED(T) && T.HINT) {
    if (AHEADSYMBOL(':') || AHEADSYMBOL(',') || AHEADSYMBOL('=')) return;  // a name
    if (INBODY && T.WORD == WORDPUBLIC) return;  // a visibility section
    NEXT();
    SKIPDECLARATION();
  }
}
