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
  // The view is copied so that its line ends can be rewritten. The texts expected below begin with
  // the block's own bytes, so whatever opening the page does must leave nothing in the page text.
  std::string S(PG.TEXT.VIEW());
  // Each search starts again at the front, which ends because "|" can never form a new CR LF. A CR
  // or LF standing alone stays as it is and makes the comparison fail.
  for (std::size_t AT; (AT = S.find("\r\n")) != std::string::npos;) S.replace(AT, 2, "|");
  return S;
}

}  // namespace

TEST(MARKERLINE, HyphenLinesGetTheMarker) {
  // Only a hyphen in the first column counts: "- first" loses it to the coloured marker and keeps
  // the blank after it, while " - x" gets a blank marker and is written whole, without the marker
  // colour.
  static const struct { const char* L; const char* OUT; } CASES[] = {
      {"- first", "\t<FONT color=\"#33CC66\"><B>\xD7</B></FONT><FONT color=\"navy\"> first</FONT>|"},
      {"-", "\t<FONT color=\"#33CC66\"><B>\xD7</B></FONT><FONT color=\"navy\"></FONT>|"},
      {" - x", "\t<B> </B> <FONT color=\"navy\"> - x</FONT>|"},
      {"", "\t<B> </B> <FONT color=\"navy\"></FONT>|"},
      {"plain", "\t<B> </B> <FONT color=\"navy\">plain</FONT>|"},
  };
  for (const auto& C : CASES) {
    DOCUMENTATIONPROBE P;
    P.D.DESCFORE = STR("navy");
    EXPECT_EQ(C.OUT, PAGETEXT(P, [&](PAGE& PG) { MARKERLINE(P.D, PG, C.L, STR("#33CC66")); })) << C.L;
  }
}

TEST(ESCAPED, EachPlaceEscapesItsOwnBytes) {
  // TEXT escapes the fewest bytes, ATTRIBUTE adds the double quote, and BARE adds what would end
  // an unquoted value. LINK takes two steps, "%" to "%25" but "&" to "&amp;", as its result still
  // stands inside an attribute.
  static const struct {
    ESCAPING E;
    // A view carries its own length, so the last JSON case keeps its NUL as a fifth byte, where a
    // plain C string would end before it.
    std::string_view IN;
    const char* OUT;
  } CASES[] = {
      {ESCAPING::TEXT, "Head = 'plain';", "Head = 'plain';"},
      {ESCAPING::TEXT, "", ""},
      {ESCAPING::TEXT, "Head = '<html>';", "Head = '&lt;html&gt;';"},
      {ESCAPING::TEXT, "a&&b\"c' d=`%#?", "a&amp;&amp;b\"c' d=`%#?"},
      {ESCAPING::TEXT, "</script>", "&lt;/script&gt;"},
      {ESCAPING::ATTRIBUTE, "#FF0000", "#FF0000"},
      {ESCAPING::ATTRIBUTE, "red\" onclick=\"x<>&", "red&quot; onclick=&quot;x&lt;&gt;&amp;"},
      {ESCAPING::ATTRIBUTE, "' =`\t%#?", "' =`\t%#?"},
      {ESCAPING::BARE, "teal", "teal"},
      {ESCAPING::BARE, "a b\tc'd=e`f\"g<h>i&j", "a&#32;b&#9;c&#39;d&#61;e&#96;f&quot;g&lt;h&gt;i&amp;j"},
      {ESCAPING::LINK, "TShape", "TShape"},
      {ESCAPING::LINK, "R&D%1#2?3\"<>", "R&amp;D%251%232%3F3&quot;&lt;&gt;"},
      {ESCAPING::LINK, "a b'=`", "a b'=`"},
      {ESCAPING::PATH, "geo/Shapes/a-b_c.d~", "geo/Shapes/a-b_c.d~"},
      {ESCAPING::PATH, "a b&%\xC3\xA9", "a%20b%26%25%C3%A9"},
      {ESCAPING::JSON, "caf\xC3\xA9 </script>", "caf\xC3\xA9 </script>"},
      {ESCAPING::JSON, std::string_view("\"\\\n\x7F\0", 5), "\\\"\\\\\\u000a\\u007f\\u0000"},
  };
  for (const auto& C : CASES) {
    EXPECT_EQ(C.OUT, ESCAPED(C.IN, C.E)) << C.IN;
    // The "x" already there must survive: ESCAPEINTO adds to the end of its string and does not
    // replace it.
    std::string S = "x";
    ESCAPEINTO(S, C.IN, C.E);
    EXPECT_EQ(std::string("x") + C.OUT, S) << C.IN;
  }
}

TEST(MARKERLINE, ColoursAreEscapedAndDescriptionsKeptAsWritten) {
  DOCUMENTATIONPROBE P;
  P.D.DESCFORE = STR("n\"<v>");
  // The quote and angle brackets in the colours become entities, while the same kinds of bytes in
  // the description pass through as markup.
  EXPECT_EQ("\t<FONT color=\"a&amp;b\"><B>\xD7</B></FONT><FONT color=\"n&quot;&lt;v&gt;\"> <B>x</B> & y"
            "</FONT>|",
            PAGETEXT(P, [&](PAGE& PG) { MARKERLINE(P.D, PG, "- <B>x</B> & y", STR("a&b")); }));
}

TEST(NAVBAR, EntriesFromTheCountsAndTheSelectedOneByPosition) {
  DOCUMENTATIONPROBE P;
  P.D.BARBACK = STR("b");
  P.D.BARSELECT = STR("s");
  P.D.DOC.GLOBALCONSTS = 1;  // no page: CONSTINFO is off
  P.D.DOC.RECORDTYPES = 1;
  P.D.TYPEINFO = true;
  // A count above one still gives a single Variables entry; only objects get an entry apiece.
  P.D.DOC.GLOBALVARS = 2;
  P.D.VARINFO = true;
  P.D.DOC.UOBJECTS = 3;
  // Objects 1 and 3 share the name TOne, so a bar that chose its selected entry by name would
  // colour both.
  for (int I = 1; I <= 3; ++I)
    P.SETTEXT(P.D, P.D.DOC.UOBJECT[I].OBJECTNAME, STR(I == 2 ? "TTwo" : "TOne"));
  const auto ENTRY = [](const char* COLOUR, const char* TARGET, const char* LABEL) {
    return std::string("<TD bgcolor=\"") + COLOUR + "\"><A HREF=\"" + TARGET +
           "\" target=\"sub\"><font color=\"white\">" + LABEL + "</FONT></A></TD>|";
  };
  // The 3 counts objects, not entries: it selects the sixth cell, and the third, Variables, keeps
  // the plain colour.
  EXPECT_EQ("<TABLE bgcolor=\"b\" border=\"0\"><TR>|" + ENTRY("b", "unit.htm", "Unit Information") +
                ENTRY("b", "types.htm", "Types") + ENTRY("b", "vars.htm", "Variables") +
                ENTRY("b", "TOne.htm", "TOne") + ENTRY("b", "TTwo.htm", "TTwo") +
                ENTRY("s", "TOne.htm", "TOne") + "</TR></TABLE><BR>|",
            PAGETEXT(P, [&](PAGE& PG) { NAVBAR(P.D, PG, 3); }));
}

TEST(CHECKPAGENAME, NamesThatCannotTakeAPageAreRefused) {
  // It has to outlive CASES, whose SHOWN for this name points into its characters.
  static const std::string LONG = std::string(300, 'n') + ".htm";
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
    // The next operation is made to fail, counted from those the probe has already done, so the
    // long name's error comes from the platform and not from a length test.
    if (C.ERR == ENAMETOOLONG) P.PLATFORM.FAILAT = P.PLATFORM.OPERATIONS + 1;  // refused by the system
    P.PLATFORM.FAILERR = C.ERR;
    EXPECT_EQ(C.ERR, P.CALL([&](DOCUMENTATION& X) { return CHECKPAGENAME(X.STAGE, C.NAME); }));
    // A refused name must leave no page behind, so the check has to fail before anything is
    // created.
    EXPECT_TRUE(P.PLATFORM.WRITTEN.empty());
    EXPECT_EQ(std::string("kavrin2a: cannot create \"") + C.SHOWN + "\": " + C.REASON + "\n",
              P.PLATFORM.ERR);
  }
}

TEST(CREATEHTML, LinesLongerThanAStoredTextAreWrittenWhole) {
  // The name alone fits in 255 characters, but the markup around it takes the line past that: 48
  // before it and 20 after it make 268 in unit.htm.
  const std::string NAME(200, 'N');
  FAKEPLATFORM P;
  P.ARGS = {"u.pas"};
  P.FILES["u.pas"] = "unit " + NAME + ";\n";
  P.FILES["kavrin.ini"] = "[COLORS]\nDESC=#123456\nBARBACK=#654321\n";
  EXPECT_EQ(0, P.RUN());
  // The closing tags and CR LF are part of the searched text, so a line cut at its end would not
  // be found.
  EXPECT_NE(std::string::npos,
            P.FILES["unit.htm"].find("<BR><CODE><PRE>unit name:\t<FONT color=\"#123456\">" + NAME +
                                     "</FONT></PRE></CODE>\r\n"));
  EXPECT_NE(std::string::npos,
            P.FILES["all.htm"].find("<TABLE width=\"100%\" bgcolor=\"#654321\"><TR><TD><CENTER><B><FONT "
                                    "size=\"+2\" color=\"black\">Unit " +
                                    NAME + "</FONT></B></CENTER></TD></TR></TABLE>\r\n"));
}
