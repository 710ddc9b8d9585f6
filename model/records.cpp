// The string buffers of the document.

#include "model/records.h"

#include <cassert>
#include <cstring>

#include "runtime/heap.h"

PSTRING NEWSTRING(std::string_view S) {
  static_assert(sizeof(STRING) == STRINGBUFFER);
  assert(S.size() <= MAXSTRING);
  // The buffer holds the length and the text; no stored text is ever lengthened in place.
  PSTRING P;
  P.HANDLE = GETBUFFER(static_cast<int>(S.size()) + 1);
  char* TEXT = static_cast<char*>(BUFFERAT(P.HANDLE));
  TEXT[0] = static_cast<char>(S.size());
  if (!S.empty()) std::memcpy(TEXT + 1, S.data(), S.size());
  return P;
}

void DISPOSESTRING(PSTRING& P) {
  if (P == nullptr) return;
  FREEBUFFER(P.HANDLE);
  P = nullptr;
}

