// The description-block rule: finding the block's end, its description lines and the layout hints.

#include "extract/block.h"

#include <algorithm>
#include <cstdlib>

#include "model/useful.h"
#include "runtime/heap.h"
#include "runtime/process.h"

namespace {

// The place of line LINES (just counted) of LINE in the shared table POOL, of which USED entries
// are used.
template <int N>
PSTRING& PLACEIN(TABLE<PSTRING, N>& POOL, std::uint32_t& USED, std::uint8_t LINES,
                 LINETABLE& LINE) {
  if (LINES == 1) LINE.AT = POOL.AT + USED;
  // The lines of an entry stand together: anything else is a fault of the program.
  if (LINE.AT + LINES - 1 != POOL.AT + USED) std::abort();
  if (USED == N) OUTOFMEMORY();
  UNPOISONMEMORY(POOL.AT + USED, sizeof(PSTRING));
  ++USED;
  return LINE[LINES];
}

// The text of S before its first "}", which stands at BRACE (POS of it).
std::string_view BEFOREBRACE(const STRING& S, int BRACE) {
  return VIEW(S).substr(0, BRACE > 0 ? static_cast<std::size_t>(BRACE - 1) : 0);
}

}  // namespace

void BLOCKREADER::TAGHINT(std::string_view TAG, int I) {
  const STRING TEXT = "\"" + STR(TAG) + "\",comment and \"}\" should be on seperated lines";
  static_cast<void>(ERROROUT(ERRHINT, TEXT, I));  // a hint is never fatal
}

FATALITY BLOCKREADER::ADDSIMPLELINE(std::uint8_t& LINES, LINETABLE& LINE, const STRING& TEXT,
                                    int I) {
  if (++LINES > MAXDESCLINES)
    return ERROROUT(ERRFATAL, STR("too many comment lines, max. ") + CSTR(MAXDESCLINES), I);
  PLACEIN(DOC.SIMPLES, DOC.SIMPLESUSED, LINES, LINE) = NEWSTRING(TEXT);
  return FATALITY{};
}

PSTRING& BLOCKREADER::PLACEOF(std::uint8_t LINES, LINETABLE& LINE) {
  return PLACEIN(DOC.POOL, DOC.POOLUSED, LINES, LINE);
}

void BLOCKREADER::ADDPARAMETER(METHODDESC& R) {
  PSTRING* const NEXT = DOC.PARAMETERS.AT + PARAMETERTEXTS * DOC.PARAMETERSUSED;
  if (R.ARGS == 1) {
    R.ARG.AT = NEXT;
    R.ARG_TYP.AT = NEXT + 1;
    R.ARG_EX.AT = NEXT + 2;
  }
  // The parameters of a routine stand together: anything else is a fault of the program.
  if (R.ARG.AT + PARAMETERTEXTS * (R.ARGS - 1) != NEXT) std::abort();
  if (DOC.PARAMETERSUSED == sizeof DOC.PARAMETERS.AT / sizeof(PSTRING) / PARAMETERTEXTS)
    OUTOFMEMORY();
  UNPOISONMEMORY(NEXT, PARAMETERTEXTS * sizeof(PSTRING));
  ++DOC.PARAMETERSUSED;
}

LINEREAD BLOCKREADER::FINDCLOSE(int J) {
  for (int I = J; I <= FLINES; ++I)
    if (POS('}', FLINE[I]) > 0) return I;
  return ERROROUT(ERRFATAL, "missing \"}\"", FLINES + 1);
}

LINEREAD BLOCKREADER::READBLOCK(int J, const BLOCKKIND& KIND, std::uint8_t& LINES, LINETABLE& LINE,
                             METHODDESC* ROUTINE) {
  const STRING& TAGLINE = LINEAT(J);
  const int AT = TAGPOS(KIND.TAG, TAGLINE);
  const int BRACE = POS('}', TAGLINE);
  if (AT < BRACE) {  // tag, text and "}" on one line
    LINES = 1;
    PLACEOF(LINES, LINE) = NEWSTRING(RENORMALISED(VIEW(TAGLINE).substr(AT + 1, BRACE - AT - 2)));
    TAGHINT(KIND.TAG, J);
    return J;
  }
  LINES = 0;
  // Each line is searched for its "}" once; the tests of the tag line and the closing line take
  // the places already found.
  int I = J;
  int CLOSE = BRACE;
  for (; I <= FLINES && CLOSE == 0; CLOSE = POS('}', LINEAT(++I))) {
    if (I == J) {
      OPENINGTEST(J, KIND, LINES, LINE, AT);
      continue;
    }
    bool TAKEN = false;
    if (ROUTINE != nullptr)
      if (auto F = TAKEROUTINELINE(I, KIND, *ROUTINE, TAKEN); F) return F;
    if (TAKEN) continue;
    if (auto F = ADDDESCLINE(LINES, LINE, RENORMALISED(VIEW(FLINE[I])), I, KIND.MIDDLEOVERFLOW); F)
      return F;
  }
  if (I > FLINES) return ERROROUT(ERRFATAL, "missing \"}\"", FLINES + 1);
  if (I != J)
    if (auto F = CLOSINGTEST(I, KIND, LINES, LINE, CLOSE); F) return F;
  return I;
}

// The tests of the tag line and the closing line are taken inline by READBLOCK, their only caller.
[[gnu::always_inline]] inline void BLOCKREADER::OPENINGTEST(int J, const BLOCKKIND& KIND,
                                                            std::uint8_t& LINES, LINETABLE& LINE,
                                                            int AT) {
  const STRING& TAGLINE = FLINE[J];
  const std::string_view REST = VIEW(TAGLINE).substr(std::min<std::size_t>(AT + 1, TAGLINE.LEN));
  const bool PASSED =
      KIND.OPEN == OPENWHOLELINE ? ISONLY(KIND.TAG, VIEW(TAGLINE)) : BLANKONLY(REST);
  if (PASSED) return;
  TAGHINT(KIND.TAG, J);
  LINES = 1;
  PLACEOF(LINES, LINE) = NEWSTRING(RENORMALISED(REST));
}

[[gnu::always_inline]] inline FATALITY BLOCKREADER::CLOSINGTEST(int C, const BLOCKKIND& KIND,
                                                            std::uint8_t& LINES, LINETABLE& LINE,
                                                            int BRACE) {
  const STRING& CLOSING = FLINE[C];
  const bool PASSED = KIND.CLOSE == CLOSEBEFOREBRACE ? BLANKONLY(BEFOREBRACE(CLOSING, BRACE))
                                                     : ISONLY("}", VIEW(CLOSING));
  if (PASSED) return FATALITY{};
  TAGHINT(KIND.TAG, C);
  return ADDDESCLINE(LINES, LINE, RENORMALISED(BEFOREBRACE(CLOSING, BRACE)), C);
}

[[gnu::always_inline]] inline FATALITY BLOCKREADER::TAKEROUTINELINE(int I, const BLOCKKIND& KIND,
                                                                     METHODDESC& R, bool& TAKEN) {
  const STRING& S = FLINE[I];
  if (const int GT = POS('>', S); GT > 0) {
    if (++R.ARGS > MAXPARAMETER)
      return ERROROUT(ERRFATAL, STR(KIND.PARAMOVERFLOW) + CSTR(MAXPARAMETER), I);
    ADDPARAMETER(R);
    R.ARG[R.ARGS] = NEWSTRING(RENORMALISED(VIEW(S).substr(GT)));
    TAKEN = true;
  } else if (const int LT = POS('<', S); LT > 0) {
    SETTEXT(R.RETURN, RENORMALISED(VIEW(S).substr(LT)));
    TAKEN = true;
  }
  return FATALITY{};
}

LINEREAD BLOCKREADER::TAKEEXPRESSION(int I, STOREDSTRING& EXPRESSION) {
  STRING TEXT;
  TEXT.LEN = 0;
  for (; I <= FLINES && POS(';', FLINE[I]) == 0; ++I) APPEND(TEXT, FLINE[I]);
  if (I > FLINES) return ERROROUT(ERRFATAL, "missing \";\"", FLINES + 1);
  APPEND(TEXT, COPYVIEW(VIEW(FLINE[I]), 1, POS(';', FLINE[I]) - 1));
  SETTEXT(EXPRESSION, TEXT);
  return I;
}

void BLOCKREADER::NOTEEXPRESSION(std::string_view TAG, int TAGLINE, int DECLLINE,
                                 const STRING& EXPRESSION) {
  // Whole lines up to the one with the ";", which gives the rest; the text may end sooner, cut
  // at its capacity.
  int LEFT = EXPRESSION.LEN;
  int I = DECLLINE;
  for (; I < FLINES && LEFT > LINEAT(I).LEN && POS(';', LINEAT(I)) == 0; ++I)
    LEFT -= LINEAT(I).LEN;
  NOTEBLOCK(TAG, TAGLINE, DECLLINE, I, LEFT);
}

int BLOCKREADER::FIELDEND(const STRING& S) {
  const int COLON = POS(':', S);
  const int SEMI = POS(';', S);
  return SEMI > COLON ? SEMI - 1 : COLON > 0 ? COLON - 1 : 0;
}

EXTRACTION BLOCKREADER::GETDECLARATIONS(const BLOCKKIND& KIND, std::uint16_t& COUNT,
                                        DESC* ENTRIES, int CAPACITY, std::string_view FULL) {
  bool FOUND = false;
  const int LAST = FLINES;  // the bound is taken once, before the scan
  for (int I = FLINE.NEXTTAGGED(1, KIND.TAG, LAST); I != 0;
       I = FLINE.NEXTTAGGED(I + 1, KIND.TAG, LAST)) {
    if (++COUNT > CAPACITY) return ERROROUT(ERRFATAL, STR(FULL) + CSTR(CAPACITY), I);
    DESC& E = ENTRIES[COUNT - 1];
    const LINEREAD END = READBLOCK(I, KIND, E.LINES, E.LINE);
    if (END) return END.FATAL;
    const LINEREAD SEMI = TAKEEXPRESSION(END.LINE + 1, E.EXPRESSION);
    if (SEMI) return SEMI.FATAL;
    NOTEEXPRESSION(KIND.TAG, I, END.LINE + 1, E.EXPRESSION);
    I = SEMI.LINE;  // the line that holds the ";"
    FOUND = true;
  }
  return FOUND;
}
