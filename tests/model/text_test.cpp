// The string operations and helpers that every extractor is written in.

#include "model/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "model/records.h"
#include "model/useful.h"
#include "tests/toolbox.h"

TEST(STRING, AssignmentsAndJoinsKeep255) {
  const std::string LONG(300, 'x');
  EXPECT_EQ(255, STR(LONG).LEN);
  // The join would have 300 characters; the left side stays whole and the right side loses its
  // last 45.
  EXPECT_EQ(255, (STR(std::string(200, 'a')) + std::string(100, 'b')).LEN);
  STRING S = STR(std::string(250, 'a'));
  // Only five places are free after 250 characters, so "gh" is dropped.
  APPEND(S, "bcdefgh");
  EXPECT_EQ(std::string(250, 'a') + "bcdef", STDSTR(S));
}

// Positions count from 1, which leaves 0 free to mean not found. An empty text is found nowhere,
// unlike with std::string::find.
TEST(POS, FirstOccurrenceOrZero) {
  const STRING S = STR("ab;cd;");
  EXPECT_EQ(3, POS(';', S));
  EXPECT_EQ(4, POS("cd", S));
  EXPECT_EQ(0, POS("x", S));
  EXPECT_EQ(0, POS("", S));
  EXPECT_EQ(0, POS(';', STR("")));
}

// An index below 1 is moved to 1 and the count stays whole, so (-5, 2) still gives "ab". A count
// that runs past the end takes what is there, and one of 0 or less takes nothing.
TEST(COPY, IndexAndCountRules) {
  static const struct { int INDEX, COUNT; const char* OUT; } CASES[] = {
      {1, 3, "abc"}, {0, 2, "ab"},  {-5, 2, "ab"}, {2, -1, ""}, {4, 10, "de"},
      {5, 1, "e"},   {6, 1, ""},    {99, 1, ""},   {3, 0, ""},
  };
  for (const auto& C : CASES) {
    EXPECT_EQ(C.OUT, STDSTR(COPY(STR("abcde"), C.INDEX, C.COUNT))) << C.INDEX << "," << C.COUNT;
    EXPECT_EQ(C.OUT, COPYVIEW("abcde", C.INDEX, C.COUNT)) << C.INDEX << "," << C.COUNT;
  }
}

// Unlike COPY, places before the first character use up the count: (-1, 3) covers places -1, 0 and
// 1 and removes only "a", while (0, 1) removes nothing.
TEST(DELETE, IndexAndCountRules) {
  static const struct { int INDEX, COUNT; const char* OUT; } CASES[] = {
      {1, 2, "cde"}, {0, 1, "abcde"}, {0, 2, "bcde"}, {-1, 3, "bcde"}, {4, 9, "abc"},
      {6, 1, "abcde"}, {2, 0, "abcde"}, {2, -3, "abcde"}, {5, 1, "abcd"},
  };
  for (const auto& C : CASES) {
    STRING S = STR("abcde");
    DELETE(S, C.INDEX, C.COUNT);
    EXPECT_EQ(C.OUT, STDSTR(S)) << C.INDEX << "," << C.COUNT;
  }
}

// An index below 1 inserts at the front and one past the end appends.
TEST(INSERT, IndexRulesAndCut) {
  static const struct { int INDEX; const char* OUT; } CASES[] = {
      {1, "XYabc"}, {0, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {9, "abcXY"},
  };
  for (const auto& C : CASES) {
    STRING S = STR("abc");
    INSERT(STR("XY"), S, C.INDEX);
    EXPECT_EQ(C.OUT, STDSTR(S)) << C.INDEX;
  }
  // The string is already full at 255. Inserting before "z" leaves room for one character, so "X"
  // stays while "Y" and "z" fall off the end.
  STRING S = STR(std::string(254, 'a') + "z");
  INSERT(STR("XY"), S, 255);
  EXPECT_EQ(std::string(254, 'a') + "X", STDSTR(S));
}

// Leading blanks go first and leading tabs next, each once; after that, tabs become blanks and
// runs shrink to one. Blanks behind a leading tab therefore leave one blank: "\t  x" gives " x"
// where "  x" gives "x".
TEST(DELETEZEROS, LeadingWhiteAndRuns) {
  static const struct { const char* IN; const char* OUT; } CASES[] = {
      {"  x", "x"},      {"\t\tx", "x"},     {"\t  x", " x"},  {" \t x", " x"},
      {"a\t\tb", "a b"}, {"a   ", "a "},     {"", ""},         {"\t \tx", " x"},
      {"  \t\ta  b\t", "a b "}, {" ", ""}, {"\t", ""},
  };
  for (const auto& C : CASES) {
    STRING S = STR(C.IN);
    DELETEZEROS(S);
    EXPECT_EQ(C.OUT, STDSTR(S)) << "input \"" << C.IN << "\"";
  }
}

TEST(DELALLZEROS, RemovesEveryBlankAndTab) {
  STRING S = STR("{O  TShape\t");
  DELALLZEROS(S);
  EXPECT_EQ("{OTShape", STDSTR(S));
}

// The word is matched as part of the line, so a comment that mentions it or a longer word such as
// "implementations" ends the interface too.
TEST(ENDOFINTERFACE, AnyCaseAnywhere) {
  static const struct { const char* LINE; bool END; } CASES[] = {
      {"implementation", true}, {"IMPLEMENTATION", true}, {"{ see ImPlEmEnTaTiOn }", true},
      {"implementations", true}, {"implement", false}, {"", false},
  };
  for (const auto& C : CASES)
    EXPECT_EQ(C.END, DOCUMENTATIONPROBE::ENDOFINTERFACE(STR(C.LINE))) << C.LINE;
}

TEST(USTRING, OnlyAsciiLettersChange) {
  EXPECT_EQ("ABC 123 ;-\xE9\xFC" "Z", STDSTR(USTRING(STR("abC 123 ;-\xE9\xFCz"))));
}

// The width given to PADDEDCSTR is a minimum: 65536 keeps its five digits at width 4, and a minus
// sign takes one of the places.
TEST(CSTR, DecimalText) {
  EXPECT_EQ("0", STDSTR(CSTR(0)));
  EXPECT_EQ("30", STDSTR(CSTR(30)));
  EXPECT_EQ("-2560", STDSTR(CSTR(-2560)));
  EXPECT_EQ("   7", STDSTR(PADDEDCSTR(7, 4)));
  EXPECT_EQ("65536", STDSTR(PADDEDCSTR(65536, 4)));
  EXPECT_EQ("  -1", STDSTR(PADDEDCSTR(-1, 4)));
}

// The four steps written out as they read, for comparing on every position of a long line.
std::string DELETEZEROSBYSTEPS(std::string S) {
  while (!S.empty() && S[0] == ' ') S.erase(0, 1);
  while (!S.empty() && S[0] == '\t') S.erase(0, 1);
  for (std::size_t AT; (AT = S.find('\t')) != std::string::npos;) S[AT] = ' ';
  // One blank is erased at a time and the search starts over, so a run of any length ends as a
  // single blank.
  for (std::size_t AT; (AT = S.find("  ")) != std::string::npos;) S.erase(AT, 1);
  return S;
}

TEST(DELETEZEROS, TabsAndBlankPairsAtEveryPosition) {
  const std::string BASE = "  procedure Draw(X: integer; Y: integer);";
  // The text starts with two blanks, so the first insertions mix with the leading white space, and
  // later ones land beside single blanks or inside words.
  for (std::size_t AT = 0; AT <= BASE.size(); ++AT) {
    for (const char* PUT : {" ", "\t", "  ", " \t", "\t\t"}) {
      const std::string IN = BASE.substr(0, AT) + PUT + BASE.substr(AT);
      STRING S = STR(IN);
      DELETEZEROS(S);
      EXPECT_EQ(DELETEZEROSBYSTEPS(IN), STDSTR(S)) << "input \"" << IN << "\"";
      // NORMALISED must give the same text as DELETEZEROS does in place.
      STRING SPARE;
      EXPECT_EQ(DELETEZEROSBYSTEPS(IN), NORMALISED(IN, SPARE)) << "view of \"" << IN << "\"";
    }
  }
}

// A text is tidy when it holds no tab and no two blanks in a row, wherever they stand: at the
// start, in the middle or at the end of a stretch of 16 or 8 bytes, or across two.
TEST(ISTIDY, NoTabAndNoPairOfBlanksAnywhere) {
  // Lengths up to 72 take in several whole stretches of 16 and 8 and every remainder after them.
  for (std::size_t LEN = 1; LEN <= 72; ++LEN)
    for (std::size_t AT = 0; AT < LEN; ++AT)
      for (const char PUT : {' ', '\t'}) {
        std::string S;
        // Each third character is a blank, so the text is tidy before the change. A blank put at
        // index 3 pairs with the one at 2, while one put at 2 or 0 makes no pair.
        for (std::size_t K = 0; K < LEN; ++K) S += K % 3 == 2 ? ' ' : 'x';
        S[AT] = PUT;
        const bool TIDY = S.find('\t') == std::string::npos && S.find("  ") == std::string::npos;
        EXPECT_EQ(TIDY, ISTIDY(S)) << "\"" << S << "\"";
      }
}

// The text sought must be in capitals; only the line's letters are folded. Matches inside words
// count, so "END;" is found in "TLegend;", and \xC1 and \xE1 do not pass for A.
TEST(UPOS, FindsTheUpperCaseTextAnywhere) {
  static const struct { const char* TEXT; const char* S; int AT; } CASES[] = {
      {"IMPLEMENTATION", "implementation", 1},
      {"IMPLEMENTATION", "  {see the ImPlEmEnTaTiOn part}", 12},
      {"IMPLEMENTATION", "implement it", 0},
      {"IMPLEMENTATION", "iiiiiiiiiiiiiiiiiiiIMPLEMENTATION", 20},
      {"END;", "  Key: TLegend;", 12},
      {"END;", "end", 0},
      {"{T", "x {t y", 3},
      {"{T", "{ T", 0},
      {"RECORD", "TRecordList = array", 2},
      {"A", "\xC1\xE1 a", 4},
  };
  for (const auto& C : CASES) EXPECT_EQ(C.AT, UPOS(C.TEXT, STR(C.S))) << C.TEXT << " in " << C.S;
}

// Bit 0 stands for A and bit 25 for Z, so S is bit 18. A brace in last place has no letter after
// it and sets nothing.
TEST(TAGSOF, BraceAndLetterBeforeTheLastCharacter) {
  const std::string LONG = "{M" + std::string(250, 'x') + "{z{";  // 255 characters
  const struct { std::string TEXT; std::uint32_t TAGS; } CASES[] = {
      {"", 0},
      {"{", 0},
      {"{s", 1u << 18},                  // S
      {"x{S", 1u << 18},                 // S
      {"{S{t", 1u << 18 | 1u << 19},     // S, T
      {"ab{", 0},
      {"{{a", 1u << 0},                  // A
      {"{ a{1{@{[{`", 0},                // a blank, a digit and the neighbours of the letters
      {LONG, 1u << 12 | 1u << 25},       // M, Z
  };
  for (const auto& C : CASES) {
    STRING S = STR(C.TEXT);
    ASSERT_EQ(C.TEXT.size(), S.LEN);
    EXPECT_EQ(C.TAGS, TAGSOF(S)) << "line \"" << C.TEXT << "\"";
    // A letter and a tag just past the end of the line count nothing.
    if (S.LEN + 3 > MAXSTRING) continue;
    // The bytes go in behind the text without changing LEN. A scan that read too far would set bit
    // 16 for Q, most easily after a line that ends in a brace.
    std::memcpy(S.CH + S.LEN, "q{q", 3);
    EXPECT_EQ(C.TAGS, TAGSOF(S)) << "line \"" << C.TEXT << "\" before \"q{q\"";
  }
}
