// Global constants: each "{S" block with the declaration that follows it.

#include "driver/documentation.h"
#include "extract/block.h"

bool DOCUMENTATION::GETGLOBALCONSTS() {
  return GETDECLARATIONS(CONSTBLOCK, DOC.GLOBALCONSTS, DOC.GLOBALCONST.AT, MAXGLOBALCONSTS,
                         "too many gloabl constants, max. ");
}
