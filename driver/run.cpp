// The pipeline of one run: the extractors in their order, the memory lines, the pages.

#include "driver/documentation.h"
#include "extract/extract.h"
#include "html/createhtml.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"

void DOCUMENTATION::RUN() {
  TEXTCOLOR(7);
  L = MEMAVAIL();
  // A source longer than the line table is usable only when its interface ends within the table.
  if (LINESCUT) {
    bool ENDED = false;
    for (int I = 1; I <= FLINES && !ENDED; ++I) ENDED = FLINE.ENDSAT(I);
    if (!ENDED) ERROROUT(ERRFATAL, "too many source lines, max. " + CSTR(MAXLINES), MAXLINES + 1);
  }
  GETUNITNAME(*this);
  GETUSESUNITS(*this);
  GETUNITHISTORY(*this);
  GETGLOBALCONSTS(*this);
  GETTYPES(*this);
  GETGLOBALVARS(*this);
  GETOBJECTS(*this);
  L2 = MEMAVAIL();
  TEXTCOLOR(15);
  WRITELN(VIEW("memory at start: " + PADDEDCSTR(L / 1024, 4) + "KB"));
  WRITELN(VIEW("memory usage   : " + PADDEDCSTR((L - L2) / 1024, 4) + "KB"));
  CREATEHTML(*this);
}
