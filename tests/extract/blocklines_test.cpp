// The lines that a run's tag blocks document, as the document notes them for its readers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox.h"

namespace {

// The notes of P's document as "TAG TAGLINE>DECLLINE-SHOWNLINE:SHOWNEND OBJECT" texts.
std::vector<std::string> NOTES(const DOCUMENTATIONPROBE& P) {
  std::vector<std::string> R;
  for (int I = 0; I < P.D.BLOCKLINES; ++I) {
    const BLOCKLINE_RECORD& B = P.D.BLOCKLINE[I];
    R.push_back(std::string(1, B.TAG) + " " + std::to_string(B.TAGLINE) + ">" +
                std::to_string(B.DECLLINE) + "-" + std::to_string(B.SHOWNLINE) + ":" +
                std::to_string(B.SHOWNEND) + " " + std::to_string(B.OBJECT));
  }
  return R;
}

}  // namespace

TEST(BLOCKLINES, EachTagBlockNotesTheLineItDocuments) {
  DOCUMENTATIONPROBE P;
  P.LOAD({
      "unit A;",                  // 1
      "interface",                // 2
      "{U",                       // 3  history: no declaration
      "- first",                  // 4
      "}",                        // 5
      "const",                    // 6
      "{S limit}",                // 7  a one-line block
      "  Max = 10;",              // 8
      "type",                     // 9
      "{T",                       // 10
      "a count",                  // 11
      "}",                        // 12
      "  TCount = integer;",      // 13
      "{T",                       // 14
      "> the x",                  // 15
      "}",                        // 16
      "  TP = record",            // 17
      "    X: integer;",          // 18
      "  end;",                   // 19
      "{F before any object}",    // 20 an ordinary line
      "{O",                       // 21
      "a shape",                  // 22
      "}",                        // 23
      "{I",                       // 24 ancestor: no declaration of its own
      "the base",                 // 25
      "}",                        // 26
      "  TShape=object(TBase)",   // 27
      "{F",                       // 28
      "where",                    // 29
      "}",                        // 30
      "    At: TP;",              // 31
      "{C",                       // 32
      "}",                        // 33
      "    constructor Init;",    // 34
      "{D",                       // 35
      "}",                        // 36
      "    destructor Done;",     // 37
      "{M",                       // 38
      "> k the factor",           // 39
      "}",                        // 40
      "    function Area(k: real): real;",  // 41
      "  end;",                   // 42
      "var",                      // 43
      "{V",                       // 44
      "the one",                  // 45
      "}",                        // 46
      "  Shape: TShape;",         // 47
      "implementation",           // 48
  });
  EXPECT_TRUE(P.GETUNITHISTORY(P.D));
  EXPECT_TRUE(P.GETGLOBALCONSTS(P.D));
  EXPECT_TRUE(P.GETTYPES(P.D));
  EXPECT_TRUE(P.GETGLOBALVARS(P.D));
  EXPECT_TRUE(P.GETOBJECTS(P.D));
  // In the order of the extractors: constants, types, variables, objects with their members;
  // each shows its declaration up to the ";" ("Max = 10"), a record its lines before the "end;"
  // line, an object its name before the "=", a routine its whole line.
  EXPECT_EQ((std::vector<std::string>{"S 7>8-8:8 0", "T 10>13-13:16 0", "T 14>17-19:0 0",
                                      "V 44>47-47:13 0", "O 21>27-27:6 1", "F 28>31-31:6 1",
                                      "C 32>34-34:17 1", "D 35>37-37:16 1", "M 38>41-41:29 1"}),
            NOTES(P));
}

// What a block's page shows of the declaration after it, where that is more or less than a line.
TEST(BLOCKLINES, EachTagBlockNotesWhatItsPageShows) {
  const std::string LONG(200, 'x');  // with "A = " and the next line, past the 255 kept
  DOCUMENTATIONPROBE P;
  P.LOAD({
      "unit A;",                         // 1
      "interface",                       // 2
      "const",                           // 3
      "{S",                              // 4
      "}",                               // 5
      "  Pi2 = 6.28; Euler = 2.71;",     // 6  up to the first ";"
      "{S",                              // 7
      "}",                               // 8
      "  A = " + LONG,                   // 9  204 characters as loaded
      "  + " + LONG + ";",               // 10 the text ends after 51 of them
      "var",                             // 11
      "{V",                              // 12
      "}",                               // 13
      "  First,",                        // 14 two lines
      "  Second: integer;",              // 15
      "type",                            // 16
      "{T",                              // 17
      "> the x",                         // 18
      "> the y",                         // 19
      "}",                               // 20
      "  TP = record",                   // 21
      "    X: integer;",                 // 22
      "    Y: integer; end;",            // 23 the row of a field on the "end;" line
      "{T",                              // 24
      "}",                               // 25
      "  TQ = record X: integer; end;",  // 26 the record ends on its first line: nothing
      "{T",                              // 27
      "> a",                             // 28
      "}",                               // 29
      "  TR = record",                   // 30
      "    A: integer;",                 // 31
      "    B: integer; end;",            // 32 no row for the second field
      "{O",                              // 33
      "}",                               // 34
      "  TShape = object",               // 35
      "{F",                              // 36
      "}",                               // 37
      "    X, Y: integer;",              // 38 name and type, to the ";"
      "{F",                              // 39
      "}",                               // 40
      "    Z: integer",                  // 41 no ";": the name only
      "{F",                              // 42
      "}",                               // 43
      "    W; Q: integer",               // 44 ";" before ":": the name only
      "{F",                              // 45
      "}",                               // 46
      "    Only;",                       // 47 no ":": the type before the ";"
      "  end;",                          // 48
      "implementation",                  // 49
  });
  EXPECT_TRUE(P.GETGLOBALCONSTS(P.D));
  EXPECT_TRUE(P.GETTYPES(P.D));
  EXPECT_TRUE(P.GETGLOBALVARS(P.D));
  EXPECT_TRUE(P.GETOBJECTS(P.D));
  EXPECT_EQ((std::vector<std::string>{"S 4>6-6:10 0", "S 7>9-10:51 0", "T 17>21-23:10 0",
                                      "T 24>26-26:0 0", "T 27>30-32:0 0", "V 12>14-15:15 0",
                                      "O 33>35-35:7 1", "F 36>38-38:13 1", "F 39>41-41:1 1",
                                      "F 42>44-44:4 1", "F 45>47-47:4 1"}),
            NOTES(P));
}
