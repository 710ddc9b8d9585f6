// Global constants.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox.h"

// "A = 1;" has no block and is passed over. The word implementation inside the second block does
// not end the interface, but the line of its own does, so C is not taken.
TEST(GETGLOBALCONSTS, EachBlockTakesTheDeclarationAfterIt) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"unit A;", "interface", "const", "{S", "largest number of entries", "}", "LIMIT = 10;",
          "{S", "the implementation of the mode", "}", "MODE : byte =", "  3;", "A = 1;",
          "X = 5; {Size of the buffer}", "B = 2; {S never seen}", "implementation", "{S", "x", "}",
          "C = 1;"});
  EXPECT_TRUE(P.GETGLOBALCONSTS(P.D));
  ASSERT_EQ(3, P.D.DOC.GLOBALCONSTS);
  static const struct { const char* EXPRESSION; std::vector<std::string> LINES; } WANT[] = {
      {"LIMIT = 10", {"largest number of entries"}},
      {"MODE : byte =3", {"the implementation of the mode"}},
      {"B = 2", {"ize of the buffer"}},
  };
  for (int I = 1; I <= 3; ++I) {
    const DESC& S = P.D.DOC.GLOBALCONST[I];
    EXPECT_EQ(WANT[I - 1].EXPRESSION, STDSTR(S.EXPRESSION)) << I;
    EXPECT_EQ(WANT[I - 1].LINES, LINESOF(S.LINE, S.LINES)) << I;
  }
  EXPECT_EQ(HINTOUT("{S", 14), P.PLATFORM.OUT);
}

// The result is false when no constant was found, and the count stays 0.
TEST(GETGLOBALCONSTS, NothingBeforeImplementation) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"unit A;", "implementation", "{S", "x", "}", "C = 1;"});
  EXPECT_FALSE(P.GETGLOBALCONSTS(P.D));
  EXPECT_EQ(0, P.D.DOC.GLOBALCONSTS);
}
