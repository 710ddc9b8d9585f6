// The lines that a run's tag blocks document, as the document notes them for its readers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox.h"

namespace {

// The notes of P's document as "TAG TAGLINE>DECLLINE OBJECT" texts.
std::vector<std::string> NOTES(const DOCUMENTATIONPROBE& P) {
  std::vector<std::string> R;
  // BLOCKLINE counts from 0, unlike the tables of the document, whose entries start at 1.
  for (int I = 0; I < P.D.BLOCKLINES; ++I) {
    const BLOCKLINE_RECORD& B = P.D.BLOCKLINE[I];
    // TAG is a single character, so it is made into a text of length one. OBJECT shows 0 for a
    // block outside objects and 1 for the first object and its members.
    R.push_back(std::string(1, B.TAG) + " " + std::to_string(B.TAGLINE) + ">" +
                std::to_string(B.DECLLINE) + " " + std::to_string(B.OBJECT));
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
  // In the order of the extractors: constants, types, variables, objects with their members.
  EXPECT_EQ((std::vector<std::string>{"S 7>8 0", "T 10>13 0", "T 14>17 0", "V 44>47 0",
                                      "O 21>27 1", "F 28>31 1", "C 32>34 1", "D 35>37 1",
                                      "M 38>41 1"}),
            NOTES(P));
}
