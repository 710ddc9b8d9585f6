// The line table and the tests made of every line once, when it is loaded.

#include "model/lines.h"

#include <cstdlib>
#include <cstring>

#include "model/useful.h"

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

bool ENDOFINTERFACE(const STRING& S) { return UPOS("IMPLEMENTATION", S) > 0; }

void SOURCELINES::ADD(const STRING& S) {
  assert(COUNT < MAXLINES);
  ENDS[COUNT] = ENDOFINTERFACE(S);
  TAGS[COUNT] = TAGSOF(S);
  AT[COUNT++] = USED;
  TEXT[USED] = static_cast<char>(S.LEN);
  std::memcpy(TEXT + USED + 1, S.CH, S.LEN);
  USED += S.LEN + 1u;
}

void SOURCELINES::NORMALISE(int I) {
  assert(I >= 1 && I <= COUNT);
  char* LINE = TEXT + AT[I - 1];
  STRING S = *reinterpret_cast<const STRING*>(LINE);  // a copy: only its length is touched
  const std::uint8_t WAS = S.LEN;
  DELETEZEROS(S);
  // The line's room ends at its old length: a longer text would overwrite the next line.
  if (S.LEN > WAS) std::abort();
  LINE[0] = static_cast<char>(S.LEN);
  std::memcpy(LINE + 1, S.CH, S.LEN);
}
