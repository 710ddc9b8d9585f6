// Global variables: each "{V" block with the declaration that follows it.

#include "extract/block.h"
#include "extract/extract.h"

EXTRACTION GETGLOBALVARS(DOCUMENT& D) {
  return BLOCKREADER(D).GETDECLARATIONS(VARBLOCK, D.DOC.GLOBALVARS, D.DOC.GLOBALVAR.AT,
                                        MAXGLOBALVARS, "too many global vars, max. ");
}
