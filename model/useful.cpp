// Upper-casing and number text.

#include "model/useful.h"

#include <charconv>
#include <cstring>

STRING USTRING(const STRING& S) {
  // Every extractor upper-cases every line it visits: only the text is copied, in a loop without
  // branches that the compiler can widen.
  STRING R;
  R.LEN = S.LEN;
  for (int I = 0; I < S.LEN; ++I) {
    const auto C = static_cast<unsigned char>(S.CH[I]);
    R.CH[I] = static_cast<char>(C - (static_cast<unsigned char>(C - 'a') < 26 ? 32 : 0));
  }
  return R;
}

namespace {
char UPPERCASE(char C) {
  return static_cast<char>(static_cast<unsigned char>(C - 'a') < 26 ? C - 'a' + 'A' : C);
}
}  // namespace

int UPOS(std::string_view UPPER, const STRING& S) {
  const int N = static_cast<int>(UPPER.size());
  if (N == 0 || N > S.LEN) return 0;
  const char FIRST = UPPER[0];
  const bool LETTER = FIRST >= 'A' && FIRST <= 'Z';
  const char* LAST = S.CH + S.LEN - N;  // the last place where UPPER can start
  for (const char* P = S.CH; P <= LAST; ++P) {
    if (!LETTER) {  // a tag: its brace is looked for directly
      P = static_cast<const char*>(std::memchr(P, FIRST, static_cast<std::size_t>(LAST - P + 1)));
      if (P == nullptr) return 0;
    } else if (UPPERCASE(*P) != FIRST) {
      continue;
    }
    int K = 1;
    while (K < N && UPPERCASE(P[K]) == UPPER[K]) ++K;
    if (K == N) return static_cast<int>(P - S.CH) + 1;
  }
  return 0;
}

STRING CSTR(std::int32_t N) {
  STRING R;
  const auto RESULT = std::to_chars(R.CH, R.CH + MAXSTRING, N);
  R.LEN = static_cast<std::uint8_t>(RESULT.ptr - R.CH);
  return R;
}

STRING PADDEDCSTR(std::int32_t N, int WIDTH) {
  const STRING DIGITS = CSTR(N);
  STRING R = STR("");
  for (int I = DIGITS.LEN; I < WIDTH; ++I) APPEND(R, " ");
  APPEND(R, DIGITS);
  return R;
}
