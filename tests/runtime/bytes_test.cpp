// The classes of 32 bytes at a time: the machine's vector compares and the word-at-a-time
// version mark the same bytes, and the searches find the first end or character wherever it
// stands.

#include "runtime/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "runtime/textfile.h"

namespace {

// The classes of the 32 bytes at P, one byte at a time.
BYTECLASSES CLASSESBYBYTES(const char* P) {
  BYTECLASSES C{0, 0, 0, 0};
  for (int K = 0; K < 32; ++K) {
    const std::uint32_t BIT = 1u << K;
    if (P[K] == '\n' || P[K] == '\r') C.ENDS |= BIT;
    if (P[K] == ' ') C.BLANKS |= BIT;
    if (P[K] == '\t') C.TABS |= BIT;
    if (P[K] == '{') C.BRACES |= BIT;
  }
  return C;
}

}  // namespace

TEST(CLASSESAT, MarksWhatEachByteIs) {
  // The bytes that are classed, their neighbours and bytes with the high bit set.
  static const char ALPHABET[] = "\n\r \t{\x0b\x0c\x1f!z\x8a\x8d\xa0\xfb\x7f\x00";
  std::mt19937 RANDOM(32);
  std::string BYTES(32, ' ');
  for (int N = 0; N < 20000; ++N) {
    for (char& C : BYTES) C = ALPHABET[RANDOM() % (sizeof ALPHABET)];
    const char* P = BYTES.data();
    const BYTECLASSES WANT = CLASSESBYBYTES(P);
    const BYTECLASSES GOT = CLASSESAT(P);
    ASSERT_EQ(WANT.ENDS, GOT.ENDS) << N;
    ASSERT_EQ(WANT.BLANKS, GOT.BLANKS) << N;
    ASSERT_EQ(WANT.TABS, GOT.TABS) << N;
    ASSERT_EQ(WANT.BRACES, GOT.BRACES) << N;
    ASSERT_EQ(WANT.ENDS, LINEENDSAT(P)) << N;
    // The word-at-a-time version, which other machines take, marks the same.
    ASSERT_EQ(WANT.ENDS, EITHERBYWORDS(P, '\n', '\r')) << N;
    ASSERT_EQ(WANT.BLANKS, EITHERBYWORDS(P, ' ', ' ')) << N;
    ASSERT_EQ(WANT.TABS, EITHERBYWORDS(P, '\t', '\t')) << N;
    ASSERT_EQ(WANT.BRACES, EITHERBYWORDS(P, '{', '{')) << N;
    // And of the first 16 bytes alone.
    const BYTECLASSES HALF = CLASSESAT<16>(P);
    ASSERT_EQ(WANT.ENDS & 0xFFFF, HALF.ENDS) << N;
    ASSERT_EQ(WANT.BLANKS & 0xFFFF, HALF.BLANKS) << N;
    ASSERT_EQ(WANT.TABS & 0xFFFF, HALF.TABS) << N;
    ASSERT_EQ(WANT.BRACES & 0xFFFF, HALF.BRACES) << N;
    ASSERT_EQ(WANT.ENDS & 0xFFFF, EITHERBYWORDS(P, '\n', '\r', 2)) << N;
  }
}

TEST(FIRSTLINEEND, FindsTheFirstEndAndReadsNothingPastTheStop) {
  for (int LENGTH = 0; LENGTH <= 80; ++LENGTH)
    for (int AT = 0; AT <= LENGTH; ++AT) {
      // The bytes end exactly at the stop, so that the sanitizer sees a read past it.
      const auto BYTES = std::make_unique<char[]>(static_cast<std::size_t>(LENGTH > 0 ? LENGTH : 1));
      std::fill(BYTES.get(), BYTES.get() + LENGTH, 'x');
      if (AT < LENGTH) BYTES[static_cast<std::size_t>(AT)] = AT % 2 != 0 ? '\r' : '\n';
      EXPECT_EQ(BYTES.get() + AT, FIRSTLINEEND(BYTES.get(), BYTES.get() + LENGTH))
          << LENGTH << " " << AT;
    }
}

TEST(FINDBYTE, FindsTheFirstMatchAndReadsNothingOutsideTheText) {
  for (int LENGTH = 0; LENGTH <= 70; ++LENGTH)
    for (int AT = 0; AT <= LENGTH; ++AT) {
      // The text is exactly its bytes, so that the sanitizer sees a read outside them; a second
      // match after the first changes nothing.
      const auto BYTES = std::make_unique<char[]>(static_cast<std::size_t>(LENGTH > 0 ? LENGTH : 1));
      std::fill(BYTES.get(), BYTES.get() + LENGTH, '}' + 1);
      if (AT < LENGTH) BYTES[static_cast<std::size_t>(AT)] = '}';
      if (AT + 3 < LENGTH) BYTES[static_cast<std::size_t>(AT + 3)] = '}';
      EXPECT_EQ(AT, FINDBYTE(BYTES.get(), LENGTH, '}')) << LENGTH << " " << AT;
    }
}

TEST(COUNTBITS, CountsEveryBitSet) {
  std::mt19937_64 RANDOM(9);
  for (int N = 0; N < 1000; ++N) {
    const std::uint64_t W = N < 65 ? (N == 64 ? ~0ULL : (1ULL << N) - 1) : RANDOM();
    int WANT = 0;
    for (int K = 0; K < 64; ++K) WANT += static_cast<int>(W >> K & 1);
    ASSERT_EQ(WANT, COUNTBITS(W)) << W;
  }
}
