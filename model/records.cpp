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

std::uint32_t TAGSOF(const STRING& S) {
  std::uint32_t TAGS = 0;
  if (S.LEN < 2) return TAGS;  // a tag is a brace and a letter
  const char* END = S.CH + S.LEN - 1;  // a tag's brace stands before the last character
  for (const char* P = S.CH; P < END; ++P) {
    P = static_cast<const char*>(std::memchr(P, '{', static_cast<std::size_t>(END - P)));
    if (P == nullptr) break;
    const unsigned LETTER = static_cast<unsigned char>(P[1] | 0x20) - 'a';
    if (LETTER < 26) TAGS |= 1u << LETTER;
  }
  return TAGS;
}
