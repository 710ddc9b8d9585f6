// The description-block rule and the declaration reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/toolbox.h"

namespace {

// The block starts on line 2, after a line that is not part of it.
struct LAYOUT {
  // Its TAG also supplies the text of the expected hints, so a row never spells the tag out a
  // second time.
  const BLOCKKIND* KIND;
  std::vector<std::string> LINES;  // from the tag line on
  std::vector<std::string> STORED;
  std::vector<int> HINTS;  // the lines of the hints, in order
  int LAST;                // the block's last line
};

// Each row fixes where a tag or brace line counts as text. "unit {U" has more than the tag on its
// line, so the empty rest is stored and hinted, while "var {V" passes the after-tag test and
// stores nothing. Likewise "} x" closes a history block silently, but "} {end}" fails the
// whole-line test of a constant block and stores an empty line with a hint. The tag is matched in
// either case and anywhere in the line, which is why "{Size of the buffer}" yields "ize of the
// buffer".
const LAYOUT LAYOUTS[] = {
    // whole-line opening test, before-brace closing test
    {&HISTORYBLOCK, {"{U", "- first release", "- second release", "}"},
     {"- first release", "- second release"}, {}, 5},
    {&HISTORYBLOCK, {"{u", "lower-case tag", "}"}, {"lower-case tag"}, {}, 4},
    {&HISTORYBLOCK, {"{U first release}"}, {"first release"}, {2}, 2},
    {&HISTORYBLOCK, {"{U  a } rest"}, {"a "}, {2}, 2},
    {&HISTORYBLOCK, {"{U first release", "- fixes", "}"}, {"first release", "- fixes"}, {2}, 4},
    {&HISTORYBLOCK, {"unit {U", "x", "}"}, {"", "x"}, {2}, 4},
    {&HISTORYBLOCK, {"{U", "\t x", "}"}, {"x"}, {}, 4},
    {&HISTORYBLOCK, {"{U", "a", "end of text }"}, {"a", "end of text "}, {4}, 4},
    {&HISTORYBLOCK, {"{U", "a", "} x"}, {"a"}, {}, 4},
    {&HISTORYBLOCK, {"x} {U y", "z", "}"}, {}, {}, 2},
    {&HISTORYBLOCK, {"{U", "}"}, {}, {}, 3},
    // whole-line opening test, whole-line closing test
    {&CONSTBLOCK, {"{S", "largest number of entries", "}"}, {"largest number of entries"}, {}, 4},
    {&CONSTBLOCK, {"{S largest number", "}"}, {"largest number"}, {2}, 3},
    {&CONSTBLOCK, {"const {S", "x", "}"}, {"", "x"}, {2}, 4},
    {&CONSTBLOCK, {"X = 5; {Size of the buffer}"}, {"ize of the buffer"}, {2}, 2},
    {&CONSTBLOCK, {"{S", "a", "}   "}, {"a"}, {}, 4},
    {&CONSTBLOCK, {"{S", "a", "} {end}"}, {"a", ""}, {4}, 4},
    {&CONSTBLOCK, {"{S", "a", "end of text }"}, {"a", "end of text "}, {4}, 4},
    {&CONSTBLOCK, {"{S tag", "a", "b }"}, {"tag", "a", "b "}, {2, 4}, 4},
    // after-tag opening test, before-brace closing test
    {&VARBLOCK, {"{V counter of runs}"}, {"counter of runs"}, {2}, 2},
    {&VARBLOCK, {"{V counter", "of runs", "}"}, {"counter", "of runs"}, {2}, 4},
    {&VARBLOCK, {"var {V", "number of runs", "}"}, {"number of runs"}, {}, 4},
    {&VARBLOCK, {"{V", "a", "} x"}, {"a"}, {}, 4},
    {&TYPEBLOCK, {"{T a colour", "with alpha }"}, {"a colour", "with alpha "}, {2, 3}, 3},
};

// Joins the hints in line order into one text, because the test compares the whole console output
// at once. A row without hints gives an empty text and so demands that nothing is printed.
std::string HINTSOF(const LAYOUT& C) {
  std::string OUT;
  for (int LINE : C.HINTS) OUT += HINTOUT(std::string(C.KIND->TAG), LINE);
  return OUT;
}

}  // namespace

TEST(READBLOCK, LayoutsGiveTheirLinesAndHints) {
  for (const LAYOUT& C : LAYOUTS) {
    DOCUMENTATIONPROBE P;
    std::vector<std::string> SOURCE{"unit A;"};
    SOURCE.insert(SOURCE.end(), C.LINES.begin(), C.LINES.end());
    // A line after the block shows that reading stops at the brace: running on would change both
    // the returned line and the stored text.
    SOURCE.push_back("X = 1;");
    P.LOAD(SOURCE);
    DESC TARGET{};
    EXPECT_EQ(C.LAST, P.READBLOCK(P.D, 2, *C.KIND, TARGET)) << C.LINES[0];
    EXPECT_EQ(C.STORED, LINESOF(TARGET.LINE, TARGET.LINES)) << C.LINES[0];
    EXPECT_EQ(HINTSOF(C), P.PLATFORM.OUT) << C.LINES[0];
    // TARGET is a local outside P.D, so the test disposes of its lines itself. They are numbered
    // from 1 to LINES.
    for (int I = 1; I <= TARGET.LINES; ++I) DISPOSESTRING(TARGET.LINE[I]);
  }
}

// The limit counts stored lines, not source lines, so the tag and brace lines are free when they
// hold no text of their own.
TEST(READBLOCK, HundredLinesFitTheHundredAndFirstIsFatalAtItsLine) {
  for (const BLOCKKIND* KIND : {&HISTORYBLOCK, &CONSTBLOCK, &VARBLOCK}) {
    std::vector<std::string> SOURCE{std::string(KIND->TAG)};
    for (int I = 1; I <= 100; ++I) SOURCE.push_back("line " + std::to_string(I));
    SOURCE.push_back("}");
    DOCUMENTATIONPROBE P;
    P.LOAD(SOURCE);
    DESC TARGET{};
    EXPECT_EQ(102, P.READBLOCK(P.D, 1, *KIND, TARGET)) << KIND->TAG;
    EXPECT_EQ(100, TARGET.LINES) << KIND->TAG;
    EXPECT_EQ("line 100", TEXTOF(TARGET.LINE[100])) << KIND->TAG;
    for (int I = 1; I <= TARGET.LINES; ++I) DISPOSESTRING(TARGET.LINE[I]);
  }

  // The 101st line can be a middle line, a middle line after a failed opening test, or the
  // text before the closing brace.
  static const struct { const char* TAG; const char* LASTLINE; int AT; std::string HINTS; }
      CASES[] = {
          {"{V", "line 101", 102, ""},
          {"{V first", "}", 101, HINTOUT("{V", 1)},
          {"{V", "end }", 102, HINTOUT("{V", 102)},
      };
  for (const auto& C : CASES) {
    std::vector<std::string> SOURCE{C.TAG};
    for (int I = 1; I <= 100; ++I) SOURCE.push_back("line " + std::to_string(I));
    SOURCE.push_back(C.LASTLINE);
    // This brace closes the block in the rows whose last line does not, so the limit is the only
    // error they can meet.
    SOURCE.push_back("}");
    DOCUMENTATIONPROBE P;
    P.LOAD(SOURCE);
    EXPECT_TRUE(ENDSFATAL(P, P.GETGLOBALVARS, "too many comment lines, max. 100", C.AT,
                          C.HINTS.empty() ? 0 : 1, C.HINTS))
        << C.TAG << " " << C.LASTLINE;
  }
}

TEST(READBLOCK, UnclosedBlockIsFatalPastTheLastLine) {
  // A tag on the last line, and a block whose lines stay within the limit: "missing "}"".
  for (const std::vector<std::string>& SOURCE :
       {std::vector<std::string>{"unit A;", "{S"}, {"{S", "a", "b"}}) {
    DOCUMENTATIONPROBE P;
    P.LOAD(SOURCE);
    // The error is reported one line after the end of the text: 3 for the two-line source and 4
    // for the three-line one.
    const int PAST = static_cast<int>(SOURCE.size()) + 1;
    EXPECT_TRUE(ENDSFATAL(P, P.GETGLOBALCONSTS, "missing \"}\"", PAST)) << SOURCE.size();
  }

  // More open lines than the limit: the limit is met first.
  std::vector<std::string> SOURCE{"{U"};
  for (int I = 1; I <= 120; ++I) SOURCE.push_back("line " + std::to_string(I));
  DOCUMENTATIONPROBE P;
  P.LOAD(SOURCE);
  EXPECT_TRUE(ENDSFATAL(P, P.GETUNITHISTORY, "too many comment lines, max. 100", 102));
}

// Constants and variables: the table fills exactly, and one more block is fatal at its tag line.
TEST(GETDECLARATIONS, TableFillsExactlyAndOneMoreIsFatalAtItsTagLine) {
  const struct {
    ANSWER<EXTRACTION> (*OPERATION)(DOCUMENTATION&);
    std::vector<std::string> HEAD;    // the lines before the first block
    const char* TAG;
    std::string (*DECLARATION)(int);  // the declaration of the I-th block
    int CAPACITY;
    // Pointers to members and small functions let one loop check both tables, though their
    // counters and arrays have different names.
    std::uint16_t DOC_RECORD::*COUNT;
    // The functions below use the literal indexes 30 and 10, which must stay equal to CAPACITY.
    // Entries count from 1, so that index is the last one filled.
    const DESC& (*LAST)(const DOC_RECORD&);  // the entry CAPACITY
    const char* EXPRESSION;                  // and its expression
    const char* TEXT;
    int TAGLINE;  // of block CAPACITY + 1
  } CASES[] = {
      {DOCUMENTATIONPROBE::GETGLOBALCONSTS, {}, "{S",
       +[](int I) { return "C" + std::to_string(I) + " = " + std::to_string(I) + ";"; }, 30,
       &DOC_RECORD::GLOBALCONSTS,
       +[](const DOC_RECORD& D) -> const DESC& { return D.GLOBALCONST[30]; }, "C30 = 30",
       "too many gloabl constants, max. 30", 121},
      {DOCUMENTATIONPROBE::GETGLOBALVARS, {"var"}, "{V",
       +[](int I) { return "V" + std::to_string(I) + " : word;"; }, 10, &DOC_RECORD::GLOBALVARS,
       +[](const DOC_RECORD& D) -> const DESC& { return D.GLOBALVAR[10]; }, "V10 : word",
       "too many global vars, max. 10", 42},
  };
  for (const auto& C : CASES) {
    std::vector<std::string> SOURCE = C.HEAD;
    for (int I = 1; I <= C.CAPACITY; ++I)
      SOURCE.insert(SOURCE.end(), {C.TAG, "entry " + std::to_string(I), "}", C.DECLARATION(I)});
    {
      // The full table gets a probe of its own, so the overflow run below starts with an empty
      // document and empty output.
      DOCUMENTATIONPROBE P;
      P.LOAD(SOURCE);
      EXPECT_EQ(-1, P.CALL(C.OPERATION)) << C.TAG;
      EXPECT_EQ(C.CAPACITY, P.D.DOC.*C.COUNT) << C.TAG;
      EXPECT_EQ(C.EXPRESSION, STDSTR(C.LAST(P.D.DOC).EXPRESSION)) << C.TAG;
      EXPECT_EQ("", P.PLATFORM.OUT) << C.TAG;
    }
    SOURCE.insert(SOURCE.end(), {C.TAG, "one more", "}", C.DECLARATION(C.CAPACITY + 1)});
    DOCUMENTATIONPROBE P;
    P.LOAD(SOURCE);
    EXPECT_TRUE(ENDSFATAL(P, C.OPERATION, C.TEXT, C.TAGLINE)) << C.TAG;
  }
}

// Lines are joined without their leading blanks and with nothing between them, so "A =" and "  5;"
// become "A =5". The first semicolon ends the text even inside a parameter list, and a word such
// as "implementation" does not stop the search.
TEST(TAKEEXPRESSION, DeclarationUpToItsFirstSemicolon) {
  static const struct { std::vector<std::string> LINES; const char* EXPRESSION; int END; }
      CASES[] = {
          {{"LIMIT = 10;"}, "LIMIT = 10", 2},
          {{"A =", "  5;"}, "A =5", 3},
          {{"MODE : byte =", "3; B = 4;"}, "MODE : byte =3", 3},
          {{"P = procedure(a: integer; b: byte);"}, "P = procedure(a: integer", 2},
          {{"implementation", "X;"}, "implementationX", 3},
      };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    std::vector<std::string> SOURCE{"}"};
    SOURCE.insert(SOURCE.end(), C.LINES.begin(), C.LINES.end());
    P.LOAD(SOURCE);
    STOREDSTRING E{};
    // The old text shows that the result replaces what E held instead of being added to it.
    P.SETTEXT(P.D, E, STR("old"));
    EXPECT_EQ(C.END, P.TAKEEXPRESSION(P.D, 2, E)) << C.LINES[0];
    EXPECT_EQ(C.EXPRESSION, STDSTR(E)) << C.LINES[0];
  }
}

TEST(TAKEEXPRESSION, JoinedPiecesAreCutAt255) {
  DOCUMENTATIONPROBE P;
  P.LOAD({std::string(200, 'a'), std::string(100, 'b') + ";"});
  STOREDSTRING E{};
  EXPECT_EQ(2, P.TAKEEXPRESSION(P.D, 1, E));
  EXPECT_EQ(std::string(200, 'a') + std::string(55, 'b'), STDSTR(E));
}

TEST(TAKEEXPRESSION, NoSemicolonIsFatalPastTheLastLine) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"{S", "a", "}", "LIMIT = 10", "{S x}"});
  EXPECT_TRUE(ENDSFATAL(P, P.GETGLOBALCONSTS, "missing \";\"", 6));
}
