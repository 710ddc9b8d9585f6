// Eight bytes at a time: the word of a text at a place, and the bytes of a word that equal one;
// thirty-two at a time, the bytes of a stretch that are line ends, blanks, tabs or braces; and
// the first byte of a text that equals one.
#ifndef KAVRIN2A_RUNTIME_BYTES_H_
#define KAVRIN2A_RUNTIME_BYTES_H_

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The number of bits of W that are set: by the machine's own count where it has one, else in
// sums of ever wider fields, which beats the library's table.
inline int COUNTBITS(std::uint64_t W) {
#if defined(__POPCNT__)
  return std::popcount(W);
#else
  W -= (W >> 1) & 0x5555555555555555ULL;
  W = (W & 0x3333333333333333ULL) + ((W >> 2) & 0x3333333333333333ULL);
  W = (W + (W >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((W * 0x0101010101010101ULL) >> 56);
#endif
}

// The index (0 to 7) of the first byte that a MATCHBYTES mask, not 0, marks.
inline int FIRSTMARKED(std::uint64_t MASK) { return std::countr_zero(MASK) / 8; }

// The bytes of the 32 from P on that are line ends (LF or CR), blanks, tabs and braces, one bit
// for each byte: bit K for P[K]; or of the first 16 alone.
struct BYTECLASSES {
  std::uint32_t ENDS, BLANKS, TABS, BRACES;
};

// The marks of a MATCHBYTES mask as eight bits, bit K for byte K.
inline std::uint32_t GATHERED(std::uint64_t MASK) {
  return static_cast<std::uint32_t>(((MASK >> 7) * 0x0102040810204080ULL) >> 56);
}

// The bytes of the 8 * WORDS (at most 32) from P on that equal C1 or C2, one bit for each, a word
// at a time.
inline std::uint32_t EITHERBYWORDS(const char* P, char C1, char C2, int WORDS = 4) {
  std::uint32_t BITS = 0;
  for (int K = 0; K < WORDS; ++K) {
    const std::uint64_t W = WORDAT(P + 8 * K);
    const std::uint64_t MASK = MATCHBYTES(W, static_cast<unsigned char>(C1)) |
                               MATCHBYTES(W, static_cast<unsigned char>(C2));
    BITS |= GATHERED(MASK) << (8 * K);
  }
  return BITS;
}

// EITHERBYWORDS of the 16 or 32 bytes from P, by vector compares where the machine has them.
template <int BYTES = 32>
inline std::uint32_t EITHERAT(const char* P, char C1, char C2) {
  static_assert(BYTES == 16 || BYTES == 32);
#if defined(__SSE2__)
  const __m128i X1 = _mm_set1_epi8(C1), X2 = _mm_set1_epi8(C2);
  const auto HALF = [&](const char* AT) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AT));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(V, X1), _mm_cmpeq_epi8(V, X2))));
  };
  return BYTES == 16 ? HALF(P) : HALF(P) | HALF(P + 16) << 16;
#else
  return EITHERBYWORDS(P, C1, C2, BYTES / 8);
#endif
}

// BYTECLASSES of the 32 bytes from P, or of the 16.
template <int BYTES = 32>
inline BYTECLASSES CLASSESAT(const char* P) {
  return {EITHERAT<BYTES>(P, '\n', '\r'), EITHERAT<BYTES>(P, ' ', ' '),
          EITHERAT<BYTES>(P, '\t', '\t'), EITHERAT<BYTES>(P, '{', '{')};
}

// The line ends (LF or CR) of the 32 bytes from P, as BYTECLASSES has them.
inline std::uint32_t LINEENDSAT(const char* P) { return EITHERAT(P, '\n', '\r'); }

// The index of the first of the N bytes from P on that equals C, or N; no other byte is read.
// Texts are short: looking at them 16 bytes at a time, the last 16 again where they overlap,
// costs less than the call of a search.
inline int FINDBYTE(const char* P, int N, char C) {
  int K = 0;
#if defined(__SSE2__)
  if (N >= 16) {
    const __m128i X = _mm_set1_epi8(C);
    const auto MATCHES = [&](int AT) {
      const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + AT));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(V, X)));
    };
    for (; N - K >= 16; K += 16)
      if (const unsigned M = MATCHES(K)) return K + std::countr_zero(M);
    // The bytes of the overlap before K hold no C: the first match is at K or after.
    if (K < N)
      if (const unsigned M = MATCHES(N - 16)) return N - 16 + std::countr_zero(M);
    return N;
  }
#endif
  const auto C8 = static_cast<unsigned char>(C);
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

#endif  // KAVRIN2A_RUNTIME_BYTES_H_
