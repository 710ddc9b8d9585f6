// The unit history: the "{U" block of the interface. A later block replaces an earlier one.

#include "extract/block.h"
#include "extract/extract.h"
#include "model/useful.h"

EXTRACTION GETUNITHISTORY(DOCUMENT& D) {
  BLOCKREADER B(D);
  bool FOUND = false;
  DESC& H = D.DOC.UNITHISTORY;
  const int LAST = D.FLINES;
  for (int I = D.FLINE.NEXTTAGGED(1, "{U", LAST); I != 0;
       I = D.FLINE.NEXTTAGGED(I + 1, "{U", LAST)) {
    // The lines of an earlier block go back before the new one is read, so that a fatal
    // diagnostic inside it leaves nothing behind.
    for (int K = 1; K <= H.LINES; ++K) DISPOSESTRING(H.LINE[K]);
    H.LINES = 0;
    const LINEREAD END = B.READBLOCK(I, HISTORYBLOCK, H.LINES, H.LINE);
    if (END) return END.FATAL;
    I = END.LINE;  // nothing is taken after the block
    FOUND = true;
  }
  return FOUND;
}
