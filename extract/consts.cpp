// Global constants: each "{S" block with the declaration that follows it.

#include "driver/documentation.h"
#include "extract/block.h"
#include "model/useful.h"

bool DOCUMENTATION::GETGLOBALCONSTS() {
  bool FOUND = false;
  const int LAST = FLINES;
  for (int I = 1; I <= LAST && !ENDSINTERFACE(I); ++I) {
    if (!TAGGED(I, "{S")) continue;
    if (++DOC.GLOBALCONSTS > MAXGLOBALCONSTS)
      ERROROUT(ERRFATAL, "too many gloabl constants, max. " + CSTR(MAXGLOBALCONSTS),
               static_cast<std::uint16_t>(I));
    DESC& S = DOC.GLOBALCONST[DOC.GLOBALCONSTS];
    const int END = READBLOCK(I, CONSTBLOCK, S.LINES, S.LINE);
    I = TAKEEXPRESSION(END + 1, S.EXPRESSION);  // the line that holds the ";"
    FOUND = true;
  }
  return FOUND;
}
