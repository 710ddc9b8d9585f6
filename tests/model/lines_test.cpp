// The line table: a line read into it is the line that DELETEZEROS, TAGSOF and ENDOFINTERFACE
// make of it; lines are read through const views, and the one change made in place.

#include "model/lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "model/useful.h"

namespace {

// Reads RAW into a table and says where the table's line differs from the steps it stands for.
testing::AssertionResult READSALIKE(const std::string& RAW) {
  static const auto T = std::make_unique<SOURCELINES>();
  T->CLEAR();
  T->ADDRAW(RAW.data(), static_cast<int>(RAW.size()));
  STRING S = STR(RAW);
  DELETEZEROS(S);
  if (VIEW((*T)[1]) != VIEW(S))
    return testing::AssertionFailure() << "text \"" << VIEW((*T)[1]) << "\" for \"" << RAW << "\"";
  if (T->TAGS[0] != TAGSOF(S)) return testing::AssertionFailure() << "tags of \"" << RAW << "\"";
  if (T->ENDS[0] != (UPOS("IMPLEMENTATION", S) > 0))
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
      "",          " ",         "\t",          "  \t\t x",       "\t  x",          " \t x",
      "a\t\tb",    "a   ",      "x  {s  y",    "{ S",            "{\tS",           "{{s",
      "{",         "a{",        "{S}",         "IMPLEMENTATION", "implementation", "ImPlEmEnTaTiOn;",
      "Implemen tation", "  xIMPLEMENTATIONx", "{M does\tit}", "@{[{`{a{z{A{Z",   "\xe9\t\xe9  {\xc9",
      "1234567{", "1234567i", "123456{m", "iiiiiiiimplementation", "12345678{T", "\xc9MPLEMENTATION",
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
  for (int AT = 0; AT <= 241; ++AT)
    EXPECT_TRUE(READSALIKE(std::string(static_cast<std::size_t>(AT), 'x') + "implementation")) << AT;
}

TEST(NORMALISE, ShortensInPlaceAndKeepsTagsAndEnd) {
  auto T = std::make_unique<SOURCELINES>();
  T->CLEAR();
  T->ADD(STR(" {T  x"));  // a line added as it stands, as normalising it again would change it
  T->ADD(STR("next"));
  const std::uint32_t TAGS = T->TAGS[0];
  T->NORMALISE(1);
  EXPECT_EQ("{T x", VIEW((*T)[1]));
  EXPECT_EQ("next", VIEW((*T)[2]));
  EXPECT_EQ(TAGS, T->TAGS[0]);
  EXPECT_TRUE(T->TAGGED(1, "{T"));
  EXPECT_FALSE(T->TAGGED(3, "{T"));
  EXPECT_EQ("", VIEW(T->LINEAT(3)));
}
