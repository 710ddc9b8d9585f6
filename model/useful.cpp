// Upper-casing and number text.

#include "model/useful.h"

#include <charconv>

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
