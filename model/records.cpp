// The string buffers of the document.

#include "model/records.h"

#include <cstring>

#include "runtime/heap.h"

PSTRING NEWSTRING(const STRING& S) {
  static_assert(sizeof(STRING) == STRINGBUFFER);
  PSTRING P = static_cast<PSTRING>(GETBUFFER());
  P->LEN = S.LEN;
  std::memcpy(P->CH, S.CH, S.LEN);
  return P;
}

void DISPOSESTRING(PSTRING& P) {
  if (P == nullptr) return;
  FREEBUFFER(P);
  P = nullptr;
}
