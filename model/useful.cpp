// Upper-casing and number text.

#include "model/useful.h"

#include <charconv>

STRING USTRING(const STRING& S) {
  STRING R = S;
  for (int I = 0; I < R.LEN; ++I)
    if (R.CH[I] >= 'a' && R.CH[I] <= 'z') R.CH[I] = static_cast<char>(R.CH[I] - 'a' + 'A');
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
