// The steps of one run: the document made ready (INIT), the extractors in their order, the memory
// lines and the pages (RUN), and the teardown, in which every string buffer of the document goes
// back and the memory report proves it (DONE). Each step hands the run's machine, console and
// stager to what it calls.

#include "driver/documentation.h"

#include "config/settings.h"
#include "extract/extract.h"
#include "html/blocks.h"
#include "html/createhtml.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"

void DOCUMENTATION::USE(PLATFORM& P) {
  MACHINE = &P;
  STAGE.USE(P);
  CON.USE(P);
}

RUNOUTCOME DOCUMENTATION::INIT(PLATFORM& P, const std::string& FILENAME) {
  USE(P);
  const ONHEAP HEAP(&STRINGS);
  COUNTHINTS = 0;
  COUNTWARNINGS = 0;
  if (REPORT == nullptr) REPORT = CONSOLEREPORT;
  if (auto F = READSETTINGS(P, *this); F) return RUNOUTCOME{RUNSTAGE::STARTED, F};
  if (auto F = LOADSOURCE(P, *this, FILENAME); F) return RUNOUTCOME{RUNSTAGE::SETTINGSREAD, F};
  DOC.UNITNAME.LEN = 0;
  DOC.USESUNITS = 0;
  DOC.GLOBALCONSTS = 0;
  DOC.NORMALTYPES = 0;
  DOC.RECORDTYPES = 0;
  DOC.GLOBALVARS = 0;
  DOC.UNITHISTORY.EXPRESSION.AT = nullptr;
  DOC.UNITHISTORY.LINES = 0;
  DOC.UOBJECTS = 0;
  // The shared tables and the store of texts are empty too, and all of their room unused.
  DOC.SIMPLESUSED = DOC.POOLUSED = DOC.PARAMETERSUSED = 0;
  TEXTSUSED = 0;
  POISONMEMORY(DOC.SIMPLES.AT, sizeof DOC.SIMPLES.AT);
  POISONMEMORY(DOC.POOL.AT, sizeof DOC.POOL.AT);
  POISONMEMORY(DOC.PARAMETERS.AT, sizeof DOC.PARAMETERS.AT);
  POISONMEMORY(TEXTS, sizeof TEXTS);
  return RUNOUTCOME{RUNSTAGE::SOURCELOADED, FAILURE{}};
}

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

void DOCUMENTATION::DONE() {
  const ONHEAP HEAP(MACHINE != nullptr ? &STRINGS : nullptr);
  RELEASESTRINGS();
  const std::int32_t FREE = MEMAVAIL();
  CON.WRITELN(VIEW("memory at end  : " + PADDEDCSTR(FREE / 1024, 4) + "KB"));
  if (FREE == L)
    CON.WRITELN("all memory was released exactly");
  else
    CON.WRITELN(VIEW(CSTR(L - FREE) + " bytes not released"));
}

int DOCUMENTATION::FATALEND() {
  DONE();
  CON.WRITELN(VIEW(CSTR(COUNTHINTS) + " hints and " + CSTR(COUNTWARNINGS) +
                   " warnings and a fatal error occured"));
  return 1;  // a run that wrote no pages is no success
}
