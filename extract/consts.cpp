// Global constants: each "{S" block with the declaration that follows it.

#include "extract/block.h"
#include "extract/extract.h"

EXTRACTION GETGLOBALCONSTS(DOCUMENT& D) {
  return BLOCKREADER(D).GETDECLARATIONS(CONSTBLOCK, D.DOC.GLOBALCONSTS, D.DOC.GLOBALCONST.AT,
                                        MAXGLOBALCONSTS, "too many gloabl constants, max. ");
}
