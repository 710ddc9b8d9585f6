// The string buffers of the document.

#include "model/records.h"

#include <cstring>

#include "runtime/heap.h"

PSTRING NEWSTRING(const STRING& S) {
  static_assert(sizeof(STRING) == STRINGBUFFER);
  // The buffer holds the length and the text; no stored text is ever lengthened in place.
  char* P = static_cast<char*>(GETBUFFER(S.LEN + 1));
  P[0] = static_cast<char>(S.LEN);
  std::memcpy(P + 1, S.CH, S.LEN);
  return reinterpret_cast<PSTRING>(P);
}

void DISPOSESTRING(PSTRING& P) {
  if (P == nullptr) return;
  FREEBUFFER(P);
  P = nullptr;
}
