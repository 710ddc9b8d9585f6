// The string buffers of the document.

#include "model/records.h"

#include <cstring>

#include "runtime/heap.h"

PSTRING NEWSTRING(const STRING& S) {
  static_assert(sizeof(STRING) == STRINGBUFFER);
  // The buffer holds the length and the text; no stored text is ever lengthened in place.
  PSTRING P;
  P.HANDLE = GETBUFFER(S.LEN + 1);
  char* TEXT = static_cast<char*>(BUFFERAT(P.HANDLE));
  TEXT[0] = static_cast<char>(S.LEN);
  std::memcpy(TEXT + 1, S.CH, S.LEN);
  return P;
}

void DISPOSESTRING(PSTRING& P) {
  if (P == nullptr) return;
  FREEBUFFER(P.HANDLE);
  P = nullptr;
}

