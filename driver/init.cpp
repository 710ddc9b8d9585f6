// INIT: a document made ready for its run.

#include "config/settings.h"
#include "driver/documentation.h"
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
