// The parser at the unit's level: its heading, uses clauses and sections, to the end of what is
// read.

#include <unordered_set>

#include "pascal/parser.h"
#include "runtime/ascii.h"

void PARSER::UNITHEAD() {
  const TOKEN UNIT = T;
  NEXT();
  std::string NAME;
  while (NAMED(T)) {  // a dotted name whole
    NAME += IN.TEXTOF(T.FILE).substr(T.FROM, T.TO - T.FROM);
    NEXT();
    if (!SYMBOL('.') || !NAMED(AHEAD)) break;
    NAME += '.';
    NEXT();
  }
  if (U.NAME.empty()) U.NAME = NAME;
  SKIPDECLARATION();
  if (U.COMMENT.FILE >= 0) return;
  U.COMMENT = ABOVE(UNIT);  // the comment a declaration on that line would have
  for (int I = 0; I < UNIT.CBEFORE && U.COMMENT.FILE < 0; ++I) {  // else the file's first
    const COMMENT& C = IN.COMMENTS[static_cast<std::size_t>(I)];
    if (C.FILE == UNIT.FILE && !C.DIRECTIVE) U.COMMENT = {C.FILE, C.FROM, C.TO};
  }
  const int LAST = std::min(T.CBEFORE, static_cast<int>(IN.COMMENTS.size()));
  for (int I = PREV.CBEFORE; I < LAST && U.COMMENT.FILE < 0; ++I) {  // else the first after
    const COMMENT& C = IN.COMMENTS[static_cast<std::size_t>(I)];
    if (C.FILE == UNIT.FILE && !C.DIRECTIVE) U.COMMENT = {C.FILE, C.FROM, C.TO};
  }
}

void PARSER::USESCLAUSE() {
  NEXT();  // "uses"
  std::unordered_set<std::string> SEEN;
  for (const std::string& N : U.USES) SEEN.insert(SMALLLETTERS(N));
  while (NAMED(T)) {
    std::string NAME(IN.TEXTOF(T.FILE).substr(T.FROM, T.TO - T.FROM));
    NEXT();
    while (SYMBOL('.') && NAMED(AHEAD)) {
      NEXT();
      NAME += '.';
      NAME += IN.TEXTOF(T.FILE).substr(T.FROM, T.TO - T.FROM);
      NEXT();
    }
    if (SEEN.insert(SMALLLETTERS(NAME)).second) U.USES.push_back(std::move(NAME));
    if (T.WORD == WORDIN) {  // "in 'file.pas'"
      NEXT();
      if (!T.END && T.CLASS == LEXCLASS::STRING) NEXT();
    }
    if (!SYMBOL(',')) break;
    NEXT();
  }
  SKIPDECLARATION();
}

bool PARSER::UNITSECTION(PASCALWORD W, int& AT, TOKEN& START, bool& PENDING) {
  const SCOPE TOP{0, PASCALVISIBILITY::NOVISIBILITY, false};
  const int NOSECTION = 0, CONSTS = 1, TYPES = 2, VARS = 3;
  switch (W) {
    case WORDCONST: case WORDRESOURCESTRING: AT = CONSTS; NEXT(); return true;
    case WORDTYPE: AT = TYPES; NEXT(); return true;
    case WORDVAR: case WORDTHREADVAR: AT = VARS; NEXT(); return true;
    case WORDINTERFACE: AT = NOSECTION; NEXT(); return true;
    case WORDGENERIC:  // "generic function Max<T>(...)"
      if (!ROUTINEWORD(AHEAD.WORD)) return false;
      PENDING = true;
      NEXT();
      return true;
    case WORDPROCEDURE: ROUTINE(PASCALKIND::PROCEDURE, TOP, START); break;
    case WORDFUNCTION: ROUTINE(PASCALKIND::FUNCTION, TOP, START); break;
    case WORDOPERATOR: ROUTINE(PASCALKIND::OPERATOR, TOP, START); break;
    case WORDPROPERTY: PROPERTY(TOP, START); break;
    case WORDUNIT: UNITHEAD(); break;
    case WORDUSES: USESCLAUSE(); break;
    case WORDCONSTRUCTOR: case WORDDESTRUCTOR: case WORDPROGRAM: case WORDLIBRARY:
    case WORDPACKAGE: case WORDLABEL: case WORDEXPORTS:
      NEXT();
      SKIPDECLARATION();
      break;
    default:
      return false;
  }
  AT = NOSECTION;
  PENDING = false;
  return true;
}

void PARSER::UNITLEVEL() {
  const SCOPE TOP{0, PASCALVISIBILITY::NOVISIBILITY, false};
  const int CONSTS = 1, TYPES = 2, VARS = 3;
  int AT = 0;
  bool PENDING = false;  // whether START is the "generic" before a routine
  TOKEN START = T;
  while (!T.END) {
    if (!PENDING) START = T;
    const PASCALWORD W = WORDHERE();
    if (BLOCKWORD(W) || (W == WORDEND && AHEADSYMBOL('.'))) return;  // the block, or "end."
    if (W == WORDEND) {  // an "end" that stands alone here
      NEXT();
      continue;
    }
    if (UNITSECTION(W, AT, START, PENDING)) continue;
    PENDING = false;
    if (AT == CONSTS && NAMED(T) && (AHEADSYMBOL('=') || AHEADSYMBOL(':'))) {
      CONSTDECLARATION(TOP);
    } else if (AT == VARS && NAMED(T) && (AHEADSYMBOL(':') || AHEADSYMBOL(','))) {
      NAMELIST(PASCALKIND::VARIABLE, TOP);
    } else if ((AT == TYPES || (AT == VARS && AHEADSYMBOL('='))) && NAMED(T)) {
      TYPEDECLARATION(TOP);  // a type among variables is taken as one all the same
    } else if (SYMBOL('[')) {  // an attribute of the declaration that follows
      SKIPGROUP();
    } else {
      SKIPDECLARATION();
    }
  }
}

PASCALUNIT READPASCAL(std::string_view BYTES, std::string_view PATH, PASCALINCLUDES& INCLUDES,
                      std::size_t EXPECTED) {
  PASCALUNIT U;
  U.DECLARATIONS.reserve(EXPECTED);
  PARSER P(BYTES, PATH, U, INCLUDES);
  P.UNITLEVEL();
  P.HANDOVER();
  return U;
}
