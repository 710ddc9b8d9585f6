// The unit line and the uses clause.

#include <gtest/gtest.h>

#include "tests/toolbox.h"

// Checks how the unit name and the uses clause are read from the loaded lines. GETUNITNAME takes
// the text between the first "unit" and the ";" without its blanks, and GETUSESUNITS joins lines
// up to the ";" and splits them at the commas. Both return false when "implementation" comes
// before they find their word.
TEST(GETUNITNAME, NameWithoutBlanksCaseKept) {
  // "unit" matches as a mere beginning, so "units := 0;" gives "s:=0". Without a ";" the name is
  // empty, yet the result is true.
  static const struct { const char* LINE; const char* NAME; } CASES[] = {
      {"unit  Tools ;", "Tools"},  {"UNIT tools;", "tools"}, {"unit Tools", ""},
      {"units := 0;", "s:=0"},     {"Unit A B;x;", "AB"},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD({"{ head }", C.LINE, "unit Second;"});
    EXPECT_TRUE(P.GETUNITNAME(P.D)) << C.LINE;
    EXPECT_EQ(C.NAME, STDSTR(P.D.DOC.UNITNAME)) << C.LINE;
  }
}

TEST(GETUNITNAME, ScanEndsAtImplementation) {
  DOCUMENTATIONPROBE P;
  // The first line holds both words; the end of the interface wins.
  P.LOAD({"unit ImplementationTools;", "unit Later;"});
  EXPECT_FALSE(P.GETUNITNAME(P.D));
  EXPECT_EQ("", STDSTR(P.D.DOC.UNITNAME));
}

TEST(GETUSESUNITS, ClauseLayouts) {
  // Empty places between commas are kept as units, and without a ";" the clause runs on into the
  // next declaration.
  static const struct { std::vector<std::string> LINES; std::vector<std::string> UNITS; } CASES[] = {
      {{"uses dos, crt;"}, {"dos", "crt"}},
      {{"uses", "  dos,", "crt;"}, {"dos", "crt"}},
      {{"uses dos,,crt;"}, {"dos", "", "crt"}},
      {{"uses dos, crt,;"}, {"dos", "crt", ""}},
      {{"uses dos, {files} crt;"}, {"dos", "{files}crt"}},
      {{"uses dos", "const", "X = 5;"}, {"dosconstX=5"}},
      {{"USES Dos; uses crt;"}, {"Dos"}},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.LOAD(C.LINES);
    EXPECT_TRUE(P.GETUSESUNITS(P.D)) << C.LINES[0];
    EXPECT_EQ(C.UNITS, LINESOF(P.D.DOC.USESUNIT, P.D.DOC.USESUNITS)) << C.LINES[0];
  }
}

TEST(GETUSESUNITS, ImplementationClauseNeverRead) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"unit A;", "implementation", "uses crt;"});
  EXPECT_FALSE(P.GETUSESUNITS(P.D));
  EXPECT_EQ(0, P.D.DOC.USESUNITS);
}

TEST(GETUSESUNITS, TenUnitsFitAnEleventhIsFatalAtTheSemicolonLine) {
  {
    DOCUMENTATIONPROBE P;
    P.LOAD({"uses a,b,c,d,e,", "f,g,h,i,j;"});
    EXPECT_EQ(-1, P.CALL(P.GETUSESUNITS));
    EXPECT_EQ(10, P.D.DOC.USESUNITS);
  }

  DOCUMENTATIONPROBE Q;
  Q.LOAD({"uses a,b,c,d,e,", "f,g,h,i,j,k;"});
  EXPECT_TRUE(ENDSFATAL(Q, Q.GETUSESUNITS, "too many uses-units, max. 10", 2));
}

TEST(GETUSESUNITS, MissingSemicolonIsFatalPastTheLastLine) {
  DOCUMENTATIONPROBE P;
  P.LOAD({"unit A;", "uses dos,", "crt"});
  EXPECT_TRUE(ENDSFATAL(P, P.GETUSESUNITS, "missing \";\"", 4));
}
