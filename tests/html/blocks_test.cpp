// The blocks that every page shares, the checking of page names, and page lines longer than a
// stored text.

#include "html/blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/toolbox.h"

namespace {

// What WRITE puts into a page, CR LF turned into "|".
template <typename WRITER>
std::string PAGETEXT(DOCUMENTATIONPROBE& P, WRITER&& WRITE) {
  PAGEWRITER W(P.D.STAGE);
  PAGE PG(W);
  OPENPAGE(PG, "p.htm");
  WRITE(PG);
  std::string S(PG.TEXT.VIEW());
  // The loop ends because "|" brings in no new CR LF. A lone CR or LF stays in the result and so
  // fails the comparison.
  for (std::size_t AT; (AT = S.find("\r\n")) != std::string::npos;) S.replace(AT, 2, "|");
  return S;
}

}  // namespace

// A hyphen counts only as the very first character: it is dropped for the \xD7 marker and the rest
// keeps its blank, so "- first" leaves " first". In " - x" the hyphen comes second, so the line is
// written as plain text.
TEST(MARKERLINE, HyphenLinesGetTheMarker) {
  static const struct { const char* L; const char* OUT; } CASES[] = {
      {"- first", "\t<FONT color=\"#33CC66\"><B>\xD7</B></FONT><FONT color=\"navy\"> first</FONT>|"},
      {"-", "\t<FONT color=\"#33CC66\"><B>\xD7</B></FONT><FONT color=\"navy\"></FONT>|"},
      {" - x", "\t<B> </B> <FONT color=\"navy\"> - x</FONT>|"},
      {"", "\t<B> </B> <FONT color=\"navy\"></FONT>|"},
      {"plain", "\t<B> </B> <FONT color=\"navy\">plain</FONT>|"},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    // The text colour comes from DESCFORE and the marker colour from the argument, so the two
    // differ here to show which goes where.
    P.D.DESCFORE = STR("navy");
    EXPECT_EQ(C.OUT, PAGETEXT(P, [&](PAGE& PG) { MARKERLINE(P.D, PG, C.L, STR("#33CC66")); })) << C.L;
  }
}

// A kind of declaration gets one entry however many it has, as the two variables show, and needs
// both a count and its switch: the one constant is left out. Objects get an entry each.
TEST(NAVBAR, EntriesFromTheCountsAndTheSelectedOneByPosition) {
  DOCUMENTATIONPROBE P;
  P.D.BARBACK = STR("b");
  P.D.BARSELECT = STR("s");
  P.D.DOC.GLOBALCONSTS = 1;  // no page: CONSTINFO is off
  P.D.DOC.RECORDTYPES = 1;
  P.D.TYPEINFO = true;
  P.D.DOC.GLOBALVARS = 2;
  P.D.VARINFO = true;
  P.D.DOC.UOBJECTS = 3;
  // Objects 1 and 3 share the name TOne. Picking the selected entry by name would colour both, so
  // only the last may carry "s" when position 3 is asked for.
  for (int I = 1; I <= 3; ++I)
    P.SETTEXT(P.D, P.D.DOC.UOBJECT[I].OBJECTNAME, STR(I == 2 ? "TTwo" : "TOne"));
  const auto ENTRY = [](const char* COLOUR, const char* TARGET, const char* LABEL) {
    return std::string("<TD bgcolor=\"") + COLOUR + "\"><A HREF=\"" + TARGET +
           "\" target=\"sub\"><font color=\"white\">" + LABEL + "</FONT></A></TD>|";
  };
  EXPECT_EQ("<TABLE bgcolor=\"b\" border=\"0\"><TR>|" + ENTRY("b", "unit.htm", "Unit Information") +
                ENTRY("b", "types.htm", "Types") + ENTRY("b", "vars.htm", "Variables") +
                ENTRY("b", "TOne.htm", "TOne") + ENTRY("b", "TTwo.htm", "TTwo") +
                ENTRY("s", "TOne.htm", "TOne") + "</TR></TABLE><BR>|",
            PAGETEXT(P, [&](PAGE& PG) { NAVBAR(P.D, PG, 3); }));
}

TEST(CHECKPAGENAME, NamesThatCannotTakeAPageAreRefused) {
  // With 304 characters this name is longer than a STRING can hold, so the message has to show it
  // without a cut at 255.
  static const std::string LONG = std::string(300, 'n') + ".htm";
  // SHOWN is the name as the message must print it: control bytes and \x9b come out as \x escapes,
  // so a name cannot act on the terminal. The explicit length 7 keeps the NUL inside the third
  // name.
  const struct { std::string NAME; int ERR; const char* SHOWN; const char* REASON; } CASES[] = {
      {"a/b.htm", EINVAL, "a/b.htm", "Invalid argument"},
      {"..\\x.htm", EINVAL, "..\\x.htm", "Invalid argument"},
      {std::string("a\0b.htm", 7), EINVAL, "a\\x00b.htm", "Invalid argument"},
      {"\x1b[31m/\x9b.htm", EINVAL, "\\x1b[31m/\\x9b.htm", "Invalid argument"},
      {"dir.htm", EISDIR, "dir.htm", "Is a directory"},
      {LONG, ENAMETOOLONG, LONG.c_str(), "File name too long"},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.PLATFORM.DIRECTORIES.insert("dir.htm");
    // FAULT counts an operation before it compares, so the next one is OPERATIONS + 1. In the
    // other cases FAILAT stays 0, which no operation matches, and FAILERR has no effect.
    if (C.ERR == ENAMETOOLONG) P.PLATFORM.FAILAT = P.PLATFORM.OPERATIONS + 1;  // refused by the system
    P.PLATFORM.FAILERR = C.ERR;
    // The fake's EXIT records the status and then throws HALTED, which is why the status can still
    // be checked afterwards.
    EXPECT_THROW(CHECKPAGENAME(P.D.STAGE, C.NAME), HALTED);
    EXPECT_EQ(C.ERR, P.PLATFORM.STATUS);
    EXPECT_TRUE(P.PLATFORM.WRITTEN.empty());
    EXPECT_EQ(std::string("kavrin2a: cannot create \"") + C.SHOWN + "\": " + C.REASON + "\n",
              P.PLATFORM.ERR);
  }
}

// The name fits a stored text, but the lines around it do not: in unit.htm the markup adds 68
// characters to the 200, which makes 268 before the CR LF.
TEST(CREATEHTML, LinesLongerThanAStoredTextAreWrittenWhole) {
  const std::string NAME(200, 'N');
  FAKEPLATFORM P;
  P.ARGS = {"u.pas"};
  P.FILES["u.pas"] = "unit " + NAME + ";\n";
  P.FILES["kavrin.ini"] = "[COLORS]\nDESC=#123456\nBARBACK=#654321\n";
  EXPECT_EQ(0, P.RUN());
  EXPECT_NE(std::string::npos,
            P.FILES["unit.htm"].find("<BR><CODE><PRE>unit name:\t<FONT color=\"#123456\">" + NAME +
                                     "</FONT></PRE></CODE>\r\n"));
  EXPECT_NE(std::string::npos,
            P.FILES["all.htm"].find("<TABLE width=\"100%\" bgcolor=\"#654321\"><TR><TD><CENTER><B><FONT "
                                    "size=\"+2\" color=\"black\">Unit " +
                                    NAME + "</FONT></B></CENTER></TD></TR></TABLE>\r\n"));
}
