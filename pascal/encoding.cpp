// UTF-8 checked a sequence at a time, and Windows-1252 by a table of the 32 bytes where it parts
// from Latin-1.

#include "pascal/encoding.h"

#include <cstdint>

namespace {

// The code points of the bytes 0x80 to 0x9F in Windows-1252.
constexpr std::uint16_t HIGHROW[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the sequence that lead byte C begins, and the bounds of its second byte, which
// rule out overlong forms, surrogates and code points past U+10FFFF; 0 for a byte that cannot
// lead.
int SEQUENCE(unsigned char C, unsigned char& LOW, unsigned char& HIGH) {
  LOW = 0x80;
  HIGH = 0xBF;
  if (C >= 0xC2 && C <= 0xDF) return 2;
  if (C >= 0xE0 && C <= 0xEF) {
    if (C == 0xE0) LOW = 0xA0;
    if (C == 0xED) HIGH = 0x9F;
    return 3;
  }
  if (C >= 0xF0 && C <= 0xF4) {
    if (C == 0xF0) LOW = 0x90;
    if (C == 0xF4) HIGH = 0x8F;
    return 4;
  }
  return 0;
}

}  // namespace

bool VALIDUTF8(std::string_view BYTES) {
  const auto* P = reinterpret_cast<const unsigned char*>(BYTES.data());
  const unsigned char* const END = P + BYTES.size();
  while (P < END) {
    if (*P < 0x80) {
      ++P;
      continue;
    }
    unsigned char LOW, HIGH;
    const int N = SEQUENCE(*P, LOW, HIGH);
    if (N == 0 || END - P < N || P[1] < LOW || P[1] > HIGH) return false;
    for (int K = 2; K < N; ++K)
      if ((P[K] & 0xC0) != 0x80) return false;
    P += N;
  }
  return true;
}

std::string WINDOWS1252TOUTF8(std::string_view BYTES) {
  std::string R;
  R.reserve(BYTES.size() + BYTES.size() / 8);
  for (const char B : BYTES) {
    const auto C = static_cast<unsigned char>(B);
    if (C < 0x80) {
      R += B;
      continue;
    }
    const unsigned U = C < 0xA0 ? HIGHROW[C - 0x80] : C;
    if (U < 0x800) {
      R += static_cast<char>(0xC0 | (U >> 6));
    } else {
      R += static_cast<char>(0xE0 | (U >> 12));
      R += static_cast<char>(0x80 | ((U >> 6) & 0x3F));
    }
    R += static_cast<char>(0x80 | (U & 0x3F));
  }
  return R;
}

std::string SOURCETEXT(std::string_view BYTES, bool& CONVERTED) {
  CONVERTED = !VALIDUTF8(BYTES);
  return CONVERTED ? WINDOWS1252TOUTF8(BYTES) : std::string(BYTES);
}
