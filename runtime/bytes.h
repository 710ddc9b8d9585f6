// Eight bytes at a time: the word of a text at a place, the bytes of a word that equal one, and
// the first byte of a text that equals one.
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

// The index of the first of the N bytes from P on that equals C, or N; no other byte is read.
// FINDBYTEFAST looks a word at a time, the last word again where it overlaps the words before:
// texts are short, and that costs less than the call of a search. FINDBYTEPLAIN looks at each
// byte. FINDBYTE is the first, or the second in a build of plain ways.
// Against a build with FINDBYTEPLAIN in its place (bench/compare.sh 1000 with AGAINST, two runs of
// each unit; the median time of this build over that one's, empty folder / unchanged pages /
// changed pages, and the instructions of one run, this build's against that one's):
//   capacity 0.99-1.08 / 0.99 / 0.98, 4.40 M against 4.70 M
//   dense    0.98-0.99 / 0.98-1.00 / 0.99-1.01, 5.89 M against 6.46 M
inline int FINDBYTEFAST(const char* P, int N, char C) {
  const auto C8 = static_cast<unsigned char>(C);
  int K = 0;
  for (; N - K >= 8; K += 8)
    if (const std::uint64_t M = MATCHBYTES(WORDAT(P + K), C8)) return K + FIRSTMARKED(M);
  // The last 8 again where they overlap the words before, whose bytes hold no C.
  if (K < N && N >= 8) {
    const std::uint64_t M = MATCHBYTES(WORDAT(P + N - 8), C8);
    return M != 0 ? N - 8 + FIRSTMARKED(M) : N;
  }
  for (; K < N; ++K)
    if (P[K] == C) return K;
  return N;
}
inline int FINDBYTEPLAIN(const char* P, int N, char C) {
  int K = 0;
  while (K < N && P[K] != C) ++K;
  return K;
}
inline int FINDBYTE(const char* P, int N, char C) {
#if defined(KAVRIN2A_PLAIN)
  return FINDBYTEPLAIN(P, N, C);
#else
  return FINDBYTEFAST(P, N, C);
#endif
}

#endif  // KAVRIN2A_RUNTIME_BYTES_H_
