// The parser's routines and properties, read alike at the unit's level and in the bodies of
// types: a heading, its directives, an operator's symbol.

#include "pascal/parser.h"

void PARSER::ROUTINE(PASCALKIND KIND, const SCOPE& S, const TOKEN& START) {
  NEXT();  // the routine's word
  // "procedure IFoo.Bar = Baz;" maps an interface's method and declares none.
  if (KIND == PASCALKIND::OPERATOR ? T.END : (!NAMED(T) || AHEADSYMBOL('.'))) {
    SKIPDECLARATION();
    DIRECTIVES(S.INBODY);
    return;
  }
  const TOKEN NAME = T;
  int I = -1;
  if (KIND == PASCALKIND::OPERATOR) {
    const std::string OPERATOR = OPERATORNAME();
    if (!OPERATOR.empty()) I = ADD(KIND, NAME, S, OPERATOR);
  } else {
    I = ADD(KIND, NAME, S);
  }
  SKIPDECLARATION();
  DIRECTIVES(S.INBODY);
  FINISH(I, I, START, PREV);
}

std::string PARSER::OPERATORNAME() {
  constexpr int LONGEST = 3;  // tokens: ":=", "**", "Implicit"
  std::string NAME;
  for (int K = 0; K < LONGEST && !T.END && !SYMBOL('(') && !SYMBOL(';'); ++K) {
    NAME += IN.TEXTOF(T.FILE).substr(T.FROM, T.TO - T.FROM);
    NEXT();
  }
  return NAME;
}

void PARSER::PROPERTY(const SCOPE& S, const TOKEN& START) {
  NEXT();  // "property"
  if (!NAMED(T)) {
    SKIPDECLARATION();
    return;
  }
  const int I = ADD(PASCALKIND::PROPERTY, T, S);
  NEXT();
  SKIPDECLARATION();
  DIRECTIVES(S.INBODY);  // "default;"
  FINISH(I, I, START, PREV);
}
