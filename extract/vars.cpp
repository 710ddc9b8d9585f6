// Global variables: each "{V" block with the declaration that follows it.

#include "driver/documentation.h"
#include "extract/block.h"

bool DOCUMENTATION::GETGLOBALVARS() {
  return GETDECLARATIONS(VARBLOCK, DOC.GLOBALVARS, DOC.GLOBALVAR.AT, MAXGLOBALVARS,
                         "too many global vars, max. ");
}
