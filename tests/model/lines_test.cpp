// The line table: a line read into it is the line that DELETEZEROS, TAGSOF and ENDOFINTERFACE
// make of it; the tags and the end-of-interface test taken once per line; the one change made to
// a line in place.

#include "model/lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/text.h"
#include "model/useful.h"

namespace {

// A tag of the letter X: "{X".
std::string TAGOF(char X) { return std::string("{") + X; }

// A table of LINES, each added as it stands; a table is too large for the stack.
std::unique_ptr<SOURCELINES> TABLEOF(const std::vector<std::string>& LINES) {
  auto T = std::make_unique<SOURCELINES>();
  T->CLEAR();
  for (const std::string& S : LINES) T->ADD(STR(S));
  return T;
}

// Reads RAW into a table and says where the table's line differs from the steps it stands for.
testing::AssertionResult READSALIKE(const std::string& RAW) {
  static const auto T = std::make_unique<SOURCELINES>();
  T->CLEAR();
  T->ADDRAW(RAW.data(), static_cast<int>(RAW.size()));
  STRING S = STR(RAW);
  DELETEZEROS(S);
  if (VIEW((*T)[1]) != VIEW(S))
    return testing::AssertionFailure() << "text \"" << VIEW((*T)[1]) << "\" for \"" << RAW << "\"";
  if ((T->TAGS[0] & ~SOURCELINES::ENDBIT) != TAGSOF(S))
    return testing::AssertionFailure() << "tags of \"" << RAW << "\"";
  if (T->ENDSAT(1) != (UPOS("IMPLEMENTATION", S) > 0))
    return testing::AssertionFailure() << "end of interface of \"" << RAW << "\"";
  // Any part of a normalised line is normalised again by dropping a leading blank.
  for (int FROM = 1; FROM <= S.LEN; ++FROM)
    for (int COUNT : {1, 2, 7, MAXSTRING}) {
      const STRING PART = COPY(S, FROM, COUNT);
      if (VIEW(RENORMALISED(PART)) != VIEW(NORMALISED(PART)))
        return testing::AssertionFailure() << "part \"" << VIEW(PART) << "\" of \"" << RAW << "\"";
    }
  return testing::AssertionSuccess();
}

}  // namespace

TEST(ADDRAW, AgreesWithTheStepsItStandsForAndItsPartsRenormalise) {
  static const char* const CASES[] = {
      "",         " ",        "\t",        "  \t\t x",   "\t  x",     " \t x",
      "a\t\tb",   "a   ",     "x  {s  y",  "{ S",        "{\tS",      "{{s",
      "{",        "a{",       "{S}",       "IMPLEMENTATION",         "implementation",
      "ImPlEmEnTaTiOn;",      "Implemen tation",        "  xIMPLEMENTATIONx",
      "{M does\tit}",         "@{[{`{a{z{A{Z",          "\xe9\t\xe9  {\xc9",
      "1234567{", "1234567i", "123456{m",  "iiiiiiiimplementation",  "12345678{T",
      "\xc9MPLEMENTATION",
  };
  for (const char* C : CASES) EXPECT_TRUE(READSALIKE(C));
  // Lines of up to 255 characters made of the bytes that matter most.
  static const char ALPHABET[] = "  \t\t{{sSmMtTiIpPlLeEnNaAoO;x\xcd\xe9";
  std::mt19937 RANDOM(20261222);
  for (int N = 0; N < 3000; ++N) {
    std::string RAW(RANDOM() % 256, ' ');
    for (char& C : RAW) C = ALPHABET[RANDOM() % (sizeof ALPHABET - 1)];
    ASSERT_TRUE(READSALIKE(RAW));
  }
  for (std::size_t AT = 0; AT <= 241; ++AT)
    EXPECT_TRUE(READSALIKE(std::string(AT, 'x') + "implementation")) << AT;
}

// The bits taken on adding a line, and the place of a tag in it, answer what a search of the line
// in capitals answers, for every letter, the ten tags of the extractors among them.
TEST(TAGGED, AnswersAsTheSearchOfTheLineInCapitals) {
  const std::vector<std::string> LINES = {
      "",
      "{",
      "x{",
      "{s",
      "{S",
      "x {V}",
      "{S largest number}",
      "var {v",
      "{U{t{O",
      "{{i",
      "{ F",
      "{\tC",
      "\t\t{D  destructor",
      "  {m}",
      "procedure Run; { no tag here }",
      "a{Mb{c",
      "TPoint = record",
      "{Only for colour screens}",
      "{Copyright 2001}",
      "{$I defs.inc}",
      "{\xC9\xCD{\xE6",
      "{@{[{`{{{4",
      "x{T a{t",
      std::string(253, 'x') + "{f",
      std::string(254, 'x') + "{",
  };
  const auto T = TABLEOF(LINES);
  ASSERT_EQ(LINES.size(), T->COUNT);
  for (int I = 1; I <= T->COUNT; ++I) {
    const STRING& S = (*T)[I];
    ASSERT_EQ(LINES[I - 1], STDSTR(S)) << "line " << I;
    const std::uint32_t TAGS = TAGSOF(S);
    for (char X = 'A'; X <= 'Z'; ++X) {
      const std::string TAG = TAGOF(X);
      const bool FOUND = UPOS(TAG, S) > 0;
      EXPECT_EQ(UPOS(TAG, S), TAGPOS(TAG, S)) << TAG << " in \"" << LINES[I - 1] << "\"";
      EXPECT_EQ(FOUND, T->TAGGED(I, TAG.c_str())) << TAG << " in \"" << LINES[I - 1] << "\"";
      EXPECT_EQ(FOUND, (TAGS >> (X - 'A') & 1u) != 0) << TAG << " in \"" << LINES[I - 1] << "\"";
    }
  }
  for (const int PAST : {0, T->COUNT + 1}) EXPECT_FALSE(T->TAGGED(PAST, "{S")) << "line " << PAST;
}

// The scan for marked lines stops where a look at each line's marks would, over tables of a few
// hundred lines, with and without a line that ends the interface.
TEST(NEXTMARKED, StopsAtTheLineThatALookAtEachWouldFind) {
  std::mt19937 RANDOM(5);
  static const char* const PIECES[] = {"x", "{S", "{m", "}", "{U", "implementation", " "};
  for (int N = 0; N < 40; ++N) {
    std::vector<std::string> LINES(static_cast<std::size_t>(RANDOM() % 400));
    for (std::string& LINE : LINES)
      for (int K = static_cast<int>(RANDOM() % 3); K > 0; --K)
        if (RANDOM() % (N % 2 == 0 ? 6 : 40) == 0) LINE += PIECES[RANDOM() % 7];
    const auto T = TABLEOF(LINES);
    const int COUNT = T->COUNT;
    static const std::uint32_t SEARCHES[] = {~0u, 1u << ('S' - 'A'),
                                             1u << ('M' - 'A') | SOURCELINES::ENDBIT};
    for (const std::uint32_t MARKS : SEARCHES)
      for (int I = 1; I <= COUNT + 2; ++I)
        for (const int LAST : {I - 1, I, I + 70, COUNT, COUNT + 1}) {
          int WANT = I;
          while (WANT <= LAST && WANT <= COUNT &&
                 (T->TAGS[WANT - 1] & MARKS) == 0)
            ++WANT;
          if (WANT > LAST || WANT > COUNT) WANT = LAST + 1;
          ASSERT_EQ(WANT, T->NEXTMARKED(I, LAST, MARKS)) << I << " to " << LAST << ", table " << N;
        }
  }
}

// NORMALISE gives the text that DELETEZEROS gives, keeps the bits taken on adding and leaves
// the next line alone.
TEST(NORMALISE, ClosesUpTheLineAndKeepsItsTagsAndEnd) {
  static const struct { const char* IN; const char* OUT; const char* TAGS; bool ENDS; } CASES[] = {
      {"  {S  largest\tnumber", "{S largest number", "S", false},
      {"\t\t{t a point }  ", "{t a point } ", "T", false},
      {"\t implementation\t", " implementation ", "", true},
      {"x {  \t{V", "x { {V", "V", false},
      {"   \t\t  {U", " {U", "U", false},
      {"end. { IMPLEMENTATION\t\tnotes }", "end. { IMPLEMENTATION notes }", "", true},
      {" \t ", " ", "", false},
      {"{M", "{M", "M", false},
      {"", "", "", false},
  };
  std::vector<std::string> LINES;
  for (const auto& C : CASES) LINES.push_back(C.IN);
  const auto T = TABLEOF(LINES);
  const int N = static_cast<int>(LINES.size());
  for (int I = 1; I <= N; ++I) {
    const auto& C = CASES[I - 1];
    T->NORMALISE(I);
    EXPECT_EQ(C.OUT, STDSTR((*T)[I])) << "input \"" << C.IN << "\"";
    if (I < N) {
      EXPECT_EQ(LINES[I], STDSTR((*T)[I + 1])) << "after \"" << C.IN << "\"";
    }
    EXPECT_EQ(C.ENDS, T->ENDSAT(I)) << "input \"" << C.IN << "\"";
    for (char X = 'A'; X <= 'Z'; ++X) {
      const bool WANT = std::string(C.TAGS).find(X) != std::string::npos;
      EXPECT_EQ(WANT, T->TAGGED(I, TAGOF(X).c_str())) << TAGOF(X) << " in \"" << C.IN << "\"";
    }
  }
  EXPECT_EQ(N, T->COUNT);
}

