// Every fast primitive against its plain twin: over random bytes of every length from 0 to 64 at
// every alignment within a word, each held in memory that ends where the text does, so that the
// sanitizer sees a read past it, both give the same answer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "model/lines.h"
#include "model/text.h"
#include "runtime/bytes.h"
#include "runtime/heap.h"
#include "runtime/textfile.h"

namespace {

// Calls CHECK(P, N) for ROUNDS texts of each length N from 0 to 64 at each of the 8 alignments,
// made of the bytes of ALPHABET; P is followed by no readable byte of the text's own memory.
template <typename FN>
void FOREACHTEXT(std::string_view ALPHABET, unsigned SEED, int ROUNDS, FN&& CHECK) {
  std::mt19937 RANDOM(SEED);
  for (int N = 0; N <= 64; ++N)
    for (int ALIGN = 0; ALIGN < 8; ++ALIGN)
      for (int K = 0; K < ROUNDS; ++K) {
        const auto ROOM = static_cast<std::size_t>(ALIGN + N);
        const auto MEMORY = std::make_unique<char[]>(ROOM > 0 ? ROOM : 1);
        char* P = MEMORY.get() + ALIGN;
        for (int I = 0; I < N; ++I) P[I] = ALPHABET[RANDOM() % ALPHABET.size()];
        CHECK(static_cast<const char*>(P), N);
      }
}

constexpr std::string_view BYTES("\n\r \t{}iI;xmM\x00\x80\xa0\xc9\xe9\xff", 19);

}  // namespace

TEST(TWINS, FindByteAnswersAsItsPlainTwin) {
  FOREACHTEXT(BYTES, 1, 40, [](const char* P, int N) {
    for (const char C : {'{', '}', ';', '\n', '\0', '\xff', 'q'})
      ASSERT_EQ(FINDBYTEPLAIN(P, N, C), FINDBYTEFAST(P, N, C)) << N << " bytes, " << int{C};
  });
}

TEST(TWINS, FirstLineEndAnswersAsItsPlainTwin) {
  FOREACHTEXT(" \t\x0b\x0c\x0e\x1f!z\x8a\x8d\n\r", 2, 40, [](const char* P, int N) {
    ASSERT_EQ(FIRSTLINEENDPLAIN(P, P + N), FIRSTLINEENDFAST(P, P + N)) << N << " bytes";
  });
}

TEST(TWINS, FirstUntidyAnswersAsItsPlainTwin) {
  FOREACHTEXT("   \t\ta{}\xa0\x20", 3, 40, [](const char* P, int N) {
    const std::string_view S(P, static_cast<std::size_t>(N));
    for (int FROM = 0; FROM <= N; ++FROM)
      ASSERT_EQ(FIRSTUNTIDYPLAIN(S, FROM), FIRSTUNTIDYFAST(S, FROM)) << N << " from " << FROM;
  });
}

TEST(TWINS, MarksOfALineAnswerAsTheirPlainTwin) {
  // Texts of up to 64 bytes with the word that ends the interface in them now and then.
  FOREACHTEXT("{{sSmM iI}\xc9\xe9", 5, 40, [](const char* P, int N) {
    STRING S = STR(std::string_view(P, static_cast<std::size_t>(N)));
    ASSERT_EQ(MARKSOFPLAIN(S), MARKSOFFAST(S)) << VIEW(S);
    for (const char* WORD : {"implementation", "IMPLEMENTATIOn", "implementatio"}) {
      STRING T = S;
      INSERT(STR(WORD), T, 1 + N / 2);
      ASSERT_EQ(MARKSOFPLAIN(T), MARKSOFFAST(T)) << VIEW(T);
    }
  });
}

// The inline ways into the string allocator hand out and take back buffers as its full ways do:
// the same handles, in the same order, and the same free figure after each step.
TEST(TWINS, InlineBufferWaysAnswerAsTheFullOnes) {
  std::mt19937 RANDOM(6);
  struct STEP {
    bool TAKE;
    int SIZE;      // of a buffer taken
    std::size_t WHICH;  // of the buffers held, the one given back
  };
  std::vector<STEP> STEPS;
  for (int K = 0, HELD = 0; K < 3000; ++K) {
    const bool TAKE = HELD == 0 || RANDOM() % 3 != 0;
    STEPS.push_back({TAKE, 1 + static_cast<int>(RANDOM() % STRINGBUFFER), RANDOM()});
    HELD += TAKE ? 1 : -1;
  }
  const auto RUN = [&STEPS](bool INLINE) {
    std::vector<std::uint32_t> HANDLES, HELD;
    for (const STEP& S : STEPS) {
      if (S.TAKE) {
        HELD.push_back(INLINE ? GETBUFFER(S.SIZE) : TAKEBUFFER(S.SIZE));
        std::memset(BUFFERAT(HELD.back()), 'x', static_cast<std::size_t>(S.SIZE));
        HANDLES.push_back(HELD.back());
      } else {
        const std::size_t AT = S.WHICH % HELD.size();
        INLINE ? FREEBUFFER(HELD[AT]) : RETURNBUFFER(HELD[AT]);
        HELD.erase(HELD.begin() + static_cast<std::ptrdiff_t>(AT));
      }
      HANDLES.push_back(static_cast<std::uint32_t>(MEMAVAIL()));
    }
    for (const std::uint32_t H : HELD) INLINE ? FREEBUFFER(H) : RETURNBUFFER(H);
    return HANDLES;
  };
  const std::int32_t BEFORE = MEMAVAIL();
  const std::vector<std::uint32_t> FULL = RUN(false);
  EXPECT_EQ(BEFORE, MEMAVAIL());
  EXPECT_EQ(FULL, RUN(true));
  EXPECT_EQ(BEFORE, MEMAVAIL());
}
