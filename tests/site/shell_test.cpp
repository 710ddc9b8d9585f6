// The site's own files around the unit folders: the shell, the framesets that show a page inside
// its unit's frames, the coverage page, index.json and the search's data, in process on results
// made by hand and end to end on the example project.

#include "site/pages/shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "site/pages/apirun.h"
#include "site/pages/indexjson.h"
#include "site/pages/namerows.h"
#include "site/pages/pageaddress.h"
#include "site/pages/projectpages.h"
#include "site/pages/search.h"
#include "tests/site/pagehead.h"
#include "tests/siterun.h"

namespace {

// Goes on one character past the start of each match, so overlapping matches count too: "aa" is
// found three times in "aaaa".
std::size_t COUNTOF(const std::string& TEXT, const std::string& PART) {
  std::size_t N = 0;
  for (auto AT = TEXT.find(PART); AT != std::string::npos; AT = TEXT.find(PART, AT + 1)) ++N;
  return N;
}

// A declaration with its texts.
struct DECLARED {
  // One of the KIND constants, such as KINDOBJECT. DATASCRIPT shows it as a digit and INDEXJSON as
  // words.
  std::uint8_t KIND;
  // An empty OWNER means that the declaration belongs to no object type: it comes out as null in
  // index.json and as 0 among the owners of the data script. The struct only points at the texts,
  // which here are string literals.
  const char *NAME, *OWNER;
  std::uint32_t LINE;
  bool DOCUMENTED;
  // Relative to the unit's folder, so "consts.htm" in "geo/Shapes" is listed as
  // "geo/Shapes/consts.htm". Empty when the declaration has no page, which is listed as null.
  const char* PAGE;
};

// Takes each value as a parameter, so that one left out does not compile; a braced list that is
// too short would silently leave the last fields zero.
DECLARED DECL(std::uint8_t KIND, const char* NAME, const char* OWNER, std::uint32_t LINE,
              bool DOCUMENTED, const char* PAGE) {
  return DECLARED{KIND, NAME, OWNER, LINE, DOCUMENTED, PAGE};
}

// Gives R the DECLARATIONS, which the site's own reading of a unit that it read (READ) found as
// well, each with its anchor and no comment.
void DECLARE(UNITRESULT& R, const std::vector<DECLARED>& DECLARATIONS) {
  for (const DECLARED& D : DECLARATIONS) {
    R.ADDDECLARATION(D.KIND, D.NAME, D.OWNER, D.LINE, D.DOCUMENTED, D.PAGE);
    if (!R.READ) continue;
    std::uint32_t REPEAT = 1;  // the anchor's number: one more than the declarations so far
    for (const APIDECLARATION& E : R.API)
      REPEAT += R.APITEXT(E.NAME()) == D.NAME && R.APITEXT(E.OWNER()) == D.OWNER;
    APIDECLARATION A{};
    A.SETNAME(R.KEEPAPITEXT(D.NAME));
    A.SETOWNER(R.KEEPAPITEXT(D.OWNER));
    A.REPEAT = REPEAT > 1 ? REPEAT : 0;
    A.LINE = D.LINE;
    A.PAGE = R.DECLARATIONS.back().PAGE;
    A.KIND = D.KIND;
    A.COUNTED = REPEAT == 1;
    A.DOCUMENTED = D.DOCUMENTED;
    R.API.push_back(A);
  }
}

// Three units: "geo/Shapes" completed, with a member of an object type and an undocumented
// method; "Bad" ended on a fatal diagnostic, its one declaration undocumented; and one refused
// before it was read.
struct PROJECT {
  // Runs parallel to RESULTS: the result at a position belongs to the unit at the same position.
  // The third path holds quotes, a control character and a byte that is not UTF-8, to show how
  // each is written out.
  std::vector<UNIT> UNITS{UNIT{"src/geo/shapes.pas", "geo/Shapes", ""},
                          UNIT{"src/bad.pas", "bad", ""},
                          UNIT{"src/\"odd\"\x01\xFF.pas", "odd", "cannot open it"}};
  // Made anew for each PROJECT, so a test may change its own results without any effect on the
  // others.
  std::vector<UNITRESULT> RESULTS = MAKE();

  static std::vector<UNITRESULT> MAKE() {
    std::vector<UNITRESULT> R(3);
    R[0].AT = OUTCOME::COMPLETED;
    R[0].UNITNAME = "Shapes";
    R[0].READ = true;
    R[0].READFILES = {"src/geo/shapes.pas"};
    R[0].SOURCENAMES = {"geo/Shapes.pas"};
    R[0].USES = {"Base", "\"x\""};
    DECLARE(R[0], {DECL(KINDCONSTANT, "area", "", 4, true, "consts.htm"),
                   DECL(KINDOBJECT, "TShape", "", 7, true, "TShape .htm"),
                   DECL(KINDMETHOD, "Area", "TShape", 9, true, "TShape .htm"),
                   DECL(KINDMETHOD, "Draw", "TShape", 10, false, ""),
                   DECL(KINDVARIABLE, "Shapes", "", 14, true, "")});
    R[1].AT = OUTCOME::FATAL;
    R[1].UNITNAME = "Bad";
    R[1].READ = true;
    R[1].READFILES = {"src/bad.pas"};
    R[1].SOURCENAMES = {"bad.pas"};
    R[1].DIAGNOSTICS = {DIAGNOSTIC{ERRFATAL, 3, "too many \"objects\"\t, max. 30"}};
    DECLARE(R[1], {DECL(KINDTYPE, "T\xE9", "", 2, false, "")});
    R[2].FAILURE = "cannot open it";  // as the site gives a refused unit
    return R;
  }
};

}  // namespace

TEST(INDEXJSON, EveryUnitWithItsDeclarationsAsWorkedOut) {
  const PROJECT P;
  EXPECT_EQ(
      "{\"version\": 2, \"totals\": {\"declared\": 6, \"documented\": 4}, \"units\": [\n"
      "{\"path\": \"src/geo/shapes.pas\", \"folder\": \"geo/Shapes\", \"name\": \"Shapes\", "
      "\"status\": \"documented\", \"fatal\": null, \"uses\": [\"Base\", \"\\\"x\\\"\"], "
      "\"totals\": {\"declared\": 5, \"documented\": 4}, "
      "\"json\": \"kavrin2a-json/geo/Shapes.json\", \"declarations\": [\n"
      "{\"kind\": \"constant\", \"name\": \"area\", \"owner\": null, \"line\": 4, "
      "\"documented\": true, \"page\": \"geo/Shapes/consts.htm\"},\n"
      "{\"kind\": \"object type\", \"name\": \"TShape\", \"owner\": null, \"line\": 7, "
      "\"documented\": true, \"page\": \"geo/Shapes/TShape .htm\"},\n"
      "{\"kind\": \"method\", \"name\": \"Area\", \"owner\": \"TShape\", \"line\": 9, "
      "\"documented\": true, \"page\": \"geo/Shapes/TShape .htm\"},\n"
      "{\"kind\": \"method\", \"name\": \"Draw\", \"owner\": \"TShape\", \"line\": 10, "
      "\"documented\": false, \"page\": null},\n"
      "{\"kind\": \"variable\", \"name\": \"Shapes\", \"owner\": null, \"line\": 14, "
      "\"documented\": true, \"page\": null}]},\n"
      "{\"path\": \"src/bad.pas\", \"folder\": \"bad\", \"name\": \"Bad\", \"status\": \"failed\", "
      "\"fatal\": {\"line\": 3, \"text\": \"too many \\\"objects\\\"\\u0009, max. 30\"}, "
      "\"uses\": [], \"totals\": {\"declared\": 1, \"documented\": 0}, "
      "\"json\": \"kavrin2a-json/bad.json\", \"declarations\": [\n"
      "{\"kind\": \"type\", \"name\": \"T\uFFFD\", \"owner\": null, \"line\": 2, "
      "\"documented\": false, \"page\": null}]},\n"
      "{\"path\": \"src/\\\"odd\\\"\\u0001\uFFFD.pas\", \"folder\": null, \"name\": null, "
      "\"status\": \"failed\", \"fatal\": {\"line\": 0, \"text\": \"cannot open it\"}, "
      "\"uses\": [], \"totals\": {\"declared\": 0, \"documented\": 0}, \"json\": null, "
      "\"declarations\": []}]}\n",
      INDEXJSON(P.UNITS, P.RESULTS));
}

TEST(JSONTEXT, EscapesAndReplacements) {
  // The results include the surrounding quotes. Bytes that are not UTF-8 are replaced one by one,
  // so the three bytes of a surrogate give three U+FFFD. The closing script tag stays as it is;
  // the shell loads the data from a file of its own and does not hold it inline.
  static const struct {
    const char* IN;
    const char* OUT;
  } CASES[] = {
      {"", "\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"\n\r\x1F\x7F", "\"\\u000a\\u000d\\u001f\\u007f\""},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},       // UTF-8 stays
      {"caf\xE9", "\"caf\uFFFD\""},             // a Latin-1 byte does not
      {"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},  // nor a surrogate's bytes
      {"</script>", "\"</script>\""},
  };
  for (const auto& C : CASES) EXPECT_EQ(C.OUT, JSONTEXT(C.IN)) << C.IN;
}

TEST(DATASCRIPT, EachIncludeFileWithTheFirstUnitThatReadsIt) {
  PROJECT P;
  // A unit's own source read as an include by another stays that unit's; so does a file both
  // units read. The refused unit reads nothing.
  P.RESULTS[0].SOURCENAMES = {"geo/Shapes.pas", "include-1/a.inc", "bad.pas"};
  P.RESULTS[1].SOURCENAMES = {"bad.pas", "geo/b.inc", "include-1/a.inc", "geo/b.inc"};
  const std::string DATA = DATASCRIPT(P.UNITS, P.RESULTS);
  const std::string_view TAIL = "\"count\": 6,\n\"includes\": {\n"
                                "\"include-1/a.inc\": 0,\n\"geo/b.inc\": 1}};\n";
  ASSERT_GE(DATA.size(), TAIL.size());
  EXPECT_EQ(TAIL, DATA.substr(DATA.size() - TAIL.size()));
}

TEST(DATASCRIPT, TheUnitsAndThePartsThenEachPartInTheNamesOrder) {
  const PROJECT P;
  // By qualified name case-blind: "area", "Shapes", then the four of "t": "TShape",
  // "TShape.Area", "TShape.Draw" and Bad's "T\xE9", whose byte stands after "s".
  EXPECT_EQ(
      "var KAVRIN2ADATA = {\"version\": 2,\n\"units\": [\n"
      "{\"name\": \"Shapes\", \"api\": \"kavrin2a-api/geo/Shapes.htm\"},\n"
      "{\"name\": \"Bad\", \"api\": \"kavrin2a-api/bad.htm\"},\n"
      // the refused unit shows its folder
      "{\"name\": \"odd\", \"api\": null}],\n"
      "\"kinds\": [\"constant\",\"type\",\"variable\",\"object type\",\"field\",\"constructor\","
      "\"destructor\",\"method\",\"procedure\",\"function\",\"operator\",\"property\",\"record\","
      "\"interface\"],\n"
      "\"places\": [1,0,1,0,2,2,2,2,2,2,2,2,0,0],\n"
      "\"parts\": [\n"
      "{\"initial\": \"a\", \"prefixes\": \"a\", \"script\": \"kavrin2a-search/a.js\", "
      "\"count\": 1},\n"
      "{\"initial\": \"s\", \"prefixes\": \"s\", \"script\": \"kavrin2a-search/s.js\", "
      "\"count\": 1},\n"
      "{\"initial\": \"t\", \"prefixes\": \"t\", \"script\": \"kavrin2a-search/t.js\", "
      "\"count\": 4}],\n"
      "\"count\": 6,\n\"includes\": {}};\n",
      DATASCRIPT(P.UNITS, P.RESULTS));
  const PROJECTDATA D = MAKEPROJECT(P.UNITS, P.RESULTS);
  const std::vector<SEARCHPART> PARTS = SEARCHPARTS(D);
  ASSERT_EQ(3u, PARTS.size());
  const auto PART = [&](std::size_t K) {
    return GATHERED([&](PAGEOUT& OUT) { WRITESEARCHPART(D, PARTS, K, OUT); });
  };
  // The variable is documented on no page: it leads to its API entry.
  EXPECT_EQ("KAVRIN2APART(1, {\"names\": [\"Shapes\"],\n\"ownernames\": [],\n\"owners\": [0],\n"
            "\"kinds\": \"2\",\n\"units\": [0],\n\"documented\": \"1\",\n\"framesets\": [],\n"
            "\"pages\": [0],\n\"anchors\": [],\n\"comments\": []});\n",
            PART(1));
  // A name that is not all UTF-8 has its anchor written out.
  EXPECT_EQ("KAVRIN2APART(2, {\"names\": [\"TShape\",\"Area\",\"Draw\",\"T\uFFFD\"],\n"
            "\"ownernames\": [\"TShape\"],\n\"owners\": [0,1,1,0],\n\"kinds\": \"3771\",\n"
            "\"units\": [0,0,0,1],\n\"documented\": \"1100\",\n"
            "\"framesets\": [\"kavrin2a-frames/geo/Shapes/TShape%20.htm\"],\n"
            "\"pages\": [1,1,0,0],\n\"anchors\": [3,\"T_e9\"],\n\"comments\": []});\n",
            PART(2));
}

TEST(SEARCHPARTS, AnInitialOfMoreThanAPartTakesIsSplitByPrefix) {
  std::vector<UNIT> UNITS{UNIT{"u.pas", "u", ""}};
  std::vector<UNITRESULT> RESULTS(1);
  RESULTS[0].AT = OUTCOME::COMPLETED;
  for (int I = 0; I < 20001; ++I) {
    char NAME[16];
    std::snprintf(NAME, sizeof NAME, "%s%05d", I < 12000 ? "Ta" : "Tb", I);
    RESULTS[0].ADDDECLARATION(KINDCONSTANT, NAME, "", static_cast<std::uint32_t>(I + 1), false,
                              "");
  }
  const PROJECTDATA D = MAKEPROJECT(UNITS, RESULTS);
  const std::vector<SEARCHPART> PARTS = SEARCHPARTS(D);
  ASSERT_EQ(2u, PARTS.size());
  EXPECT_EQ("kavrin2a-search/ta.js", PARTS[0].SCRIPT);
  EXPECT_EQ(12000u, PARTS[0].TO - PARTS[0].FROM);
  EXPECT_EQ("kavrin2a-search/tb.js", PARTS[1].SCRIPT);
  EXPECT_EQ(20001u, PARTS[1].TO);
  const std::string FIRST =
      GATHERED([&](PAGEOUT& OUT) { WRITEDATASCRIPT(D, PARTS, OUT); });
  EXPECT_NE(std::string::npos,
            FIRST.find("{\"initial\": \"t\", \"prefixes\": \"ta\", "
                       "\"script\": \"kavrin2a-search/ta.js\", \"count\": 12000},\n"
                       "{\"initial\": \"t\", \"prefixes\": \"tb\", "
                       "\"script\": \"kavrin2a-search/tb.js\", \"count\": 8001}],\n"));
}

TEST(NAMEROWS, EachLeadsToTheTagPageThatDocumentsItElseToItsAPIEntry) {
  PROJECT P;
  // A second Draw of TShape is numbered on the API page.
  DECLARE(P.RESULTS[0], {DECL(KINDMETHOD, "Draw", "TShape", 11, false, "")});
  std::vector<std::string> GOT;
  for (const NAMEROW& R : NAMEROWS(P.UNITS, P.RESULTS))
    GOT.push_back(QUALIFIEDNAME(R) + " " + R.TARGET);
  EXPECT_EQ((std::vector<std::string>{
                "area kavrin2a-frames/geo/Shapes/consts.htm",
                "Shapes kavrin2a-api/geo/Shapes.htm#Shapes",
                "TShape kavrin2a-frames/geo/Shapes/TShape%20.htm",
                "TShape.Area kavrin2a-frames/geo/Shapes/TShape%20.htm",
                "TShape.Draw kavrin2a-api/geo/Shapes.htm#TShape.Draw",
                "TShape.Draw kavrin2a-api/geo/Shapes.htm#TShape.Draw-2",
                "T\xE9 kavrin2a-api/bad.htm#T_e9"}),
            GOT);
  // A unit that ended on a fatal diagnostic leads only to its API page, never into its folder.
  P.RESULTS[0].AT = OUTCOME::FATAL;
  for (const NAMEROW& R : NAMEROWS(P.UNITS, P.RESULTS))
    EXPECT_EQ(0u, R.TARGET.find("kavrin2a-api/")) << R.TARGET;
}

TEST(NAMESPAGES, AnIndexAndAPageForEachInitial) {
  const PROJECT P;
  const PROJECTPAGES PAGES = MAKEPROJECTPAGES(P.UNITS, P.RESULTS, PAGECOLOURS{});
  EXPECT_EQ(PAGEHEAD(1) +
                "<p>6 names on 3 pages, every declaration but operators, sorted case-blind.</p>\n"
                "<div class=\"kavrin-wide\">\n<table border=\"1\">\n"
                "<tr><th>names</th><th>from</th><th>to</th><th>count</th></tr>\n"
                "<tr><td><a href=\"kavrin2a-names/a.htm\">a</a></td><td>area</td><td>area</td>"
                "<td>1</td></tr>\n"
                "<tr><td><a href=\"kavrin2a-names/s.htm\">s</a></td><td>Shapes</td><td>Shapes</td>"
                "<td>1</td></tr>\n"
                "<tr><td><a href=\"kavrin2a-names/t.htm\">t</a></td><td>TShape</td>"
                "<td>T\uFFFD</td><td>4</td></tr>\n"
                "</table>\n</div>\n" + PAGEFOOT,
            PAGES.NAMES);
  std::map<std::string, std::string> MORE;
  for (const auto& F : PAGES.MORE) MORE[F.NAME] = F.BYTES;
  // The rows' links are written from the folder of the API pages, the page's base.
  const std::string SHAPES = "<a href=../geo/Shapes/index.htm>Shapes</a>";
  EXPECT_EQ(PAGEHEAD(1, "../", "Names: t", true) +
                "<nav class=\"kavrin-pages\" aria-label=\"names pages\"><a href=\"../names.htm\">"
                "all names</a> <a href=\"../kavrin2a-names/s.htm\">previous: s</a></nav>\n"
                "<table border=\"1\">\n<tr><th>name</th><th>kind</th><th>unit</th></tr>\n"
                "<tr><td><a href=../kavrin2a-frames/geo/Shapes/TShape%20.htm>TShape</a>"
                "<td>object type<td>" + SHAPES + "\n"
                "<tr><td><a href=../kavrin2a-frames/geo/Shapes/TShape%20.htm>TShape.Area</a>"
                "<td>method<td>" + SHAPES + "\n"
                "<tr><td><a href=geo/Shapes.htm#TShape.Draw>TShape.Draw</a>"
                "<td>method<td>" + SHAPES + "\n"
                // the fatal unit's name and the unit lead to its API page
                "<tr><td><a href=bad.htm#T_e9>T\uFFFD</a><td>type"
                "<td><a href=bad.htm>Bad</a>\n"
                "</table>\n" + PAGEFOOT,
            MORE["kavrin2a-names/t.htm"]);
  EXPECT_NE(std::string::npos,
            MORE["kavrin2a-names/s.htm"].find(
                "<a href=\"../kavrin2a-names/a.htm\">previous: a</a> "
                "<a href=\"../kavrin2a-names/t.htm\">next: t</a></nav>\n"));
}

TEST(COVERAGEPAGE, ASummaryByFolderAndAPageForEachUnit) {
  PROJECT P;
  P.RESULTS[0].STRAYTAGS = {STRAYTAG{KINDVARIABLE, 12}};
  // Each folder's part is laid out when it comes into view: its heading and three or four rows.
  const auto FOLDER = [](const std::string& NAME, int HEIGHT) {
    return "<div class=\"kavrin-unit\" style=\"contain-intrinsic-size:auto " +
           std::to_string(HEIGHT) + "px\">\n<h2>" + NAME + "</h2>\n";
  };
  const std::string HEADER =
      "<div class=\"kavrin-wide\">\n<table border=\"1\">\n<tr><th>unit</th>"
      "<th>documented / declared</th><th>documented</th><th>undocumented</th>"
      "<th>stray tags</th><th>API</th></tr>\n";
  const PROJECTPAGES PAGES = MAKEPROJECTPAGES(P.UNITS, P.RESULTS, PAGECOLOURS{});
  EXPECT_EQ(PAGEHEAD(3) + FOLDER("geo", 106) + HEADER +
                "<tr><td><a href=\"kavrin2a-coverage/geo/Shapes.htm\">Shapes</a></td>"
                "<td>4 / 5</td><td>80.0%</td><td>1</td><td>1</td>"
                "<td><a href=\"kavrin2a-api/geo/Shapes.htm\">API</a></td></tr>\n"
                "<tr><td>total</td><td>4 / 5</td><td>80.0%</td><td>1</td><td></td><td></td></tr>\n"
                "</table>\n</div>\n</div>\n" +
                // the fatal unit and the refused one stand at the top of the site
                FOLDER(".", 128) + HEADER +
                "<tr><td><a href=\"kavrin2a-coverage/bad.htm\">Bad</a></td>"
                "<td>0 / 1</td><td>0.0%</td><td>1</td><td>0</td>"
                "<td><a href=\"kavrin2a-api/bad.htm\">API</a></td></tr>\n"
                "<tr><td>odd</td><td>0 / 0</td><td></td><td>0</td><td>0</td><td></td></tr>\n"
                "<tr><td>total</td><td>0 / 1</td><td>0.0%</td><td>1</td><td></td><td></td></tr>\n"
                "</table>\n</div>\n</div>\n"
                "<h2>Total</h2>\n<table border=\"1\">\n<tr><th>units</th>"
                "<th>documented / declared</th><th>documented</th></tr>\n"
                "<tr><td>3</td><td>4 / 6</td><td>66.7%</td></tr>\n</table>\n" + PAGEFOOT,
            PAGES.COVERAGE);
  std::map<std::string, std::string> MORE;
  for (const auto& F : PAGES.MORE) MORE[F.NAME] = F.BYTES;
  const std::string UNITHEAD =
      "<div class=\"kavrin-wide\">\n<table border=\"1\">\n<tr><th>unit</th><th>source</th>"
      "<th>documented / declared</th><th>documented</th><th>API</th></tr>\n";
  EXPECT_EQ(PAGEHEAD(3, "../../", "Coverage: Shapes") + UNITHEAD +
                "<tr><td><a href=\"../../geo/Shapes/index.htm\">Shapes</a></td>"
                "<td>src/geo/shapes.pas</td><td>4 / 5</td><td>80.0%</td>"
                "<td><a href=\"../../kavrin2a-api/geo/Shapes.htm\">API</a></td></tr>\n"
                "</table>\n</div>\n"
                "<h2>Undocumented declarations</h2>\n<table border=\"1\">\n"
                "<tr><th>kind</th><th>name</th><th>line</th></tr>\n"
                "<tr><td>method</td><td>TShape.Draw</td><td>10</td></tr>\n</table>\n"
                "<h2>Tags that document no declaration</h2>\n<table border=\"1\">\n"
                "<tr><th>tag of</th><th>line</th></tr>\n<tr><td>variable</td><td>12</td></tr>\n"
                "</table>\n" + PAGEFOOT,
            MORE["kavrin2a-coverage/geo/Shapes.htm"]);
  EXPECT_EQ(PAGEHEAD(3, "../", "Coverage: Bad") + UNITHEAD +
                "<tr><td><a href=\"../kavrin2a-api/bad.htm\">Bad</a></td><td>src/bad.pas</td>"
                "<td>0 / 1</td><td>0.0%</td>"
                "<td><a href=\"../kavrin2a-api/bad.htm\">API</a></td></tr>\n</table>\n</div>\n"
                "<h2>Undocumented declarations</h2>\n<table border=\"1\">\n"
                "<tr><th>kind</th><th>name</th><th>line</th></tr>\n"
                "<tr><td>type</td><td>T\uFFFD</td><td>2</td></tr>\n</table>\n" + PAGEFOOT,
            MORE["kavrin2a-coverage/bad.htm"]);
  // The refused unit has no page.
  EXPECT_EQ(0u, MORE.count("kavrin2a-coverage/odd.htm"));
  P.RESULTS[0].DECLARATIONS[3].DOCUMENTED = true;
  P.RESULTS[0].STRAYTAGS.clear();
  for (const auto& F : MAKEPROJECTPAGES(P.UNITS, P.RESULTS, PAGECOLOURS{}).MORE)
    if (F.NAME == "kavrin2a-coverage/geo/Shapes.htm") {
      EXPECT_NE(std::string::npos,
                F.BYTES.find("</table>\n</div>\n<p>every declaration is documented</p>\n</main>"));
    }
}

TEST(FRAMESETPAGE, TheUnitsFramesFromTheFolderOfTheFramesets) {
  EXPECT_EQ(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Shapes &amp; Co</title>\n"
      "<script src=\"../../../kavrin2a-page.js\"></script>\n"
      "</head>\n<frameset cols=\"20%,80%\"><frame src=\"../../../geo/Shapes/all.htm\" "
      "name=\"main\" title=\"overview\"><frame src=\"../../../geo/Shapes/TShape%20.htm\" "
      "name=\"sub\" title=\"page\"></frameset>\n</html>\n",
      FRAMESETPAGE("geo/Shapes", "TShape .htm", "Shapes & Co"));
  EXPECT_EQ(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>u</title>\n"
      "<script src=\"../../kavrin2a-page.js\"></script>\n"
      "</head>\n<frameset cols=\"20%,80%\"><frame src=\"../../u/all.htm\" "
      "name=\"main\" title=\"overview\"><frame src=\"../../u/consts.htm\" name=\"sub\" "
      "title=\"page\"></frameset>\n</html>\n",
      FRAMESETPAGE("u", "consts.htm", "u"));
}

TEST(SHELLPAGE, ABarOverAViewThatIsNeitherOfTheUnitsFrames) {
  const std::string S =
      SHELLPAGE(PAGECOLOURS{"#DCE6F0", "#1F3A5F", "#C0392B", "#202020"});
  for (const char* PART :
       {"<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Project</title>\n",
        // the bar a landmark of its own with the page's one heading, the view the main part
        "<body>\n<header>\n<h1 class=\"kavrin-hidden\">Project</h1>\n"
        "<div id=\"kavrin-bar\"><nav aria-label=\"project pages\"><a href=\"units.htm\"",
        "Coverage</a></nav><label>Search <input id=\"kavrin-search\" type=\"search\" "
        "role=\"combobox\" aria-autocomplete=\"list\" aria-expanded=\"false\" "
        "aria-controls=\"kavrin-options\"",
        "<div id=\"kavrin-results\" hidden><div id=\"kavrin-options\" role=\"listbox\" "
        "aria-label=\"Results\"></div><div class=\"kavrin-more\" hidden></div></div>"
        "<div id=\"kavrin-status\" class=\"kavrin-hidden\" role=\"status\"></div></div>\n"
        "</header>\n<main>\n"
        "<iframe name=\"kavrin-view\" title=\"documentation\" src=\"units.htm\"></iframe>\n"
        "</main>\n<script ",
        // what is typed in the box as large as the bar's text
        "#kavrin-bar input{font:inherit;max-width:100%}",
        "<a href=\"units.htm\" target=\"kavrin-view\" data-page=\"units.htm\">Units</a>",
        "<a href=\"names.htm\" target=\"kavrin-view\" data-page=\"names.htm\">Names</a>",
        "<a href=\"hierarchy.htm\" target=\"kavrin-view\" data-page=\"hierarchy.htm\">"
        "Object types</a>",
        "<a href=\"coverage.htm\" target=\"kavrin-view\" data-page=\"coverage.htm\">Coverage</a>",
        "<script src=\"kavrin2a-data.js\"></script>\n<script src=\"kavrin2a-search.js\"></script>\n"
        "<script src=\"kavrin2a-shell.js\"></script>\n</body>\n</html>\n",
        // white on the example's navy bar, its dark text colour on the white page
        "#kavrin-bar{flex:none;position:relative;background:#1F3A5F;color:#FFFFFF;padding:4px}",
        "#kavrin-bar a,#kavrin-bar a:visited{color:#FFFFFF;margin-right:1em}",
        "body{display:flex;flex-direction:column;background:#FFFFFF;color:#202020}",
        // the chosen result on the example's selected entry, white on it
        "#kavrin-results .kavrin-chosen{background:#C0392B;color:#FFFFFF}\n"})
    EXPECT_NE(std::string::npos, S.find(PART)) << PART;
  // With no settings the selected entry is the page's white: the chosen result is dark blue.
  const std::string PLAIN = SHELLPAGE(PAGECOLOURS{});
  for (const char* PART : {"#kavrin-results{background:#FFFFFF;color:#000000}\n",
                           "#kavrin-results .kavrin-chosen{background:#1A4F9C;color:#FFFFFF}\n"})
    EXPECT_NE(std::string::npos, PLAIN.find(PART)) << PART;
  // The settings give colours, which hold for a reader who prefers dark pages too.
  for (const char* NOT : {"name=\"main\"", "name=\"sub\"", "://", "<frame", "@media"})
    EXPECT_EQ(std::string::npos, S.find(NOT)) << NOT;
  // Without any that reads as a colour, the bar and the results turn dark for such a reader.
  EXPECT_NE(std::string::npos,
            SHELLPAGE(PAGECOLOURS{"bogus", "", "#12", " "})
                .find("@media (prefers-color-scheme:dark){\n:root{color-scheme:dark}\n"
                      "body{background:#181818;color:#E8E8E8}\n"
                      "#kavrin-bar{background:#333333;color:#E8E8E8}\n"
                      "#kavrin-bar a,#kavrin-bar a:visited{color:#E8E8E8}\n"
                      "#kavrin-bar a.kavrin-this,#kavrin-bar a.kavrin-this:visited{"
                      "background:#181818;color:#E8E8E8}\n"
                      "#kavrin-results{background:#181818;color:#E8E8E8}\n"
                      // the chosen result light blue on the dark list, black on it
                      "#kavrin-results .kavrin-chosen{background:#9CC3F5;color:#000000}\n}\n"));
  // The search loads nothing but the site's own parts and asks for nothing.
  for (const char* NOT : {"://", "fetch(", "XMLHttpRequest", "import(", "src=", "eval("})
    EXPECT_EQ(std::string::npos, SEARCHSCRIPT.find(NOT)) << NOT;
}

TEST(PAGESCRIPT, LoadsThePageScriptFromTheSitesFolder) {
  EXPECT_EQ("<script src=\"kavrin2a-page.js\"></script>\n", PAGESCRIPT(""));
  EXPECT_EQ("<script src=\"../../kavrin2a-page.js\"></script>\n", PAGESCRIPT("../../"));
  // The style sheets are linked from the same place.
  EXPECT_EQ("<link rel=\"stylesheet\" href=\"kavrin2a-pages.css\">\n",
            STYLELINK("", PROJECTSTYLENAME));
  EXPECT_EQ("<link rel=\"stylesheet\" href=\"../../kavrin2a-code.css\">\n",
            STYLELINK("../../", CODESTYLENAME));
  // The page script and the shell's address load nothing and ask for nothing, and neither takes
  // a text for code.
  for (const std::string_view SCRIPT : {OWNPAGESCRIPT, SHELLSCRIPT})
    for (const char* NOT : {"://", "fetch(", "XMLHttpRequest", "import(", "eval(", "innerHTML",
                            "Function(", "document.write"})
      EXPECT_EQ(std::string::npos, SCRIPT.find(NOT)) << NOT;
}

TEST(MAKESITEFILES, TheListedFilesThenAFramesetForEachPageOnce) {
  PROJECT P;
  // The hierarchy links the pages of the object types, declared or not; the failed unit has none.
  P.RESULTS[0].OBJECTTYPES = {{"TShape", "", "TShape .htm"}, {"TOther", "TShape", "TOther.htm"}};
  P.RESULTS[1].OBJECTTYPES = {{"TBad", "", "TBad.htm"}};
  const std::vector<SITEFILE> FILES = MAKESITEFILES(P.UNITS, P.RESULTS, PAGECOLOURS{});
  std::vector<std::string> NAMES;
  for (const SITEFILE& F : FILES) NAMES.push_back(F.NAME);
  EXPECT_EQ((std::vector<std::string>{"index.htm", "units.htm", "names.htm", "hierarchy.htm",
                                      "coverage.htm", "index.json", "kavrin2a-search.js",
                                      "kavrin2a-data.js", "kavrin2a-page.js", "kavrin2a-shell.js",
                                      "kavrin2a-code.css", "kavrin2a-pages.css",
                                      "kavrin2a-frames/geo/Shapes/consts.htm",
                                      "kavrin2a-frames/geo/Shapes/TShape .htm",
                                      "kavrin2a-frames/geo/Shapes/TOther.htm",
                                      "kavrin2a-names/a.htm", "kavrin2a-names/s.htm",
                                      "kavrin2a-names/t.htm", "kavrin2a-coverage/geo/Shapes.htm",
                                      "kavrin2a-coverage/bad.htm", "kavrin2a-search/a.js",
                                      "kavrin2a-search/s.js", "kavrin2a-search/t.js"}),
            NAMES);
  EXPECT_EQ(FRAMESETPAGE("geo/Shapes", "TOther.htm", "Shapes"), FILES[14].BYTES);
}

TEST(ENCODE, DeclarationsGoThroughThePipeWhole) {
  const PROJECT P;
  UNITRESULT BACK;
  ASSERT_TRUE(DECODE(ENCODE(P.RESULTS[0]), BACK));
  // Must stop the test on a difference, since the loop below uses positions of BACK in the
  // declarations of the original.
  ASSERT_EQ(P.RESULTS[0].DECLARATIONS.size(), BACK.DECLARATIONS.size());
  for (std::size_t I = 0; I < BACK.DECLARATIONS.size(); ++I) {
    const UNITRESULT& R = P.RESULTS[0];
    const SITEDECLARATION &A = R.DECLARATIONS[I], &B = BACK.DECLARATIONS[I];
    EXPECT_EQ(A.KIND, B.KIND);
    // A declaration holds only positions in the texts of its own result, so each name, owner and
    // page is looked up through the result it came from.
    EXPECT_EQ(R.NAMEOF(A), BACK.NAMEOF(B));
    EXPECT_EQ(R.OWNEROF(A), BACK.OWNEROF(B));
    EXPECT_EQ(A.LINE, B.LINE);
    EXPECT_EQ(A.DOCUMENTED, B.DOCUMENTED);
    EXPECT_EQ(R.PAGEOF(A), BACK.PAGEOF(B));
  }
  const std::string BYTES = ENCODE(P.RESULTS[0]);
  // One byte short is enough for a refusal. From here on only the answer of DECODE is checked, not
  // what it leaves in BACK.
  EXPECT_FALSE(DECODE(BYTES.substr(0, BYTES.size() - 1), BACK));
  // A declaration whose texts do not lie in its result's is refused; the spoilt one is TShape.Area.
  const auto SPOILT = [&](auto&& SPOIL) {
    // Spoils a fresh copy each time, so that every refusal below has a single cause.
    UNITRESULT R = P.RESULTS[0];
    SPOIL(R.DECLARATIONS[2]);
    return ENCODE(R);
  };
  // The size of the texts is the first position past their end, the smallest one that must be
  // refused.
  const std::uint32_t TEXTS = static_cast<std::uint32_t>(P.RESULTS[0].TEXTS.size());
  EXPECT_FALSE(DECODE(SPOILT([&](SITEDECLARATION& D) { D.NAMEAT = TEXTS; }), BACK));
  EXPECT_FALSE(DECODE(SPOILT([&](SITEDECLARATION& D) { D.OWNERAT = TEXTS; }), BACK));
  EXPECT_FALSE(DECODE(SPOILT([&](SITEDECLARATION& D) { D.PAGE = 3; }), BACK));  // of two pages
  // Pages count from 1, so 2 is the last of the two. That it is accepted shows that the refusal
  // above comes from the number and not from the way the copy is made.
  EXPECT_TRUE(DECODE(SPOILT([&](SITEDECLARATION& D) { D.PAGE = 2; }), BACK));
  // So is a kind past the last, of a declaration or of a tag that documents none.
  EXPECT_FALSE(DECODE(SPOILT([&](SITEDECLARATION& D) { D.KIND = KINDMETHOD + 1; }), BACK));
  // The same for tags: the last kind, KINDMETHOD, must pass before the one after it is refused, so
  // the added tag itself is not the cause.
  UNITRESULT STRAY = P.RESULTS[0];
  STRAY.STRAYTAGS.push_back(STRAYTAG{KINDMETHOD, 4});
  EXPECT_TRUE(DECODE(ENCODE(STRAY), BACK));
  STRAY.STRAYTAGS.back().KIND = KINDMETHOD + 1;
  EXPECT_FALSE(DECODE(ENCODE(STRAY), BACK));
}

// What the site's own reading found comes back whole, and a place outside its texts, a file
// past those read or a kind past the last is refused.
TEST(ENCODE, TheSitesReadingGoesThroughThePipeWhole) {
  UNITRESULT R = PROJECT().RESULTS[0];
  R.READ = true;
  R.API.clear();
  R.APINAME = "Shapes";
  R.USES = {"Objects", "Base"};
  R.READFILES = {"src/geo/shapes.pas", "src/geo/colours.inc"};
  R.SOURCENAMES = {"geo/Shapes.pas", "geo/colours.inc"};
  R.NOTES = {"include not found: gone.inc"};
  R.NOTFOUND = 1;
  const auto ADD = [&](std::uint8_t KIND, const char* NAME, const char* OWNER, std::uint16_t FILE,
                       bool COUNTED, std::uint16_t PAGE) {
    APIDECLARATION A{};
    A.SETOWNER(R.KEEPAPITEXT(OWNER));
    A.SETNAME(R.KEEPAPITEXT(NAME));
    A.REPEAT = FILE != 0 ? 2 : 0;  // the second of its anchor
    A.SETCOMMENT(R.KEEPAPITEXT("the first line"));
    if (PAGE != 0)
      R.APITAGS.push_back(UNITRESULT::APITAG{static_cast<std::uint32_t>(R.API.size()),
                                             R.KEEPAPITEXT("<b>tagged</b>")});
    A.LINE = 7;
    A.FILE = FILE;
    A.KIND = KIND;
    A.COUNTED = COUNTED;
    A.DOCUMENTED = PAGE != 0;
    A.PAGE = PAGE;
    R.API.push_back(A);
  };
  ADD(3, "TShape", "", 0, true, 2);
  ADD(11, "Size", "TShape", 1, false, 0);  // a property, from the include file
  UNITRESULT BACK;
  ASSERT_TRUE(DECODE(ENCODE(R), BACK));
  EXPECT_TRUE(BACK.READ);
  EXPECT_EQ(R.APINAME, BACK.APINAME);
  EXPECT_EQ(R.USES, BACK.USES);
  EXPECT_EQ(R.READFILES, BACK.READFILES);
  EXPECT_EQ(R.SOURCENAMES, BACK.SOURCENAMES);
  EXPECT_EQ(R.NOTES, BACK.NOTES);
  EXPECT_EQ(1u, BACK.NOTFOUND);
  ASSERT_EQ(2u, BACK.API.size());
  for (std::size_t I = 0; I < 2; ++I) {
    const APIDECLARATION &A = R.API[I], &B = BACK.API[I];
    for (const auto PLACE : {&APIDECLARATION::NAME, &APIDECLARATION::OWNER,
                             &APIDECLARATION::COMMENT})
      EXPECT_EQ(R.APITEXT((A.*PLACE)()), BACK.APITEXT((B.*PLACE)())) << I;
    EXPECT_EQ(R.APITAGOF(I), BACK.APITAGOF(I)) << I;
    EXPECT_EQ(A.REPEAT, B.REPEAT);
    EXPECT_EQ(A.LINE, B.LINE);
    EXPECT_EQ(A.FILE, B.FILE);
    EXPECT_EQ(A.KIND, B.KIND);
    EXPECT_EQ(A.COUNTED, B.COUNTED);
    EXPECT_EQ(A.DOCUMENTED, B.DOCUMENTED);
    EXPECT_EQ(R.PAGEOF(A), BACK.PAGEOF(B));
  }
  EXPECT_EQ("TShape.Size-2", APIANCHOR(BACK, BACK.API[1]));
  EXPECT_EQ("<b>tagged</b>", BACK.APITAGOF(0));
  EXPECT_EQ("", BACK.APITAGOF(1));
  const auto SPOILT = [&](auto&& SPOIL) {
    UNITRESULT S = R;
    SPOIL(S.API[1]);
    return DECODE(ENCODE(S), BACK);
  };
  const auto TEXTS = static_cast<std::uint32_t>(R.APITEXTS.size());
  EXPECT_FALSE(SPOILT([&](APIDECLARATION& A) { A.NAMEAT = TEXTS; }));
  const auto SPOILTTAG = [&](auto&& SPOIL) {
    UNITRESULT S = R;
    SPOIL(S.APITAGS[0]);
    return DECODE(ENCODE(S), BACK);
  };
  EXPECT_FALSE(SPOILTTAG([&](UNITRESULT::APITAG& T) { T.TEXT.LENGTH = TEXTS + 1; }));
  EXPECT_FALSE(SPOILTTAG([&](UNITRESULT::APITAG& T) { T.DECLARATION = 2; }));
  EXPECT_FALSE(SPOILT([&](APIDECLARATION& A) { A.FILE = 2; }));
  EXPECT_FALSE(SPOILT([&](APIDECLARATION& A) { A.KIND = 12; }));
  EXPECT_FALSE(SPOILT([&](APIDECLARATION& A) { A.PAGE = 3; }));
  EXPECT_TRUE(SPOILT([&](APIDECLARATION& A) { A.KIND = 10; }));
}

TEST(SITE, TheExampleProjectsIndexAndItsShell) {
  SCRATCH S;
  fs::copy(KAVRIN2A_EXAMPLES, S.AT / "examples", fs::copy_options::recursive);
  const RAN R = RUN(S.AT, {"-q", "-o", "site", "--ini", "examples/kavrin.ini", "examples"});
  ASSERT_EQ(0, R.STATUS) << R.OUT << R.ERR;
  const std::string INDEX = READWHOLE(S.AT / "site" / "index.json");
  // The unit of examples/text/labels.pas, worked out from its source: two object types, each
  // with a field and a method on the type's page, at the lines that declare them.
  const std::string LABELS =
      "{\"path\": \"examples/text/labels.pas\", \"folder\": \"text/labels\", \"name\": \"Labels\", "
      "\"status\": \"documented\", \"fatal\": null, "
      "\"uses\": [\"Objects\", \"Shapes\", \"Polygons\"], "
      "\"totals\": {\"declared\": 6, \"documented\": 6}, "
      "\"json\": \"kavrin2a-json/text/labels.json\", \"declarations\": [\n"
      "{\"kind\": \"object type\", \"name\": \"TLabel\", \"owner\": null, \"line\": 15, "
      "\"documented\": true, \"page\": \"text/labels/TLabel.htm\"},\n"
      "{\"kind\": \"field\", \"name\": \"Caption\", \"owner\": \"TLabel\", \"line\": 19, "
      "\"documented\": true, \"page\": \"text/labels/TLabel.htm\"},\n"
      "{\"kind\": \"method\", \"name\": \"SetCaption\", \"owner\": \"TLabel\", \"line\": 24, "
      "\"documented\": true, \"page\": \"text/labels/TLabel.htm\"},\n"
      "{\"kind\": \"object type\", \"name\": \"TArrow\", \"owner\": null, \"line\": 31, "
      "\"documented\": true, \"page\": \"text/labels/TArrow.htm\"},\n"
      "{\"kind\": \"field\", \"name\": \"Target\", \"owner\": \"TArrow\", \"line\": 35, "
      "\"documented\": true, \"page\": \"text/labels/TArrow.htm\"},\n"
      "{\"kind\": \"method\", \"name\": \"Aim\", \"owner\": \"TArrow\", \"line\": 39, "
      "\"documented\": true, \"page\": \"text/labels/TArrow.htm\"}]}]}\n";
  ASSERT_GE(INDEX.size(), LABELS.size());
  EXPECT_EQ(LABELS, INDEX.substr(INDEX.size() - LABELS.size()));
  EXPECT_EQ(0u, INDEX.find("{\"version\": 2, \"totals\": {\"declared\": 53, \"documented\": 53}, "
                           "\"units\": [\n{\"path\": \"examples/drawing.pas\", "));
  EXPECT_EQ(4u, COUNTOF(INDEX, "{\"path\": "));
  // The data script holds the units and where their API pages are (the browser test compares its
  // parts with the index).
  const std::string DATA = READWHOLE(S.AT / "site" / "kavrin2a-data.js");
  EXPECT_EQ(0u, DATA.find("var KAVRIN2ADATA = {\"version\": 2,\n\"units\": [\n"
                          "{\"name\": \"Drawing\", \"api\": \"kavrin2a-api/drawing.htm\"},\n"));
  EXPECT_NE(std::string::npos,
            DATA.find(",\n{\"name\": \"Labels\", \"api\": \"kavrin2a-api/text/labels.htm\"}],\n"));
  EXPECT_EQ(SHELLPAGE(PAGECOLOURS{"#DCE6F0", "#1F3A5F", "#C0392B", "#202020"}),
            READWHOLE(S.AT / "site" / "index.htm"));
  EXPECT_EQ(FRAMESETPAGE("text/labels", "TArrow.htm", "Labels"),
            READWHOLE(S.AT / "site" / "kavrin2a-frames" / "text" / "labels" / "TArrow.htm"));
  EXPECT_EQ(OWNPAGESCRIPT, READWHOLE(S.AT / "site" / "kavrin2a-page.js"));
  EXPECT_EQ(SHELLSCRIPT, READWHOLE(S.AT / "site" / "kavrin2a-shell.js"));
  EXPECT_EQ(std::vector<std::string>{}, BROKENLINKS(S.AT / "site"));
  // Every file of the site's own is in its list.
  const std::string LIST = READWHOLE(S.AT / "site" / ".kavrin2a-site");
  for (const char* F : {"\nindex.htm\n", "\nunits.htm\n", "\ncoverage.htm\n", "\nindex.json\n",
                        "\nkavrin2a-search.js\n", "\nkavrin2a-data.js\n", "\nkavrin2a-page.js\n",
                        "\nkavrin2a-shell.js\n", "\nkavrin2a-code.css\n", "\nkavrin2a-pages.css\n",
                        "\nkavrin2a-frames/text/labels/TArrow.htm\n"})
    EXPECT_NE(std::string::npos, LIST.find(F)) << F;
}
