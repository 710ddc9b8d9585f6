// The unit line and the uses clause of the interface, read without tags.

#include "extract/block.h"
#include "extract/extract.h"
#include "model/useful.h"

namespace {

// Position 1 means the word has to open the line; found further in, it does not count.
bool BEGINSWITH(std::string_view WORD, const STRING& LINE) { return UPOS(WORD, LINE) == 1; }

}  // namespace

EXTRACTION GETUNITNAME(DOCUMENT& D) {
  const BLOCKREADER B(D);
  const SOURCELINES& FLINE = D.FLINE;
  DOC_RECORD& DOC = D.DOC;
  for (int I = 1; I <= D.FLINES && !B.ENDSINTERFACE(I); ++I) {
    if (!BEGINSWITH("UNIT", FLINE[I])) continue;
    // The name starts at position 5, behind the four letters of the keyword: in "unit Foo;" the
    // ";" is at 9, so 4 characters are taken, " Foo".
    DOC.UNITNAME = COPY(FLINE[I], 5, POS(';', FLINE[I]) - 5);  // empty without ";"
    DELALLZEROS(DOC.UNITNAME);
    return true;
  }
  return false;
}

EXTRACTION GETUSESUNITS(DOCUMENT& D) {
  BLOCKREADER B(D);
  const SOURCELINES& FLINE = D.FLINE;
  DOC_RECORD& DOC = D.DOC;
  const int LAST = D.FLINES;
  for (int I = 1; I <= LAST && !B.ENDSINTERFACE(I); ++I) {
    if (!BEGINSWITH("USES", FLINE[I])) continue;
    int K = I;  // the line that holds the clause's ";"
    STRING CLAUSE = COPY(FLINE[I], 5, MAXSTRING);
    while (POS(';', B.LINEAT(K)) == 0) {
      if (++K > LAST) return B.ERROROUT(ERRFATAL, "missing \";\"", LAST + 1);
      // The line with the ";" is held back, since only its text before the ";" belongs to the
      // clause.
      if (POS(';', FLINE[K]) == 0) APPEND(CLAUSE, FLINE[K]);
    }
    if (K == I)
      CLAUSE = COPY(FLINE[I], 5, POS(';', FLINE[I]) - 5);
    else
      APPEND(CLAUSE, COPY(FLINE[K], 1, POS(';', FLINE[K]) - 1));
    // A closing comma lets the loop below end the last name like the others: "A, B" becomes "A,
    // B," and gives two rounds.
    APPEND(CLAUSE, ",");
    for (int COMMA = POS(',', CLAUSE); COMMA > 0; COMMA = POS(',', CLAUSE)) {
      // Counted and checked before the store, so no name is written past the capacity.
      if (++DOC.USESUNITS > MAXUSESUNITS)
        return B.ERROROUT(ERRFATAL, "too many uses-units, max. " + CSTR(MAXUSESUNITS), K);
      STRING NAME = COPY(CLAUSE, 1, COMMA - 1);
      DELALLZEROS(NAME);
      DOC.USESUNIT[DOC.USESUNITS] = NEWSTRING(NAME);
      // Each round takes one comma away, so the next name moves to position 1 and the loop ends.
      DELETE(CLAUSE, 1, COMMA);
    }
    return true;
  }
  return false;
}
