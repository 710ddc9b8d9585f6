// Reading the settings' colours, their contrast, and the colours the project pages take.

#include "site/pages/contrast.h"

#include <gtest/gtest.h>

#include <string>

// Checks the path from a colour setting's text to the colours of a page. READCOLOUR parses the
// text into an RGB and HEXOF writes it back as upper-case "#RRGGBB", which lets the tables hold
// plain strings. CONTRAST is checked on pairs read that way, then TEXTON, which picks a text
// colour for one background, and last PALETTEOF, which must give readable pairs for a whole page.
TEST(READCOLOUR, HexFormsAndNamesAndNothingElse) {
  static const struct {
    const char* IN;
    bool READ;
    const char* HEX;
  } CASES[] = {
      {"#1F3A5F", true, "#1F3A5F"}, {"#1f3a5f", true, "#1F3A5F"}, {"#abc", true, "#AABBCC"},
      {"#FFF", true, "#FFFFFF"},    {" #000000 ", true, "#000000"}, {"navy", true, "#000080"},
      {"Navy", true, "#000080"},    {"REBECCAPURPLE", true, "#663399"},
      {"aliceblue", true, "#F0F8FF"}, {"yellowgreen", true, "#9ACD32"},
      {"lightgoldenrodyellow", true, "#FAFAD2"},
      {"", false, ""},              {"#", false, ""},           {"#12", false, ""},
      {"#1234", false, ""},         {"#12345", false, ""},      {"#1234567", false, ""},
      {"#GGGGGG", false, ""},       {"1F3A5F", false, ""},      {"navyblue", false, ""},
      {"rgb(0,0,0)", false, ""},    {"transparent", false, ""}, {"#1F3A5F;", false, ""},
  };
  for (const auto& C : CASES) {
    // A refused text must leave the colour as it was, so GOT starts with values that show up as
    // "#010203".
    RGB GOT{1, 2, 3};
    EXPECT_EQ(C.READ, READCOLOUR(C.IN, GOT)) << "\"" << C.IN << "\"";
    EXPECT_EQ(C.READ ? C.HEX : "#010203", HEXOF(GOT)) << "\"" << C.IN << "\"";
  }
}

TEST(CONTRAST, RatiosOfKnownPairs) {
  // Luminances worked out by the formula: white 1, black 0, #777777 0.1845, #767676 0.1811,
  // navy 0.0156, the default link blue #0000EE 0.0617 and the example's bar #1F3A5F 0.0414.
  static const struct {
    const char* A;
    const char* B;
    // The ratio is (lighter + 0.05) / (darker + 0.05): navy against white gives 1.05 / 0.0656,
    // about 16.01.
    double RATIO;
  } CASES[] = {
      {"#FFFFFF", "#000000", 21.0},  {"#000000", "#000000", 1.0},  {"#777777", "#FFFFFF", 4.48},
      {"#767676", "#FFFFFF", 4.54},  {"#000080", "#FFFFFF", 16.01}, {"#0000EE", "#1F3A5F", 1.22},
      {"#1F3A5F", "#FFFFFF", 11.48},
  };
  for (const auto& C : CASES) {
    RGB A{}, B{};
    ASSERT_TRUE(READCOLOUR(C.A, A) && READCOLOUR(C.B, B));
    EXPECT_NEAR(C.RATIO, CONTRAST(A, B), 0.01) << C.A << " on " << C.B;
    // Swapping text and background must not matter, since the lighter colour is always the one
    // divided.
    EXPECT_DOUBLE_EQ(CONTRAST(A, B), CONTRAST(B, A));
  }
}

// A given colour stays if it reaches 4.5:1. Otherwise, as for an empty or unreadable one, the
// better of black and white is taken: on #C0392B white has about 5.4:1 and black 3.9:1.
TEST(TEXTON, TheGivenColourWhereItReadsElseBlackOrWhite) {
  static const struct {
    const char* TEXT;
    const char* BACK;
    const char* GOT;
  } CASES[] = {
      {"#202020", "#FFFFFF", "#202020"},  // 16.3:1
      {"#202020", "#1F3A5F", "#FFFFFF"},  // 1.4:1 on the example's bar: white stands out
      {"#202020", "#DCE6F0", "#202020"},
      {"#777777", "#FFFFFF", "#000000"},  // 4.48:1 falls short
      {"#767676", "#FFFFFF", "#767676"},  // 4.54:1 is enough
      {"", "#1F3A5F", "#FFFFFF"},         {"", "#DCE6F0", "#000000"},
      {"bogus", "#FFFFFF", "#000000"},    {"white", "#C0392B", "#FFFFFF"},
      {"", "#C0392B", "#FFFFFF"},         {"", "#FFFF00", "#000000"},
      {"#808080", "#808080", "#000000"},  // mid grey: black 5.3:1, white 3.9:1
  };
  for (const auto& C : CASES) {
    RGB BACK{};
    ASSERT_TRUE(READCOLOUR(C.BACK, BACK));
    EXPECT_EQ(C.GOT, HEXOF(TEXTON(C.TEXT, BACK))) << "\"" << C.TEXT << "\" on " << C.BACK;
  }
}

TEST(MARKON, TheWantedBackgroundWhereItStandsOutElseABlueElseBlackOrWhite) {
  static const struct {
    const char* WANTED;
    const char* AROUND;
    const char* GOT;
  } CASES[] = {
      {"#C0392B", "#FFFFFF", "#C0392B"},  // 5.4:1
      {"#777777", "#FFFFFF", "#777777"},  // 4.48:1
      {"#949494", "#FFFFFF", "#949494"},  // 3.03:1 is enough
      {"#959595", "#FFFFFF", "#1A4F9C"},  // 2.99:1 falls short: the dark blue, 7.9:1
      {"#FFFFFF", "#FFFFFF", "#1A4F9C"},  // no settings: the page's own white
      {"#000080", "#000000", "#9CC3F5"},  // on black the light blue, 11.5:1
      {"#1A4F9C", "#1A4F9C", "#9CC3F5"},  // 4.4:1 against the dark blue
      {"#808080", "#808080", "#000000"},  // mid grey: the blues 2.0:1 and 2.2:1, black 5.3:1
      {"#777777", "#777777", "#000000"},  // the blues 1.8:1 and 2.5:1, black 4.7:1
  };
  for (const auto& C : CASES) {
    RGB WANTED{}, AROUND{};
    ASSERT_TRUE(READCOLOUR(C.WANTED, WANTED) && READCOLOUR(C.AROUND, AROUND));
    EXPECT_EQ(C.GOT, HEXOF(MARKON(WANTED, AROUND))) << C.WANTED << " on " << C.AROUND;
  }
}

TEST(PALETTEOF, EveryTextReadsOnItsBackgroundWithAnySettings) {
  static const PAGECOLOURS CASES[] = {
      {"#DCE6F0", "#1F3A5F", "#C0392B", "#202020"},  // the example's settings
      {"", "", "", ""},                              // none
      {"navy", "navy", "navy", "navy"},
      {"#808080", "#777", "#767676", "#888888"},
      {"bad", "#12345", "yellow", "#FFFF00"},
  };
  for (const PAGECOLOURS& C : CASES) {
    const PAGEPALETTE P = PALETTEOF(C);
    EXPECT_EQ("#FFFFFF", HEXOF(P.PAGE));
    const std::string WHAT = C.MAINBACK + "/" + C.BARBACK + "/" + C.BARSELECT + "/" + C.DESCFORE;
    EXPECT_GE(CONTRAST(P.PAGETEXT, P.PAGE), 4.5) << WHAT;
    EXPECT_GE(CONTRAST(P.BARTEXT, P.BAR), 4.5) << WHAT;
    EXPECT_GE(CONTRAST(P.SELECTTEXT, P.SELECT), 4.5) << WHAT;
    EXPECT_GE(CONTRAST(P.HEADINGTEXT, P.HEADING), 4.5) << WHAT;
    // The chosen result of the search stands out from the others and its text reads on it.
    EXPECT_GE(CONTRAST(P.CHOSEN, P.PAGE), 3) << WHAT;
    EXPECT_GE(CONTRAST(P.CHOSENTEXT, P.CHOSEN), 4.5) << WHAT;
  }
  // The backgrounds are the settings' where they give one.
  const PAGEPALETTE EXAMPLE = PALETTEOF({"#DCE6F0", "#1F3A5F", "#C0392B", "#202020"});
  EXPECT_EQ("#1F3A5F", HEXOF(EXAMPLE.BAR));
  EXPECT_EQ("#C0392B", HEXOF(EXAMPLE.SELECT));
  EXPECT_EQ("#DCE6F0", HEXOF(EXAMPLE.HEADING));
  EXPECT_EQ("#202020", HEXOF(EXAMPLE.PAGETEXT));
  EXPECT_EQ("#FFFFFF", HEXOF(EXAMPLE.BARTEXT));
  EXPECT_EQ("#C0392B", HEXOF(EXAMPLE.CHOSEN));
  EXPECT_EQ("#FFFFFF", HEXOF(EXAMPLE.CHOSENTEXT));  // #202020 reads at 3.0:1 only
  // With no settings the selected entry is the page's white: the chosen result is dark blue.
  const PAGEPALETTE NONE = PALETTEOF({});
  EXPECT_EQ("#FFFFFF", HEXOF(NONE.SELECT));
  EXPECT_EQ("#1A4F9C", HEXOF(NONE.CHOSEN));
  EXPECT_EQ("#FFFFFF", HEXOF(NONE.CHOSENTEXT));
  // A selected entry too light on the page gives way to the blue; the text stays the settings'.
  const PAGEPALETTE PALE = PALETTEOF({"", "", "#EEEEEE", "#FFFFFF"});
  EXPECT_EQ("#1A4F9C", HEXOF(PALE.CHOSEN));
  EXPECT_EQ("#FFFFFF", HEXOF(PALE.CHOSENTEXT));
}

TEST(DARKPALETTE, ADarkPageWhereNoSettingReadsAsAColour) {
  static const struct {
    PAGECOLOURS C;
    bool GIVEN;
  } CASES[] = {
      {{"", "", "", ""}, false},
      {{"bad", "#12345", "rgb(0,0,0)", " "}, false},
      {{"#DCE6F0", "", "", ""}, true},
      {{"", "navy", "", ""}, true},
      {{"", "", "#abc", ""}, true},
      {{"bogus", "", "", " black "}, true},  // a text colour alone holds too
  };
  for (const auto& C : CASES) {
    const std::string WHAT = C.C.MAINBACK + "/" + C.C.BARBACK + "/" + C.C.BARSELECT + "/" +
                             C.C.DESCFORE;
    EXPECT_EQ(C.GIVEN, ANYCOLOURGIVEN(C.C)) << WHAT;
    EXPECT_EQ(C.GIVEN ? ""
                      : "@media (prefers-color-scheme:dark){\n:root{color-scheme:dark}\nX}\n",
              DARKSTYLE(C.C, "X"))
        << WHAT;
  }
  const PAGEPALETTE P = DARKPALETTE();
  const RGB WHITE{255, 255, 255};
  for (const RGB BACK : {P.PAGE, P.BAR, P.SELECT, P.HEADING})
    EXPECT_GE(CONTRAST(BACK, WHITE), 4.5) << HEXOF(BACK);  // dark enough to be a dark page
  EXPECT_GE(CONTRAST(P.PAGETEXT, P.PAGE), 4.5);
  EXPECT_GE(CONTRAST(P.BARTEXT, P.BAR), 4.5);
  EXPECT_GE(CONTRAST(P.SELECTTEXT, P.SELECT), 4.5);
  EXPECT_GE(CONTRAST(P.HEADINGTEXT, P.HEADING), 4.5);
}
