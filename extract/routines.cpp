// Constructors, destructors and methods: the block with its parameter and result lines, and the
// parameter names, types and result type of the declaration line.

#include "extract/routines.h"

#include <cstdint>

#include "model/useful.h"

namespace {

METHODDESC& CONSTRUCTOR(OBJECT_RECORD& O, int K) { return O.C[K]; }
METHODDESC& DESTRUCTOR(OBJECT_RECORD& O, int K) { return O.D[K]; }
METHODDESC& METHOD(OBJECT_RECORD& O, int K) { return O.M[K]; }

// The position of the first C in S at or after FROM (1 or more); 0 when there is none.
int POSFROM(char C, const STRING& S, int FROM) {
  if (FROM > S.LEN) return 0;
  const std::size_t AT = VIEW(S).find(C, static_cast<std::size_t>(FROM - 1));
  return AT == std::string_view::npos ? 0 : static_cast<int>(AT) + 1;
}

// Gives every name of a group its group's type: "a, b: T; c: U" becomes "a: T; b: T; c: U". A
// comma with no ":" after it has no type to copy; it is dropped and nothing takes its place.
// Each round removes the first comma and puts text beginning with ":" in its place, so the first
// comma moves right or the list gets shorter, and the expansion ends.
void EXPANDGROUPS(STRING& P) {
  for (int J = POS(',', P); J > 0; J = POS(',', P)) {
    DELETE(P, J, 1);
    const int COLON = POSFROM(':', P, J);
    if (COLON == 0) continue;
    const int SEMICOLON = POSFROM(';', P, COLON + 1);
    const STRING TYPE =
        SEMICOLON > 0 ? COPY(P, COLON, SEMICOLON - COLON + 1) : COPY(P, COLON, MAXSTRING) + ";";
    INSERT(TYPE, P, J);
  }
}

// Pairs the parameters of the expanded list P with the ARGS parameter descriptions by position.
// The last description takes the rest of the list as its type.
void TAKEPARAMETERS(const STRING& LIST, METHODDESC& R) {
  std::string_view P = VIEW(LIST);
  // A list taken from a normalised line is mostly still tidy, and so is every part of it.
  const bool TIDY = ISTIDY(P);
  STRING SPARE;
  const auto NORMALISEDPART = [&](std::string_view PART) {
    return TIDY ? RENORMALISED(PART) : NORMALISED(PART, SPARE);
  };
  for (int K = 1; K <= R.ARGS; ++K) {
    const int COLON = POS(':', P);  // 0 when there is none
    const int SEMICOLON = POS(';', P);
    R.ARG_EX[K] = NEWSTRING(NORMALISEDPART(COPYVIEW(P, 1, COLON - 1)));
    const int TYPELEN = K == R.ARGS ? MAXSTRING : SEMICOLON - COLON - 1;
    R.ARG_TYP[K] = NEWSTRING(NORMALISEDPART(COPYVIEW(P, COLON + 1, TYPELEN)));
    P.remove_prefix(static_cast<std::size_t>(SEMICOLON));  // the first ";" and what is before it
  }
}

// The result type in REST, the text that follows the parameter list: between its first ":"
// and its first ";"; empty without ":".
std::string_view RESULTTYPE(std::string_view REST) {
  const int COLON = POS(':', REST);
  if (COLON == 0) return {};
  return RENORMALISED(COPYVIEW(REST, COLON + 1, POS(';', REST) - COLON - 1));
}

}  // namespace

const ROUTINEKIND CONSTRUCTORKIND{CONSTRUCTORBLOCK, &OBJECT_RECORD::CS, CONSTRUCTOR,
                                  MAXCONSTRUCTORS, "too many constructors, max. ", false};
const ROUTINEKIND DESTRUCTORKIND{DESTRUCTORBLOCK, &OBJECT_RECORD::DS, DESTRUCTOR,
                                 MAXDESTRUCTORS, "too many destructors, max. ", false};
const ROUTINEKIND METHODKIND{METHODBLOCK, &OBJECT_RECORD::MS, METHOD,
                             MAXMETHODS, "too many methods, max. ", true};

LINEREAD GETROUTINE(BLOCKREADER& B, int T, const ROUTINEKIND& KIND) {
  OBJECT_RECORD& O = B.DOC.UOBJECT[B.DOC.UOBJECTS];
  std::uint8_t& COUNT = O.*KIND.COUNT;
  if (++COUNT > KIND.CAPACITY) return B.ERROROUT(ERRFATAL, KIND.FULL + CSTR(KIND.CAPACITY), T);
  METHODDESC& R = KIND.ENTRY(O, COUNT);
  R.LINES = 0;
  R.ARGS = 0;
  const LINEREAD END = B.READBLOCK(T, KIND.BLOCK, R.LINES, R.LINE, &R);  // ">", "<" lines into R
  if (END) return END;
  const int I = END.LINE + 1;
  B.NOTEBLOCK(KIND.BLOCK.TAG, T, I, I, B.LINEAT(I).LEN);  // the whole line
  const STRING& DECL = B.LINEAT(I);
  B.SETTEXT(R.EXPRESSION, DECL);
  if (auto F = B.ADDSIMPLELINE(O.SIMPLE.LINES, O.SIMPLE.LINE, DECL, I); F) return F;
  const int OPEN = POS('(', DECL);
  const int CLOSE = POS(')', DECL);
  // Without parameter text the parameter descriptions get no names and types at all.
  if (STRING P = COPY(DECL, OPEN + 1, CLOSE - OPEN - 1); P.LEN > 0) {
    EXPANDGROUPS(P);
    TAKEPARAMETERS(P, R);
  }
  if (CLOSE > 0)
    B.SETTEXT(R.RETURN_TYP, RESULTTYPE(COPYVIEW(VIEW(DECL), CLOSE + 1, MAXSTRING)));
  else if (KIND.RESULTFROMCOLON)  // from the first ":" on
    B.SETTEXT(R.RETURN_TYP, RESULTTYPE(COPYVIEW(VIEW(DECL), POS(':', DECL), MAXSTRING)));
  return I;
}
