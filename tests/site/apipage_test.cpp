// The API page and the source page, written from small hand-made inputs: their heads, their
// style sheet with and without colour settings, escaping of hostile names, texts and addresses, the sections and the
// members under their owners, comments as paragraphs with their addresses linked, tag
// descriptions, the notice of a fatal end, and the lines and spans of source pages.

#include "site/pages/apipage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/pages/assets.h"
#include "site/pages/codepage.h"
#include "tests/site/pagehead.h"

namespace {

std::string APIPAGE(const APIUNITPAGE& U, const PAGECOLOURS& C = {}) {
  return GATHERED([&](PAGEOUT& OUT) { WRITEAPIPAGE(U, C, OUT); });
}

std::string SOURCEPAGEBYTES(const SOURCEPAGE& S, const PAGECOLOURS& C = {}) {
  return GATHERED([&](PAGEOUT& OUT) { WRITESOURCEPAGE(S, C, OUT); });
}

// The head of a code page up to its main part: its title, the site's style sheet of code pages
// and the page script, both found ROOT up from the page (or from its base).
std::string PLAINHEAD(const std::string& TITLE, const std::string& ROOT) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         TITLE + "</title>\n<link rel=\"stylesheet\" href=\"" + ROOT + "kavrin2a-code.css\">\n" +
         "<script src=\"" + ROOT + "kavrin2a-page.js\"></script>\n</head>\n<body>\n<main>\n";
}

const std::string FOOT = "</main>\n</body>\n</html>\n";

// What a page holds inside its main part.
std::string MAINOF(const std::string& PAGE) {
  const std::size_t FROM = PAGE.find("<main>\n"), TO = PAGE.rfind("</main>\n");
  if (FROM == std::string::npos || TO == std::string::npos || TO < FROM) return "(no main)";
  return PAGE.substr(FROM + 7, TO - FROM - 7);
}

APIENTRY ENTRY(const std::string& KIND, const std::string& NAME, const std::string& TEXT,
               const std::string& OWNER = "", const std::string& VISIBILITY = "",
               const std::string& ANCHOR = "") {
  APIENTRY E{};
  E.KIND = KIND;
  E.NAME = NAME;
  E.OWNER = OWNER;
  E.VISIBILITY = VISIBILITY;
  E.ANCHOR = !ANCHOR.empty() ? ANCHOR : OWNER.empty() ? NAME : OWNER + "." + NAME;
  E.TEXT = TEXT;
  return E;
}

// An entry as the page shows one without comment, tag page, source or file: a heading of LEVEL
// with its anchor ID (as the attribute's value is written) and its kind and label, its text, and
// what follows them.
std::string SHOWN(char LEVEL, const std::string& ID, const std::string& KIND,
                  const std::string& LABEL, const std::string& TEXT,
                  const std::string& INSIDE = "") {
  return "<h" + std::string(1, LEVEL) + " id=" + ID + "><i>" + KIND + "</i> " + LABEL + "</h" +
         LEVEL + ">\n" + "<pre>" + TEXT + "</pre>\n" + INSIDE;
}

std::string MEMBERS(const std::string& INSIDE) {
  return "<div class=kavrin-members>\n" + INSIDE + "</div>\n";
}

}  // namespace

TEST(ApiPage, HeadLinksTheStyleSheetAndThePageScript) {
  APIUNITPAGE U;
  U.ROOT = "../../";
  U.UNITNAME = "Shapes";
  U.PATH = "shapes.pas";
  EXPECT_EQ(APIPAGE(U), PLAINHEAD("Shapes (API)", "../../") +
                            "<h1>Shapes</h1>\n<p>Source: shapes.pas</p>\n" + FOOT);
  // The colours of the settings are the style sheet's, not the page's.
  EXPECT_EQ(APIPAGE(U, PAGECOLOURS{"navy", "", "", "#800000"}), APIPAGE(U));
}

TEST(CODESTYLE, DarkColoursTooWhereTheSettingsGiveNone) {
  // Without settings, light colours and dark ones for a reader who prefers them.
  EXPECT_EQ(CODESTYLE({}),
            CODECOLOURSOF("#FFFFFF", "#000000", "#F0F0F0", "#000000", "#767676", "#1B6B1B",
                          "#A31515", "#7A3E9D", "#5E5E5E") +
                "@media (prefers-color-scheme:dark){\n:root{color-scheme:dark}\n" +
                CODECOLOURSOF("#181818", "#E8E8E8", "#262626", "#E8E8E8", "#8A8A8A", "#8FD18F",
                              "#F0A0A0", "#D0A8F0", "#A8A8A8") +
                "}\n" + std::string(APISTYLE));
  // Maroon text stands out on the white page, not on the navy headings, which take white.
  EXPECT_EQ(CODESTYLE(PAGECOLOURS{"navy", "", "", "#800000"}),
            CODECOLOURSOF("#FFFFFF", "#800000", "#000080", "#FFFFFF", "#767676", "#1B6B1B",
                          "#A31515", "#7A3E9D", "#5E5E5E") +
                std::string(APISTYLE));
}

TEST(ApiPage, EscapesHostileNamesTextsAndAddresses) {
  APIUNITPAGE U;
  U.ROOT = "../";
  U.UNITNAME = "Un<i>t&\"q";
  U.PATH = "a b/x&y.pas";
  U.SOURCEPAGE = "../kavrin2a-source/a b/x%y#1.pas.htm";
  U.USES = {{"Sys<tem>", "../sys tem.htm"}};
  APIENTRY E = ENTRY("constant", "<script>", "X = Y + '<b>&\"';", "", "", "_3cscript_3e");
  E.LINKS = {{4, 5, "../o b%c/u#2.htm#Y-2"}};
  E.COMMENT = "a & b <c> \"d\"";
  E.TAGPAGE = "../kavrin2a-frames/a b/X?.htm";
  E.SOURCE = "../kavrin2a-source/a b/x%y#1.pas.htm#L3";
  E.LINE = 3;
  E.FILE = "inc/<i>.inc";
  APIENTRY QUOTED = ENTRY("variable", "V", "V: Byte;", "", "", "V\"><b>");
  U.ENTRIES = {E, QUOTED};
  const std::string PAGE = APIPAGE(U);
  EXPECT_EQ(PAGE.substr(0, PAGE.find("<link ")),
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Un&lt;i&gt;t&amp;&quot;q (API)</title>\n");
  EXPECT_EQ(
      MAINOF(PAGE),
      "<h1>Un&lt;i&gt;t&amp;&quot;q</h1>\n"
      "<p>Source: <a href=\"../kavrin2a-source/a%20b/x%25y%231.pas.htm\">a b/x&amp;y.pas</a>"
      "</p>\n"
      "<p>Uses: <a href=\"../sys%20tem.htm\">Sys&lt;tem&gt;</a></p>\n"
      "<nav aria-label=\"contents\">\n<ul>\n"
      "<li><a href=\"#kavrin-constants\">Constants</a></li>\n"
      "<li><a href=\"#kavrin-variables\">Variables</a></li>\n</ul>\n</nav>\n"
      "<h2 id=\"kavrin-constants\">Constants</h2>\n"
      "<h3 id=_3cscript_3e><i>constant</i> &lt;script&gt;</h3>\n"
      "<pre>X = <a href=../o%20b%25c/u%232.htm#Y-2>Y</a> + "
      "'&lt;b&gt;&amp;\"';</pre>\n"
      "<p>a &amp; b &lt;c&gt; &quot;d&quot;\n"
      "<p><a href=../kavrin2a-frames/a%20b/X%3F.htm>documented</a>"
      " \xC2\xB7 <a href=../kavrin2a-source/a%20b/x%25y%231.pas.htm#L3>line 3</a>"
      " \xC2\xB7 from inc/&lt;i&gt;.inc\n"
      "<h2 id=\"kavrin-variables\">Variables</h2>\n" +
          // an anchor that needs them keeps its quotes
          SHOWN('3', "\"V&quot;&gt;&lt;b&gt;\"", "variable", "V", "V: Byte;"));
}

TEST(ApiPage, SectionsInTheirOrderWithMembersUnderTheirOwners) {
  APIUNITPAGE U;
  U.UNITNAME = "U";
  U.PATH = "u.pas";
  U.ENTRIES = {
      ENTRY("function", "F1", "function F1: Integer;"),
      ENTRY("constant", "C1", "C1 = 1;"),
      ENTRY("type", "TRec", "TRec = packed record"),
      ENTRY("field", "A", "A: Integer;", "TRec", "public"),
      ENTRY("method", "M", "procedure M;", "TRec", "public"),
      ENTRY("object type", "TObj", "TObj = class"),
      ENTRY("type", "TInner", "TInner = record", "TObj", "public"),
      ENTRY("field", "X", "X: Byte;", "TObj.TInner", "public"),
      ENTRY("method", "Go", "procedure Go;", "TObj", "strict private"),
      ENTRY("variable", "V", "V: Byte;"),
      ENTRY("type", "TAlias", "TAlias = Integer;"),
      ENTRY("field", "Lost", "Lost: Byte;", "TGone", "public"),
      ENTRY("type", "TPlain", "TPlain=Record end;"),
      ENTRY("type", "TIntf", "TIntf = interface(IUnknown)"),
      ENTRY("type", "THelp", "THelp = type helper for Integer"),
      ENTRY("type", "TSet", "TSet = set of TRecordish;"),
      ENTRY("type", "TRecords", "TRecords = array of record_"),
      ENTRY("type", "TNew", "TNew = type Integer;"),
      ENTRY("type", "TMeta", "TMeta = class of TObject;"),
      ENTRY("type", "TBits", "TBits =\n  bitpacked record"),
      ENTRY("type", "TCH", "TCH = class helper for TObject"),
      ENTRY("type", "TDisp", "TDisp = DispInterface"),
      // A type with members is a record whatever its text reads.
      ENTRY("type", "TBody", "TBody = class sealed"),
      ENTRY("method", "Run", "procedure Run;", "TBody", "public"),
      // The branches of a conditional give a type twice: each keeps its own members.
      ENTRY("type", "TDup", "TDup = record"),
      ENTRY("field", "A", "A: Byte;", "TDup", "public"),
      ENTRY("type", "TDup", "TDup = record", "", "", "TDup-2"),
      ENTRY("field", "B", "B: Word;", "TDup", "public"),
      ENTRY("procedure", "P2", "procedure P2;"),
  };
  const auto SECTION = [](const char* ID, const char* TITLE) {
    return std::string("<h2 id=\"") + ID + "\">" + TITLE + "</h2>\n";
  };
  EXPECT_EQ(
      MAINOF(APIPAGE(U)),
      "<h1>U</h1>\n<p>Source: u.pas</p>\n<nav aria-label=\"contents\">\n<ul>\n"
      "<li><a href=\"#kavrin-constants\">Constants</a></li>\n"
      "<li><a href=\"#kavrin-types\">Types</a></li>\n"
      "<li><a href=\"#kavrin-variables\">Variables</a></li>\n"
      "<li><a href=\"#kavrin-objecttypes\">Object types</a></li>\n"
      "<li><a href=\"#kavrin-records\">Records and interfaces</a></li>\n"
      "<li><a href=\"#kavrin-routines\">Routines</a></li>\n"
      "<li><a href=\"#kavrin-others\">Other members</a></li>\n</ul>\n</nav>\n" +
          SECTION("kavrin-constants", "Constants") + SHOWN('3', "C1", "constant", "C1", "C1 = 1;") +
          SECTION("kavrin-types", "Types") +
          SHOWN('3', "TAlias", "type", "TAlias", "TAlias = Integer;") +
          SHOWN('3', "TSet", "type", "TSet", "TSet = set of TRecordish;") +
          SHOWN('3', "TRecords", "type", "TRecords", "TRecords = array of record_") +
          SHOWN('3', "TNew", "type", "TNew", "TNew = type Integer;") +
          SHOWN('3', "TMeta", "type", "TMeta", "TMeta = class of TObject;") +
          SECTION("kavrin-variables", "Variables") + SHOWN('3', "V", "variable", "V", "V: Byte;") +
          SECTION("kavrin-objecttypes", "Object types") +
          SHOWN('3', "TObj", "object type", "TObj", "TObj = class",
                MEMBERS(SHOWN('4', "TObj.TInner", "public type", "TInner", "TInner = record") +
                        SHOWN('4', "TObj.TInner.X", "public field", "TInner.X", "X: Byte;") +
                        SHOWN('4', "TObj.Go", "strict private method", "Go", "procedure Go;"))) +
          SECTION("kavrin-records", "Records and interfaces") +
          SHOWN('3', "TRec", "type", "TRec", "TRec = packed record",
                MEMBERS(SHOWN('4', "TRec.A", "public field", "A", "A: Integer;") +
                        SHOWN('4', "TRec.M", "public method", "M", "procedure M;"))) +
          SHOWN('3', "TPlain", "type", "TPlain", "TPlain=Record end;") +
          SHOWN('3', "TIntf", "type", "TIntf", "TIntf = interface(IUnknown)") +
          SHOWN('3', "THelp", "type", "THelp", "THelp = type helper for Integer") +
          SHOWN('3', "TBits", "type", "TBits", "TBits =\n  bitpacked record") +
          SHOWN('3', "TCH", "type", "TCH", "TCH = class helper for TObject") +
          SHOWN('3', "TDisp", "type", "TDisp", "TDisp = DispInterface") +
          SHOWN('3', "TBody", "type", "TBody", "TBody = class sealed",
                MEMBERS(SHOWN('4', "TBody.Run", "public method", "Run", "procedure Run;"))) +
          SHOWN('3', "TDup", "type", "TDup", "TDup = record",
                MEMBERS(SHOWN('4', "TDup.A", "public field", "A", "A: Byte;"))) +
          SHOWN('3', "TDup-2", "type", "TDup", "TDup = record",
                MEMBERS(SHOWN('4', "TDup.B", "public field", "B", "B: Word;"))) +
          SECTION("kavrin-routines", "Routines") +
          SHOWN('3', "F1", "function", "F1", "function F1: Integer;") +
          SHOWN('3', "P2", "procedure", "P2", "procedure P2;") +
          SECTION("kavrin-others", "Other members") +
          SHOWN('3', "TGone.Lost", "public field", "TGone.Lost", "Lost: Byte;"));
}

TEST(ApiPage, CommentsAreParagraphsWithTheirAddressesLinked) {
  struct ROW {
    const char* COMMENT;
    const char* SHOWN;
  } ROWS[] = {
      // Each paragraph is ended by what follows it.
      {"one\ntwo\n\n  \n\nthree", "<p>one\ntwo\n<p>three\n"},
      {"one\r\n\r\ntwo\r\n", "<p>one\n<p>two\n"},
      {"a\tb\x01", "<p>a b\xEF\xBF\xBD\n"},
      // An address ends before the punctuation at its end, and before a ")" it does not open;
      // it needs no quotes but where it holds "&" or "=" or ends in "/".
      {"see https://a.org/x.", "<p>see <a href=https://a.org/x>https://a.org/x</a>.\n"},
      {"(http://a.org/b)", "<p>(<a href=http://a.org/b>http://a.org/b</a>)\n"},
      {"http://w.org/A_(b), then", "<p><a href=http://w.org/A_(b)>http://w.org/A_(b)</a>, "
                                   "then\n"},
      {"at http://a.org/x?!';", "<p>at <a href=http://a.org/x>http://a.org/x</a>?!';\n"},
      {"https://a.org/?q=1&r=2#top",
       "<p><a href=\"https://a.org/?q=1&amp;r=2#top\">https://a.org/?q=1&amp;r=2#top</a>\n"},
      {"<http://a.org/>", "<p>&lt;<a href=\"http://a.org/\">http://a.org/</a>&gt;\n"},
      {"\"https://a.org/\"q",
       "<p>&quot;<a href=\"https://a.org/\">https://a.org/</a>&quot;q\n"},
      // No address: inside a word, or nothing after the scheme; one on each line of two.
      {"xhttp://no.org, http:// and https://.", "<p>xhttp://no.org, http:// and https://.\n"},
      {"http://a.org\nhttps://b.org",
       "<p><a href=http://a.org>http://a.org</a>\n<a href=https://b.org>https://b.org</a>\n"},
  };
  for (const ROW& R : ROWS) {
    APIUNITPAGE U;
    U.UNITNAME = "U";
    U.PATH = "u.pas";
    U.COMMENT = R.COMMENT;
    EXPECT_EQ(MAINOF(APIPAGE(U)),
              std::string("<h1>U</h1>\n") + R.SHOWN + "<p>Source: u.pas</p>\n")
        << R.COMMENT;
  }
}

TEST(ApiPage, AnAddressBeforeAHugeRunOfClosingParenthesesTakesLinearTime) {
  // Each ")" left out of the address is weighed against the "(" it holds, counted once.
  APIUNITPAGE U;
  U.UNITNAME = "U";
  U.PATH = "u.pas";
  const std::string CLOSES(400000, ')');
  U.COMMENT = "http://a.org/" + CLOSES;
  EXPECT_EQ(MAINOF(APIPAGE(U)), "<h1>U</h1>\n<p><a href=\"http://a.org/\">http://a.org/</a>" +
                                    CLOSES + "\n<p>Source: u.pas</p>\n");
}

TEST(ApiPage, TagDescriptionStandsAsMarkupInPlaceOfTheComment) {
  APIUNITPAGE U;
  U.UNITNAME = "U";
  U.PATH = "u.pas";
  APIENTRY TAGGED = ENTRY("constant", "A", "A = 1;");
  TAGGED.COMMENT = "plain words";
  TAGGED.TAGDESCRIPTION = "Tag <b>words</b> &amp; <a href=\"B.htm\">more</a>";
  TAGGED.TAGPAGE = "tag.htm";
  TAGGED.LINE = 7;
  TAGGED.FILE = "inc/a.inc";
  APIENTRY PLAIN = ENTRY("constant", "B", "B = 2;");
  PLAIN.SOURCE = "../src.htm#L9";
  U.ENTRIES = {TAGGED, PLAIN};
  const std::string MAIN = MAINOF(APIPAGE(U));
  EXPECT_EQ(MAIN.substr(MAIN.find("<h3")),
            "<h3 id=A><i>constant</i> A</h3>\n"
            "<pre>A = 1;</pre>\n"
            "<div>Tag <b>words</b> &amp; <a href=\"B.htm\">more</a></div>\n"
            "<p><a href=tag.htm>documented</a> \xC2\xB7 line 7 \xC2\xB7 "
            "from inc/a.inc\n"
            "<h3 id=B><i>constant</i> B</h3>\n"
            "<pre>B = 2;</pre>\n"
            "<p><a href=../src.htm#L9>source</a>\n");
}

TEST(ApiPage, FatalEndNotesAndUsedUnits) {
  APIUNITPAGE U;
  U.ROOT = "../";
  U.UNITNAME = "Broken";
  U.PATH = "src/broken.pas";
  U.COMMENT = "The unit.";
  U.FATAL = "src/broken.pas:9: fatal: \"end.\" expected";
  U.USES = {{"System", "system.htm"}, {"Missing", ""}};
  U.NOTES = {"include not found: a.inc", "include not followed: ../b.inc"};
  EXPECT_EQ(MAINOF(APIPAGE(U)),
            "<h1>Broken</h1>\n"
            "<p class=\"kavrin-fatal\"><strong>Note:</strong> the documentation of this unit "
            "ended on a fatal diagnostic: src/broken.pas:9: fatal: &quot;end.&quot; expected. "
            "This page comes from the site's own reading of the source.</p>\n"
            "<p>The unit.\n"
            "<p>Source: src/broken.pas</p>\n"
            "<p>Uses: <a href=\"system.htm\">System</a>, Missing</p>\n"
            "<ul class=\"kavrin-notes\">\n<li>include not found: a.inc</li>\n"
            "<li>include not followed: ../b.inc</li>\n</ul>\n");
}

TEST(ApiPage, LinksOutsideTheTextOrOverlappingAreLeftOut) {
  APIUNITPAGE U;
  U.UNITNAME = "U";
  U.PATH = "u.pas";
  APIENTRY E = ENTRY("variable", "V", "V: TA;");
  E.LINKS = {{3, 5, "#TA"}, {4, 5, "#A"}, {5, 9, "#far"}, {6, 6, "#none"}};
  U.ENTRIES = {E};
  EXPECT_NE(MAINOF(APIPAGE(U)).find("<pre>V: <a href=#TA>TA</a>;</pre>"),
            std::string::npos);
}

TEST(SourcePage, LinesSpansAndNames) {
  const std::string API = "../kavrin2a-api/a b.htm#";
  const std::string BASED = "<base href=\"../kavrin2a-api/a%20b.htm\">\n";
  struct ROW {
    std::string TEXT;
    std::vector<SOURCENAME> NAMES;
    std::string SHOWN;  // the page's main part after its heading, "" for an empty file
    std::string BASE;   // the base element of its head, if any
  } ROWS[] = {
      {"", {}, "", ""},
      // No final line break; a final line break; a line break alone.
      {"unit A;", {}, "<a id=L1></a><b>unit</b> A;\n", ""},
      {"unit A;\n", {}, "<a id=L1></a><b>unit</b> A;\n", ""},
      {"\n", {}, "<a id=L1></a>\n", ""},
      {"unit A;\r\n{ c }\r\n\r\nend.",
       {},
       "<a id=L1></a><b>unit</b> A;\n<a id=L2></a><i>{ c }</i>\n"
       "<a id=L3></a>\n<a id=L4></a><b>end</b>.\n",
       ""},
      // A comment over lines is a span on each; strings, character codes and directives.
      {"{$H+}\n(* a\n b *) x := 'it''s' + #13 + 12;\n",
       {},
       "<a id=L1></a><span class=d>{$H+}</span>\n"
       "<a id=L2></a><i>(* a</i>\n"
       "<a id=L3></a><i> b *)</i> x := <span class=s>'it''s'</span> + "
       "<span class=s>#13</span> + 12;\n",
       ""},
      // Hostile bytes: a tab kept, a control character, a byte that is no UTF-8, a lone "\r".
      {"a\tb\x01" "c\xFF" "d\re <&>\"", {},
       "<a id=L1></a>a\tb\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d e &lt;&amp;&gt;\"\n", ""},
      {"s := '<\xC3\xA9>';", {},
       "<a id=L1></a>s := <span class=s>'&lt;\xC3\xA9&gt;'</span>;\n", ""},
      // Names linked; those that overlap one before or run past the text are left out. All
      // lead into one page below the site's folder, which is the base of the page's links, so
      // that each link is its anchor alone.
      {"const Max = 1;\nvar X: Integer;\n",
       {{6, 9, API + "Max"}, {7, 8, API + "M"}, {19, 20, API + "X"}, {20, 99, API + "Y"}},
       "<a id=L1></a><b>const</b> <a href=#Max>Max</a> = 1;\n"
       "<a id=L2></a><b>var</b> <a href=#X>X</a>: Integer;\n",
       BASED},
      // Names into two pages, or into one above the site's folder: no base, the targets'
      // paths escaped. A name across styles is linked in each.
      {"const A = B;",
       {{6, 7, API + "A"}, {10, 11, "../kavrin2a-api/b.htm#B"}},
       "<a id=L1></a><b>const</b> <a href=../kavrin2a-api/a%20b.htm#A>A</a> = "
       "<a href=../kavrin2a-api/b.htm#B>B</a>;\n",
       ""},
      {"const Max", {{0, 9, "../../x#1%.htm#M"}},
       "<a id=L1></a><b><a href=../../x%231%25.htm#M>const</a></b>"
       "<a href=../../x%231%25.htm#M> Max</a>\n",
       ""},
      {"s:='a'#13'b'", {}, "<a id=L1></a>s:=<span class=s>'a'#13'b'</span>\n", ""},
  };
  for (const ROW& R : ROWS) {
    SOURCEPAGE S;
    S.ROOT = "../";
    S.PATH = "p.pas";
    S.TEXT = R.TEXT;
    S.NAMES = R.NAMES;
    const std::string EXPECTED =
        R.SHOWN.empty() ? "<p>The file is empty.</p>\n"
                        : "<pre class=\"kavrin-source\" tabindex=\"0\" style=\"--kavrin-digits:1\">"
                          "<code>" + R.SHOWN + "</code></pre>\n";
    const std::string PAGE = SOURCEPAGEBYTES(S);
    EXPECT_EQ(MAINOF(PAGE), "<h1>p.pas</h1>\n" + EXPECTED) << R.TEXT;
    const std::size_t AT = PAGE.find("<base ");
    EXPECT_EQ(R.BASE, AT == std::string::npos ? "" : PAGE.substr(AT, PAGE.find('\n', AT) + 1 - AT))
        << R.TEXT;
  }
}

TEST(SourcePage, WholePageWithItsTitleScriptAndNumberWidth) {
  SOURCEPAGE S;
  S.ROOT = "../../";
  S.PATH = "src/<x>&.pas";
  S.TEXT = std::string(10, '\n');
  std::string LINES;
  for (int I = 1; I <= 10; ++I) LINES += "<a id=L" + std::to_string(I) + "></a>\n";
  const std::string WANT = "<h1>src/&lt;x&gt;&amp;.pas</h1>\n"
                           "<pre class=\"kavrin-source\" tabindex=\"0\" "
                           "style=\"--kavrin-digits:2\"><code>" + LINES + "</code></pre>\n";
  EXPECT_EQ(SOURCEPAGEBYTES(S),
            PLAINHEAD("src/&lt;x&gt;&amp;.pas", "../../") + WANT + FOOT);
  // With a name that leads into an API page one folder below the site's, that page is the
  // base, and the style sheet and the script are found from its folder.
  S.TEXT = "A\n" + std::string(9, '\n');
  S.NAMES = {{0, 1, "../../kavrin2a-api/a.htm#A"}};
  const std::string HEAD = PLAINHEAD("src/&lt;x&gt;&amp;.pas", "../");
  const std::string BASEDHEAD =
      HEAD.substr(0, HEAD.find("<meta name")) + "<base href=\"../../kavrin2a-api/a.htm\">\n" +
      HEAD.substr(HEAD.find("<meta name"));
  EXPECT_EQ(SOURCEPAGEBYTES(S), BASEDHEAD + "<h1>src/&lt;x&gt;&amp;.pas</h1>\n"
                                "<pre class=\"kavrin-source\" tabindex=\"0\" "
                                "style=\"--kavrin-digits:2\"><code><a id=L1></a><a href=#A>A</a>" +
                                LINES.substr(LINES.find('\n')) + "</code></pre>\n" + FOOT);
}
