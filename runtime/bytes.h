// Eight bytes at a time: the word of a text at a place, and the bytes of a word that equal one.
#ifndef KAVRIN2A_RUNTIME_BYTES_H_
#define KAVRIN2A_RUNTIME_BYTES_H_

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");

// The eight bytes from P on as one word, the first byte lowest.
inline std::uint64_t WORDAT(const char* P) {
  std::uint64_t W;
  std::memcpy(&W, P, 8);
  return W;
}

// The high bit of each byte of W that equals C, and no other bit.
inline std::uint64_t MATCHBYTES(std::uint64_t W, unsigned char C) {
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t X = W ^ (0x0101010101010101ULL * C);
  return ~(((X & LOW7) + LOW7) | X | LOW7);
}

// A cheaper MATCHBYTES that may also mark bytes above a byte that equals C: it is 0 exactly when no
// byte equals C, and its lowest mark is the first byte that does.
inline std::uint64_t ABOUTBYTES(std::uint64_t W, unsigned char C) {
  const std::uint64_t X = W ^ (0x0101010101010101ULL * C);
  return (X - 0x0101010101010101ULL) & ~X & 0x8080808080808080ULL;
}

// Whether a byte of W is below a blank: a line end or a tab may stand there.
inline bool HASLOW(std::uint64_t W) {
  constexpr std::uint64_t ONES = 0x0101010101010101ULL;
  return ((W - ONES * 0x20) & ~W & 0x8080808080808080ULL) != 0;
}

// The index (0 to 7) of the first byte that a MATCHBYTES mask, not 0, marks.
inline int FIRSTMARKED(std::uint64_t MASK) { return std::countr_zero(MASK) / 8; }

#endif  // KAVRIN2A_RUNTIME_BYTES_H_
