// INIT: a document made ready for its run.

#include "config/settings.h"
#include "driver/documentation.h"

bool DOCUMENTATION::INIT(const std::string& FILENAME) {
  COUNTHINTS = 0;
  COUNTWARNINGS = 0;
  if (REPORT == nullptr) REPORT = CONSOLEREPORT;
  READSETTINGS(*this);
  LOADSOURCE(*this, FILENAME);
  DOC.UNITNAME.LEN = 0;
  DOC.USESUNITS = 0;
  DOC.GLOBALCONSTS = 0;
  DOC.NORMALTYPES = 0;
  DOC.RECORDTYPES = 0;
  DOC.GLOBALVARS = 0;
  DOC.UNITHISTORY.EXPRESSION.AT = nullptr;
  DOC.UNITHISTORY.LINES = 0;
  DOC.UOBJECTS = 0;
  // The shared tables and the store of texts are empty too.
  DOC.SIMPLESUSED = DOC.POOLUSED = DOC.PARAMETERSUSED = 0;
  TEXTSUSED = 0;
  return true;
}
