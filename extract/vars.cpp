// Global variables: each "{V" block with the declaration that follows it.

#include "driver/documentation.h"
#include "extract/block.h"
#include "model/useful.h"

bool DOCUMENTATION::GETGLOBALVARS() {
  bool FOUND = false;
  const int LAST = FLINES;
  for (int I = 1; I <= LAST && !ENDSINTERFACE(I); ++I) {
    if (!TAGGED(I, "{V")) continue;
    if (++DOC.GLOBALVARS > MAXGLOBALVARS)
      ERROROUT(ERRFATAL, "too many global vars, max. " + CSTR(MAXGLOBALVARS),
               static_cast<std::uint16_t>(I));
    DESC& V = DOC.GLOBALVAR[DOC.GLOBALVARS];
    const int END = READBLOCK(I, VARBLOCK, V.LINES, V.LINE);
    I = TAKEEXPRESSION(END + 1, V.EXPRESSION);  // the line that holds the ";"
    FOUND = true;
  }
  return FOUND;
}
