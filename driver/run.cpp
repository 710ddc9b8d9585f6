// The pipeline of one run: the extractors in their order, the memory lines, the pages.

#include "driver/documentation.h"
#include "extract/extract.h"
#include "html/blocks.h"
#include "html/createhtml.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"

namespace {

// The extractors in their order, each once; the fatal diagnostic that stopped one, if any.
FATALITY EXTRACT(DOCUMENT& D) {
  // A source longer than the line table is usable only when its interface ends within the table.
  if (D.LINESCUT) {
    bool ENDED = false;
    for (int I = 1; I <= D.FLINES && !ENDED; ++I) ENDED = D.FLINE.ENDSAT(I);
    if (!ENDED)
      return D.ERROROUT(ERRFATAL, "too many source lines, max. " + CSTR(MAXLINES), MAXLINES + 1);
  }
  EXTRACTION (*const EXTRACTORS[])(DOCUMENT&) = {GETUNITNAME,     GETUSESUNITS, GETUNITHISTORY,
                                                 GETGLOBALCONSTS, GETTYPES,     GETGLOBALVARS,
                                                 GETOBJECTS};
  for (const auto EXTRACTOR : EXTRACTORS)
    if (auto E = EXTRACTOR(D); E) return E.FATAL;
  return FATALITY{};
}

}  // namespace

RUNOUTCOME DOCUMENTATION::RUN() {
  const ONHEAP HEAP(MACHINE != nullptr ? &STRINGS : nullptr);
  CON.TEXTCOLOR(7);
  L = MEMAVAIL();
  if (EXTRACT(*this)) return RUNOUTCOME{RUNSTAGE::SOURCELOADED, FATALFAILURE()};
  L2 = MEMAVAIL();
  CON.TEXTCOLOR(15);
  CON.WRITELN(VIEW("memory at start: " + PADDEDCSTR(L / 1024, 4) + "KB"));
  CON.WRITELN(VIEW("memory usage   : " + PADDEDCSTR((L - L2) / 1024, 4) + "KB"));
  if (auto F = CREATEHTML(*this, STAGE); F) return RUNOUTCOME{RUNSTAGE::EXTRACTED, F};
  if (auto F = PUTPAGESINPLACE(STAGE); F) return RUNOUTCOME{RUNSTAGE::PAGESSTAGED, F};
  return RUNOUTCOME{RUNSTAGE::PAGESINPLACE, FAILURE{}};
}
