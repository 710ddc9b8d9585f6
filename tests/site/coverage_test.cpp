// What the site counts as declared and documented: the example project's index.json worked out
// from its sources, a unit that ends on a fatal diagnostic, a tag that documents no declaration,
// the ancestor of an object type, and the names page's rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "site/pages/projectpages.h"
#include "tests/site/pagehead.h"
#include "tests/siterun.h"

namespace {

std::size_t COUNTOF(const std::string& TEXT, const std::string& PART) {
  std::size_t N = 0;
  for (auto AT = TEXT.find(PART); AT != std::string::npos; AT = TEXT.find(PART, AT + 1)) ++N;
  return N;
}

// A declaration of index.json as its line there, documented on PAGE of the unit's FOLDER, or
// undocumented when PAGE is empty.
std::string ENTRYOF(const char* FOLDER, const char* KIND, const char* NAME, const char* OWNER,
                    int LINE, const char* PAGE) {
  const std::string OWNED = OWNER[0] == '\0' ? "null" : "\"" + std::string(OWNER) + "\"";
  const bool DOCUMENTED = PAGE[0] != '\0';
  return "{\"kind\": \"" + std::string(KIND) + "\", \"name\": \"" + NAME +
         "\", \"owner\": " + OWNED + ", \"line\": " + std::to_string(LINE) +
         ", \"documented\": " + (DOCUMENTED ? "true" : "false") + ", \"page\": " +
         (DOCUMENTED ? "\"" + std::string(FOLDER) + "/" + PAGE + "\"" : "null") + "}";
}

// A declaration of examples/shapes.pas in index.json.
std::string ENTRY(const char* KIND, const char* NAME, const char* OWNER, int LINE,
                  const char* PAGE) {
  return ENTRYOF("shapes", KIND, NAME, OWNER, LINE, PAGE);
}

// The declarations of a unit's entry in index.json, one a line.
std::string DECLARATIONSOF(const std::vector<std::string>& ENTRIES) {
  std::string S = "\"declarations\": [";
  for (std::size_t I = 0; I < ENTRIES.size(); ++I) S += (I == 0 ? "\n" : ",\n") + ENTRIES[I];
  return S + "]}";
}

// The entry of index.json of the unit whose path is PATH, from its path to the end of its
// declarations.
std::string UNITENTRY(const std::string& INDEX, const std::string& PATH) {
  const std::size_t FROM = INDEX.find("{\"path\": \"" + PATH + "\"");
  if (FROM == std::string::npos) return {};
  return INDEX.substr(FROM, INDEX.find("]}", FROM) + 2 - FROM);
}

// The names pages of the site SITE one after another, in the order of their files' names.
std::string NAMESPAGES(const fs::path& SITE) {
  std::vector<fs::path> PAGES;
  for (const auto& F : fs::directory_iterator(SITE / "kavrin2a-names")) PAGES.push_back(F.path());
  std::sort(PAGES.begin(), PAGES.end());
  std::string S;
  for (const fs::path& P : PAGES) S += READWHOLE(P);
  return S;
}

void WRITELINES(const fs::path& TO, const std::vector<std::string>& LINES) {
  std::ofstream OUT(TO, std::ios::binary);
  for (const std::string& L : LINES) OUT << L << '\n';
}

}  // namespace

TEST(COVERAGE, TheExampleProjectsDeclarationsAsItsSourcesGiveThem) {
  SCRATCH S;
  fs::copy(KAVRIN2A_EXAMPLES, S.AT / "examples", fs::copy_options::recursive);
  const RAN R = RUN(S.AT, {"-q", "-o", "site", "--ini", "examples/kavrin.ini", "examples"});
  ASSERT_EQ(0, R.STATUS) << R.OUT << R.ERR;
  const fs::path SITE = S.AT / "site";
  const std::string INDEX = READWHOLE(SITE / "index.json");
  // examples/shapes.pas: every constant, type, variable, object type and member has its block;
  // the fields of its records are not counted, the typed constant is its bare name.
  const std::vector<std::string> SHAPES = {
      ENTRY("constant", "MaxShapes", "", 19, "consts.htm"),
      ENTRY("constant", "ShapePi", "", 24, "consts.htm"),
      ENTRY("type", "TColor", "", 30, "types.htm"),
      ENTRY("type", "TPoint", "", 37, "types.htm"),
      ENTRY("type", "TBounds", "", 47, "types.htm"),
      ENTRY("variable", "ShapeCount", "", 56, "vars.htm"),
      ENTRY("variable", "DefaultColor", "", 59, "vars.htm"),  // a block of one line
      ENTRY("object type", "TShape", "", 69, "TShape.htm"),   // after its ancestor's block
      ENTRY("field", "Origin", "TShape", 73, "TShape.htm"),
      ENTRY("field", "Color", "TShape", 77, "TShape.htm"),
      ENTRY("constructor", "Init", "TShape", 83, "TShape.htm"),
      ENTRY("destructor", "Done", "TShape", 87, "TShape.htm"),
      ENTRY("method", "Area", "TShape", 92, "TShape.htm"),
      ENTRY("method", "MoveBy", "TShape", 99, "TShape.htm"),
      ENTRY("method", "GetBounds", "TShape", 104, "TShape.htm"),
      ENTRY("object type", "TCircle", "", 110, "TCircle.htm"),
      ENTRY("field", "Radius", "TCircle", 114, "TCircle.htm"),
      ENTRY("constructor", "Init", "TCircle", 121, "TCircle.htm"),
      ENTRY("method", "Area", "TCircle", 126, "TCircle.htm"),
      ENTRY("object type", "TRectangle", "", 132, "TRectangle.htm"),
      ENTRY("field", "Corner", "TRectangle", 136, "TRectangle.htm"),
      ENTRY("method", "Contains", "TRectangle", 142, "TRectangle.htm")};
  std::string WHOLE =
      "{\"path\": \"examples/shapes.pas\", \"folder\": \"shapes\", \"name\": \"Shapes\", "
      "\"status\": \"documented\", \"fatal\": null, \"uses\": [\"Objects\", \"Strings\", \"Crt\"], "
      "\"totals\": {\"declared\": 22, \"documented\": 22}, "
      "\"json\": \"kavrin2a-json/shapes.json\", "
      "\"declarations\": [";
  for (std::size_t I = 0; I < SHAPES.size(); ++I) WHOLE += (I == 0 ? "\n" : ",\n") + SHAPES[I];
  EXPECT_EQ(WHOLE + "]}", UNITENTRY(INDEX, "examples/shapes.pas"));
  // The other units, counted from their sources: every declaration documented.
  for (const auto& [PATH, COUNT] : std::vector<std::pair<std::string, std::size_t>>{
           {"examples/drawing.pas", 14}, {"examples/polygons.pas", 11},
           {"examples/text/labels.pas", 6}}) {
    const std::string UNIT = UNITENTRY(INDEX, PATH);
    EXPECT_EQ(COUNT, COUNTOF(UNIT, "{\"kind\": ")) << PATH;
    EXPECT_EQ(COUNT, COUNTOF(UNIT, "\"documented\": true")) << PATH;
  }
  const std::string UNITS = READWHOLE(SITE / "units.htm");
  // The folder at the top holds three units, "text" one.
  for (const char* CELLS :
       {"<td>14 / 14</td><td>100.0%</td>", "<td>11 / 11</td><td>100.0%</td>",
        "<td>22 / 22</td><td>100.0%</td>", "<td>6 / 6</td><td>100.0%</td>",
        "<td colspan=\"8\">total</td><td>47 / 47</td><td>100.0%</td><td></td></tr>",
        "<td colspan=\"8\">total</td><td>6 / 6</td><td>100.0%</td><td></td></tr>",
        "<tr><td>4</td><td>53 / 53</td><td>100.0%</td></tr>"})
    EXPECT_NE(std::string::npos, UNITS.find(CELLS)) << CELLS;
  const std::string NAMES = NAMESPAGES(SITE);
  EXPECT_NE(std::string::npos,
            NAMES.find("<tr><td><a href=../kavrin2a-frames/shapes/TShape.htm>TShape.Area</a>"
                       "<td>method<td><a href=../shapes/index.htm>Shapes</a>\n"));
  EXPECT_NE(std::string::npos, NAMES.find(">ShapePi</a><td>constant<td>"));
  EXPECT_EQ(std::string::npos, NAMES.find("ShapePi :"));
  // The 53 that coverage counts, and the two fields of each of the three records, which the API
  // pages list as well.
  EXPECT_EQ(59u, COUNTOF(NAMES, "<tr><td>"));
  EXPECT_NE(std::string::npos,
            NAMES.find("<tr><td><a href=shapes.htm#TPoint.X>TPoint.X</a>"
                       "<td>field<td>"));
  EXPECT_NE(std::string::npos, READWHOLE(SITE / "kavrin2a-coverage" / "shapes.htm")
                                   .find("<p>every declaration is documented</p>\n</main>"));
}

TEST(COVERAGE, AFatalUnitNamesNothingAndAStrayTagShows) {
  SCRATCH S;
  fs::create_directories(S.AT / "src");
  // A constant documented before the fatal end, and an object type the end cuts short.
  WRITELINES(S.AT / "src" / "half.pas",
             {"unit Half;", "interface", "const", "{S", "the limit", "}", "  Limit = 3;", "type",
              "{O", "lost", "}", "", "  TLost=object", "  end;", "implementation", "end."});
  // A method's block above a property, which declares nothing counted; the ancestor is the
  // first name in the parentheses.
  WRITELINES(S.AT / "src" / "stray.pas",
             {"unit Stray;", "interface", "const", "{S", "the first", "}", "  First = 1;", "type",
              "{O", "a kid", "}", "  TKid=object(TBase, TOther)", "{M", "no method", "}",
              "    property Size: integer read First;", "{M", "a real one", "}",
              "    procedure Go;", "  end;", "implementation", "end."});
  const RAN R = RUN(S.AT, {"-q", "-o", "site", "-j", "1", "src"});
  EXPECT_EQ(1, R.STATUS) << R.OUT << R.ERR;
  const fs::path SITE = S.AT / "site";
  for (const char* UNIT : {"half", "stray"})
    EXPECT_TRUE(SAMEASKAVRIN2A(SITE / UNIT, S.AT / "src" / (std::string(UNIT) + ".pas"), ""));
  const std::string UNITS = READWHOLE(SITE / "units.htm");
  EXPECT_NE(std::string::npos,
            UNITS.find("at line 12</td><td>0 / 2</td><td>0.0%</td>"
                       "<td><a href=\"kavrin2a-api/half.htm\">API</a></td></tr>\n"));
  EXPECT_NE(std::string::npos,
            UNITS.find("<td>3 / 3</td><td>100.0%</td>"
                       "<td><a href=\"kavrin2a-api/stray.htm\">API</a></td></tr>\n"));
  EXPECT_NE(std::string::npos,
            UNITS.find("<tr><td colspan=\"8\">total</td><td>3 / 5</td><td>60.0%</td><td></td>"
                       "</tr>\n"));
  EXPECT_NE(std::string::npos, UNITS.find("<tr><td>2</td><td>3 / 5</td><td>60.0%</td></tr>\n"));
  // The fatal unit's names are listed too, leading to its API entries; the property, which
  // coverage does not count, is listed as the API page lists it, leading to its entry there.
  const std::string NAMES = NAMESPAGES(SITE);
  EXPECT_NE(std::string::npos,
            NAMES.find("<tr><td><a href=half.htm#Limit>Limit</a>"
                       "<td>constant<td><a href=half.htm>Half</a>\n"));
  EXPECT_NE(std::string::npos, NAMES.find("<a href=half.htm#TLost>TLost</a>"));
  EXPECT_NE(std::string::npos,
            NAMES.find("<tr><td><a href=stray.htm#TKid.Size>TKid.Size</a>"
                       "<td>property<td>"));
  EXPECT_EQ(6u, COUNTOF(NAMES, "<tr><td>"));
  EXPECT_NE(std::string::npos,
            READWHOLE(SITE / "coverage.htm")
                .find("<tr><td><a href=\"kavrin2a-coverage/half.htm\">Half</a></td>"
                      "<td>0 / 2</td><td>0.0%</td><td>2</td><td>0</td>"
                      "<td><a href=\"kavrin2a-api/half.htm\">API</a></td></tr>\n"
                      "<tr><td><a href=\"kavrin2a-coverage/stray.htm\">Stray</a></td>"
                      "<td>3 / 3</td><td>100.0%</td><td>0</td><td>1</td>"
                      "<td><a href=\"kavrin2a-api/stray.htm\">API</a></td></tr>\n"));
  EXPECT_NE(std::string::npos,
            READWHOLE(SITE / "kavrin2a-coverage" / "half.htm")
                .find("<h2>Undocumented declarations</h2>\n<table border=\"1\">\n"
                      "<tr><th>kind</th><th>name</th><th>line</th></tr>\n"
                      "<tr><td>constant</td><td>Limit</td><td>7</td></tr>\n"
                      "<tr><td>object type</td><td>TLost</td><td>13</td></tr>\n</table>\n</main>"));
  EXPECT_NE(std::string::npos,
            READWHOLE(SITE / "kavrin2a-coverage" / "stray.htm")
                .find("<p>every declaration is documented</p>\n"
                      "<h2>Tags that document no declaration</h2>\n<table border=\"1\">\n"
                      "<tr><th>tag of</th><th>line</th></tr>\n"
                      "<tr><td>method</td><td>13</td></tr>\n</table>\n</main>"));
  EXPECT_EQ(PAGEHEAD(2) +
                "<div class=\"kavrin-wide\">\n<ul>\n<li>TBase\n<ul>\n"
                "<li><a href=\"kavrin2a-frames/stray/TKid.htm\">TKid</a> "
                "(<a href=\"stray/index.htm\">Stray</a>)</li>\n"
                "</ul></li>\n</ul>\n</div>\n" + PAGEFOOT,
            READWHOLE(SITE / "hierarchy.htm"));
}

TEST(NAMESPAGE, EveryDeclarationHasItsRowAndThePagesSplitByPrefix) {
  // "b0" twice in other spelling and as another kind: each its own row, on the page of "b".
  std::vector<UNIT> UNITS{UNIT{"a.pas", "a", ""}};
  std::vector<UNITRESULT> RESULTS(1);
  RESULTS[0].AT = OUTCOME::COMPLETED;
  RESULTS[0].UNITNAME = "A";
  RESULTS[0].ADDDECLARATION(KINDCONSTANT, "b0", "", 1, true, "");
  RESULTS[0].ADDDECLARATION(KINDCONSTANT, "B0", "", 2, true, "");
  RESULTS[0].ADDDECLARATION(KINDVARIABLE, "b0", "", 3, true, "");
  const PROJECTPAGES PAGES = MAKEPROJECTPAGES(UNITS, RESULTS, PAGECOLOURS{});
  ASSERT_EQ(2u, PAGES.MORE.size());
  EXPECT_EQ("kavrin2a-names/b.htm", PAGES.MORE[0].NAME);
  EXPECT_NE(std::string::npos,
            PAGES.MORE[0].BYTES.find(
                "<tr><td><a href=a.htm#b0>b0</a><td>constant"
                "<td><a href=../a/index.htm>A</a>\n"
                "<tr><td><a href=a.htm#B0>B0</a><td>constant"
                "<td><a href=../a/index.htm>A</a>\n"
                "<tr><td><a href=a.htm#b0-2>b0</a><td>variable<td>"));
}

TEST(SPLITNAMES, PagesByInitialThenByLongerPrefixes) {
  // NAMES from FIRST on, numbered with DIGITS digits after PREFIX.
  const auto NUMBERED = [](const std::string& PREFIX, int FIRST, int COUNT) {
    std::vector<std::string> V;
    for (int I = FIRST; I < FIRST + COUNT; ++I) {
      char N[16];
      std::snprintf(N, sizeof N, "%04d", I);
      V.push_back(PREFIX + N);
    }
    return V;
  };
  const auto JOINED = [](std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
  };
  const std::string LONG(120, 'a');
  using PAGE = std::tuple<std::string, std::size_t, std::size_t>;  // file, first row, rows
  const struct {
    const char* WHAT;
    std::vector<std::string> NAMES;  // in the names' order
    std::size_t MOST;
    std::vector<PAGE> PAGES;
  } CASES[] = {
      {"5,000 under one letter", NUMBERED("t", 0, 5000), 5000, {{"t", 0, 5000}}},
      {"5,001 under one letter split by the next",
       JOINED(NUMBERED("Ta", 0, 2600), NUMBERED("tB", 0, 2401)), 5000,
       {{"ta", 0, 2600}, {"tb", 2600, 2401}}},
      {"5,001 that share a prefix split where they part", NUMBERED("TList", 0, 5001), 5000,
       {{"tlist0-tlist4", 0, 5000}, {"tlist5", 5000, 1}}},
      {"digits, underscores, letters in either case and non-ASCII initials",
       {"1st", "_x", "a", "B", "\xC3\xA8re", "\xC3\xA9t\xC3\xA9"}, 3,
       {{"1", 0, 1}, {"_5f", 1, 1}, {"a", 2, 1}, {"b", 3, 1}, {"_c3_a8", 4, 1},
        {"_c3_a9", 5, 1}}},
      {"a name that ends where others go on, packed with its neighbour", {"t", "ta", "tb"}, 2,
       {{"t-ta", 0, 2}, {"tb", 2, 1}}},
      {"more names of one spelling than a page takes", {"X", "x", "X", "y"}, 2,
       {{"x", 0, 2}, {"x.2", 2, 1}, {"y", 3, 1}}},
      {"a prefix too long for a file's name", {LONG + "1", LONG + "2"}, 1,
       {{"a.p1", 0, 1}, {"a.p2", 1, 1}}},
      {"runs of three, one and four names under one letter",
       JOINED(JOINED(NUMBERED("tA", 0, 3), NUMBERED("tB", 0, 1)), NUMBERED("tC", 0, 4)), 4,
       {{"ta-tb", 0, 4}, {"tc", 4, 4}}},
  };
  for (const auto& C : CASES) {
    std::vector<PAGE> GOT;
    for (const NAMESPAGE& P : SPLITNAMES(C.NAMES, C.MOST))
      GOT.emplace_back(P.FILE, P.FROM, P.COUNT);
    EXPECT_EQ(C.PAGES, GOT) << C.WHAT;
  }
  const std::vector<NAMESPAGE> PACKED = SPLITNAMES({"t", "ta", "tb"}, 2);
  EXPECT_EQ("t-ta", PACKED[0].PREFIXES);
  EXPECT_EQ("t", PACKED[0].INITIAL);
}

TEST(LISTEDROWS, ThePlacesOfTheRowsOfEveryKindButOne) {
  constexpr std::uint8_t OUT = 10;  // an operator's
  const struct {
    const char* WHAT;
    std::vector<std::uint8_t> ORDERS;
    std::vector<std::size_t> PLACES;
  } CASES[] = {
      {"none left out", {0, 1, 2}, {0, 1, 2}},
      {"the first and the last", {OUT, 1, 2, OUT}, {1, 2}},
      {"two together in the middle", {0, OUT, OUT, 3, 4}, {0, 3, 4}},
      {"every one", {OUT, OUT}, {}},
      {"no rows", {}, {}},
  };
  for (const auto& C : CASES) {
    std::vector<NAMEREF> ROWS;
    for (const std::uint8_t O : C.ORDERS) ROWS.push_back(NAMEREF{0, 0, 0, 1, 1, O});
    const LISTEDROWS L(ROWS, OUT);
    std::vector<std::size_t> GOT;
    for (std::size_t I = 0; I < L.size(); ++I) GOT.push_back(L[I]);
    EXPECT_EQ(C.PLACES, GOT) << C.WHAT;
  }
}

// A tag block documents every declaration whose name its page shows: all the names of one
// variable line, the first constant of a line only (the constants page shows its text alone),
// a declaration over two lines, the names of a field line, and every routine of a method's line.
TEST(COVERAGE, ABlockDocumentsEveryNameThatItsPageShows) {
  SCRATCH S;
  fs::create_directories(S.AT / "src");
  WRITELINES(S.AT / "src" / "many.pas",
             {"unit Many;", "interface", "const", "{S", "two constants", "}",          // 1-6
              "  Pi2 = 6.28; Euler = 2.71;", "var", "{V", "three reals", "}",          // 7-11
              "  X, Y, Z: real;", "{V", "over two lines", "}", "  First,",             // 12-16
              "    Second: integer; Third: integer;", "type", "{O", "a shape", "}",    // 17-21
              "  TShape=object", "{F", "two fields", "}", "    Left, Top: integer;",    // 22-26
              "{M", "two on a line", "}", "    procedure Show; procedure Hide;",       // 27-30
              "  end;", "implementation", "end."});
  // The settings that give the constants and the variables their pages.
  WRITELINES(S.AT / "kavrin.ini", {"[COMMON]", "CONSTINFO=YES", "VARINFO=YES"});
  const RAN R = RUN(S.AT, {"-q", "-o", "site", "src"});
  EXPECT_EQ(0, R.STATUS) << R.OUT << R.ERR;
  EXPECT_EQ("1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 84.6% documented\n", R.OUT);
  const fs::path SITE = S.AT / "site";
  EXPECT_TRUE(SAMEASKAVRIN2A(SITE / "many", S.AT / "src" / "many.pas", S.AT / "kavrin.ini"));
  EXPECT_EQ("{\"path\": \"src/many.pas\", \"folder\": \"many\", \"name\": \"Many\", "
            "\"status\": \"documented\", \"fatal\": null, \"uses\": [], "
            "\"totals\": {\"declared\": 13, \"documented\": 11}, "
            "\"json\": \"kavrin2a-json/many.json\", " +
                DECLARATIONSOF({ENTRYOF("many", "constant", "Pi2", "", 7, "consts.htm"),
                                ENTRYOF("many", "constant", "Euler", "", 7, ""),
                                ENTRYOF("many", "variable", "X", "", 12, "vars.htm"),
                                ENTRYOF("many", "variable", "Y", "", 12, "vars.htm"),
                                ENTRYOF("many", "variable", "Z", "", 12, "vars.htm"),
                                ENTRYOF("many", "variable", "First", "", 16, "vars.htm"),
                                ENTRYOF("many", "variable", "Second", "", 17, "vars.htm"),
                                ENTRYOF("many", "variable", "Third", "", 17, ""),
                                ENTRYOF("many", "object type", "TShape", "", 22, "TShape.htm"),
                                ENTRYOF("many", "field", "Left", "TShape", 26, "TShape.htm"),
                                ENTRYOF("many", "field", "Top", "TShape", 26, "TShape.htm"),
                                ENTRYOF("many", "method", "Show", "TShape", 30, "TShape.htm"),
                                ENTRYOF("many", "method", "Hide", "TShape", 30, "TShape.htm")}),
            UNITENTRY(READWHOLE(SITE / "index.json"), "src/many.pas"));
  EXPECT_NE(std::string::npos, READWHOLE(SITE / "units.htm")
                                   .find("<td colspan=\"8\">total</td><td>11 / 13</td>"
                                         "<td>84.6%</td><td></td></tr>\n"));
  // No block is left over as one that documents nothing.
  EXPECT_EQ(std::string::npos, READWHOLE(SITE / "kavrin2a-coverage" / "many.htm")
                                   .find("Tags that document no declaration"));
  EXPECT_NE(std::string::npos, READWHOLE(SITE / "coverage.htm")
                                   .find("<td>11 / 13</td><td>84.6%</td><td>2</td><td>0</td>"));
}

// A unit whose run fails after its source was read, at whatever step, counts every declaration
// of it as undocumented, so that the bound of 100 is not met; index.json gives its fatal line as
// the console shows it. The project: good.pas, whose one constant is documented, and bad.pas.
TEST(COVERAGE, AFailedUnitCountsItsDeclarationsWhateverStepFailed) {
  const std::vector<std::string> PLAIN = {"unit Bad;", "interface", "const", "{S", "the limit",
                                          "}", "  Limit = 3;", "var", "  Count: integer;",
                                          "implementation", "end."};
  enum OBSTACLE { NONE, LINK, FILE };
  static const struct {
    const char* WHAT;
    std::vector<std::string> BAD;
    OBSTACLE IN;  // what stands where the unit's folder goes
    const char* NAME;  // in index.json
    const char* FATAL;  // the fatal line on the console without "src/bad.pas:"
    const char* JSONFATAL;
    std::vector<std::string> DECLARATIONS;
    const char* SHARE;
  } CASES[] = {
      {"its folder refused: a link", PLAIN, LINK, "null",
       "0: fatal: cannot create \"site/bad\": Not a directory",
       "{\"line\": 0, \"text\": \"cannot create \\\"site/bad\\\": Not a directory\"}",
       {ENTRYOF("bad", "constant", "Limit", "", 7, ""),
        ENTRYOF("bad", "variable", "Count", "", 9, "")},
       "1 / 3</td><td>33.3%"},
      {"its folder refused: a file", PLAIN, FILE, "null",
       "0: fatal: cannot create \"site/bad\": Not a directory",
       "{\"line\": 0, \"text\": \"cannot create \\\"site/bad\\\": Not a directory\"}",
       {ENTRYOF("bad", "constant", "Limit", "", 7, ""),
        ENTRYOF("bad", "variable", "Count", "", 9, "")},
       "1 / 3</td><td>33.3%"},
      {"a page refused",
       {"unit Bad;", "interface", "const", "{S", "the limit", "}", "  Limit = 3;", "type", "{O",
        "a name that no file can take", "}", "  TBack\\Slash=object", "  end;",
        "implementation", "end."},
       NONE, "\"Bad\"", "0: fatal: cannot create \"TBack\\Slash.htm\": Invalid argument",
       "{\"line\": 0, \"text\": \"cannot create \\\"TBack\\\\Slash.htm\\\": Invalid argument\"}",
       {ENTRYOF("bad", "constant", "Limit", "", 7, "")}, "1 / 2</td><td>50.0%"},
      {"a fatal diagnostic",
       {"unit Bad;", "interface", "const", "{S", "the limit", "}", "  Limit = 3;", "type", "{O",
        "lost", "}", "", "  TLost=object", "  end;", "implementation", "end."},
       NONE, "\"Bad\"",
       "12: fatal: \"=object\"-statement has to follow \"{O...} [{I..}]\" on the next line",
       "{\"line\": 12, \"text\": \"\\\"=object\\\"-statement has to follow "
       "\\\"{O...} [{I..}]\\\" on the next line\"}",
       {ENTRYOF("bad", "constant", "Limit", "", 7, ""),
        ENTRYOF("bad", "object type", "TLost", "", 13, "")},
       "1 / 3</td><td>33.3%"},
  };
  for (const auto& C : CASES) {
    SCRATCH S;
    fs::create_directories(S.AT / "src");
    WRITELINES(S.AT / "src" / "good.pas", {"unit Good;", "interface", "const", "{S", "one", "}",
                                           "  One = 1;", "implementation", "end."});
    // The site is made first without bad.pas; then its folder's place is taken.
    ASSERT_EQ(0, RUN(S.AT, {"-q", "-o", "site", "src"}).STATUS) << C.WHAT;
    fs::create_directory(S.AT / "elsewhere");
    if (C.IN == LINK) fs::create_directory_symlink(S.AT / "elsewhere", S.AT / "site" / "bad");
    if (C.IN == FILE) std::ofstream(S.AT / "site" / "bad") << "mine\n";
    WRITELINES(S.AT / "src" / "bad.pas", C.BAD);
    const RAN R = RUN(S.AT, {"-q", "-o", "site", "--fail-under", "100", "src"});
    EXPECT_EQ(4, R.STATUS) << C.WHAT;
    const std::string SHARE = C.SHARE;
    EXPECT_EQ("src/bad.pas:" + std::string(C.FATAL) + "\n2 units: 1 documented, 1 failed; " +
                  "0 hints, 0 warnings, " + SHARE.substr(SHARE.rfind('>') + 1) + " documented\n",
              R.OUT)
        << C.WHAT;
    EXPECT_EQ("{\"path\": \"src/bad.pas\", \"folder\": \"bad\", \"name\": " + std::string(C.NAME) +
                  ", \"status\": \"failed\", \"fatal\": " + C.JSONFATAL +
                  ", \"uses\": [], \"totals\": {\"declared\": " +
                  std::to_string(C.DECLARATIONS.size()) +
                  ", \"documented\": 0}, \"json\": \"kavrin2a-json/bad.json\", " +
                  DECLARATIONSOF(C.DECLARATIONS),
              UNITENTRY(READWHOLE(S.AT / "site" / "index.json"), "src/bad.pas"))
        << C.WHAT;
    EXPECT_NE(std::string::npos,
              READWHOLE(S.AT / "site" / "units.htm")
                  .find("<td colspan=\"8\">total</td><td>" + SHARE + "</td><td></td></tr>\n"))
        << C.WHAT;
    // Nothing was written through the link, and the file in the folder's place stays.
    EXPECT_TRUE(fs::is_empty(S.AT / "elsewhere")) << C.WHAT;
    if (C.IN == FILE) {
      EXPECT_EQ("mine\n", READWHOLE(S.AT / "site" / "bad")) << C.WHAT;
    }
  }
}
