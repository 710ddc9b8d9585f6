// Global variables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox.h"

// The reader pairs each block with one declaration. C has no block before it, and D's block stands
// after the implementation line, so the count stays at 2.
TEST(GETGLOBALVARS, EachBlockTakesTheDeclarationAfterIt) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"unit A;", "interface", "var {V", "number of runs", "}", "COUNTER : word;", "{V pair",
          "}", "A, B : integer;", "C : byte;", "implementation", "{V", "x", "}", "D : word;"});
  EXPECT_TRUE(P.GETGLOBALVARS(P.D));
  ASSERT_EQ(2, P.D.DOC.GLOBALVARS);
  EXPECT_EQ("COUNTER : word", STDSTR(P.D.DOC.GLOBALVAR[1].EXPRESSION));
  EXPECT_EQ(std::vector<std::string>{"number of runs"},
            LINESOF(P.D.DOC.GLOBALVAR[1].LINE, P.D.DOC.GLOBALVAR[1].LINES));
  EXPECT_EQ("A, B : integer", STDSTR(P.D.DOC.GLOBALVAR[2].EXPRESSION));
  EXPECT_EQ(std::vector<std::string>{"pair"},
            LINESOF(P.D.DOC.GLOBALVAR[2].LINE, P.D.DOC.GLOBALVAR[2].LINES));
  // The seventh line loaded is "{V pair": its text starts beside the tag and is still kept.
  EXPECT_EQ(HINTOUT("{V", 7), P.PLATFORM.OUT);
}
