// Upper-casing and number text.

#include "model/useful.h"

#include <charconv>

#include "runtime/ascii.h"
#include "runtime/bytes.h"

STRING USTRING(const STRING& S) {
  // Every extractor upper-cases every line it visits: only the text is copied, in a loop without
  // branches that the compiler can widen.
  STRING R;
  R.LEN = S.LEN;
  for (int I = 0; I < S.LEN; ++I) R.CH[I] = CAPITALLETTER(S.CH[I]);
  return R;
}

namespace {

// The first character from P on, before END, that is the capital LETTER or its small twin; END
// when there is none.
const char* FINDLETTER(const char* P, const char* END, char LETTER) {
  while (P < END && CAPITALLETTER(*P) != LETTER) ++P;
  return P;
}

}  // namespace

int UPOS(std::string_view UPPER, const STRING& S) {
  const int N = static_cast<int>(UPPER.size());
  if (N == 0 || N > S.LEN) return 0;
  const char FIRST = UPPER[0];
  const bool LETTER = FIRST >= 'A' && FIRST <= 'Z';
  const char* END = S.CH + S.LEN - N + 1;  // just past the last place where UPPER can start
  for (const char* P = S.CH; P < END; ++P) {
    if (LETTER)
      P = FINDLETTER(P, END, FIRST);
    else  // a tag: its brace is looked for directly
      P += FINDBYTE(P, static_cast<int>(END - P), FIRST);
    if (P == END) return 0;
    int K = 1;
    while (K < N && CAPITALLETTER(P[K]) == UPPER[K]) ++K;
    if (K == N) return static_cast<int>(P - S.CH) + 1;
  }
  return 0;
}

bool BLANKONLY(std::string_view S) {
  for (const char C : S)
    if (C != ' ' && C != '\t') return false;
  return true;
}

bool ISONLY(std::string_view UPPER, std::string_view S) {
  std::size_t K = 0;
  for (const char C : S) {
    if (C == ' ' || C == '\t') continue;
    if (K == UPPER.size() || CAPITALLETTER(C) != UPPER[K]) return false;
    ++K;
  }
  return K == UPPER.size();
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
