// The site's own reading of its units: include files looked up and refused, the data of the API
// and source pages worked out by hand for the example project and for a small tree of units with
// a System of its own, and the units' index files and summary of whole runs.

#include "site/pages/apirun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "site/pages/addresses.h"
#include "site/includes.h"
#include "site/run/tree.h"
#include "tests/siterun.h"

namespace {

void WRITE(const fs::path& NAME, const std::string& TEXT) {
  fs::create_directories(NAME.parent_path());
  std::ofstream(NAME, std::ios::binary) << TEXT;
}

// The units of PATHS as the site finds them, each read as its worker reads it (without the core:
// nothing counted or documented).
struct READSITE {
  POSIXSITESYSTEM SYS;
  READING HOW;
  std::vector<UNIT> UNITS;
  std::vector<UNITRESULT> RESULTS;
  READSITE(const std::vector<std::string>& PATHS, const std::vector<std::string>& INCLUDEPATH = {},
           const std::vector<std::string>& UNITPATH = {}) {
    HOW.ROOTS = INCLUDEROOTSOF(SYS, PATHS, INCLUDEPATH);
    HOW.UNITPATH = UNITPATH;
    UNITS = FINDUNITS(SYS, PATHS).UNITS;
    RESULTS.resize(UNITS.size());
    for (std::size_t I = 0; I < UNITS.size(); ++I) {
      RESULTS[I].AT = OUTCOME::COMPLETED;
      EXPECT_EQ(0, READAPI(SYS, UNITS[I], HOW.ROOTS, RESULTS[I])) << UNITS[I].PATH;
    }
  }
  // The place of the unit whose folder is REL.
  std::size_t AT(const std::string& REL) const {
    for (std::size_t I = 0; I < UNITS.size(); ++I)
      if (UNITS[I].REL == REL) return I;
    ADD_FAILURE() << REL;
    return 0;
  }
};

// Unit I of SITE read again and its pages made, its source read as its worker read it.
UNITAPI MADE(APISITE& SITE, std::size_t I) {
  UNITAPI A;
  const FAILURE WHY = SITE.MAKE(I, A);
  EXPECT_FALSE(WHY) << WHY.OPERATION << " " << WHY.NAME;
  return A;
}

std::size_t COUNTOF(const std::string& TEXT, const std::string& PART) {
  std::size_t N = 0;
  for (auto AT = TEXT.find(PART); AT != std::string::npos; AT = TEXT.find(PART, AT + 1)) ++N;
  return N;
}

// An entry's links as "NAME>TARGET" lines.
std::string LINKSOF(const APIENTRY& E) {
  std::string S;
  for (const APILINK& L : E.LINKS)
    S += E.TEXT.substr(L.FROM, L.TO - L.FROM) + ">" + L.TARGET + "\n";
  return S;
}

}  // namespace

// Where an include is looked for, what is read and what is refused: the including file's folder,
// then the include path, each by the name as written, in small letters and with ".inc"; a file
// that resolves outside the command line's folders and the include path is not followed.
TEST(INCLUDES, ALookupFindsRefusesOrMisses) {
  SCRATCH S;
  const std::string TOP = S.AT.string();
  WRITE(S.AT / "src" / "unit.pas", "unit U; interface implementation end.\n");
  WRITE(S.AT / "src" / "own.inc", "{own}");
  WRITE(S.AT / "src" / "lower.inc", "{lower}");
  WRITE(S.AT / "src" / "plain.inc", "{plain}");
  WRITE(S.AT / "src" / "deeper" / "down.inc", "{down}");
  WRITE(S.AT / "inc" / "shared.inc", "{shared}");
  WRITE(S.AT / "inc" / "own.inc", "{not this one}");
  WRITE(S.AT / "outside" / "secret.inc", "{secret}");
  fs::create_directory_symlink(S.AT / "outside", S.AT / "src" / "away");
  fs::create_symlink(S.AT / "outside" / "secret.inc", S.AT / "src" / "secret.inc");
  fs::create_symlink(S.AT / "inc" / "shared.inc", S.AT / "src" / "alias.inc");
  fs::create_directory(S.AT / "src" / "folder.inc");
  POSIXSITESYSTEM SYS;
  const INCLUDEROOTS ROOTS = INCLUDEROOTSOF(SYS, {TOP + "/src"}, {TOP + "/inc"});
  SITEINCLUDES INCLUDES(SYS, ROOTS);
  const std::string FROM = TOP + "/src/unit.pas";
  static const struct {
    const char* NAME;
    INCLUDESTATUS STATUS;
    const char* PATH;    // below the scratch folder
    const char* BYTES;
    const char* SOURCE;  // its source page's name
  } CASES[] = {
      {"own.inc", INCLUDESTATUS::FOUND, "src/own.inc", "{own}", "own.inc"},
      {"LOWER.INC", INCLUDESTATUS::FOUND, "src/lower.inc", "{lower}", "lower.inc"},
      {"Plain", INCLUDESTATUS::FOUND, "src/plain.inc", "{plain}", "plain.inc"},
      {"deeper\\down", INCLUDESTATUS::FOUND, "src/deeper/down.inc", "{down}", "deeper/down.inc"},
      {"shared.inc", INCLUDESTATUS::FOUND, "inc/shared.inc", "{shared}", "include-1/shared.inc"},
      // A link to a file of the include path is that file: its first lookup names it.
      {"alias.inc", INCLUDESTATUS::FOUND, "inc/shared.inc", "{shared}", "include-1/shared.inc"},
      {"secret.inc", INCLUDESTATUS::NOTFOLLOWED, "", "", ""},
      {"away/secret.inc", INCLUDESTATUS::NOTFOLLOWED, "", "", ""},
      {"missing.inc", INCLUDESTATUS::NOTFOUND, "", "", ""},
      {"folder.inc", INCLUDESTATUS::NOTFOUND, "", "", ""},
  };
  for (const auto& C : CASES) {
    const INCLUDEFILE F = INCLUDES.FIND(C.NAME, FROM);
    EXPECT_EQ(C.STATUS, F.STATUS) << C.NAME;
    if (C.STATUS != INCLUDESTATUS::FOUND) continue;
    EXPECT_EQ(TOP + "/" + C.PATH, F.PATH) << C.NAME;
    EXPECT_EQ(C.BYTES, F.BYTES) << C.NAME;
    EXPECT_EQ(C.SOURCE, INCLUDES.SOURCENAMEOF(F.PATH)) << C.NAME;
  }
  // From an include file of the include path, a name is looked for in its folder first.
  EXPECT_EQ("{not this one}", INCLUDES.FIND("own.inc", TOP + "/inc/shared.inc").BYTES);
}

// A unit's reading follows its includes where they stand and says which it could not follow: a
// loop, a chain nested past sixteen files, one not found; the summary counts those not found.
TEST(INCLUDES, LoopsNestingAndMissesAreNotesAndTheSummaryCountsTheMisses) {
  SCRATCH S;
  WRITE(S.AT / "src" / "u.pas",
        "unit U;\ninterface\n{$I loop.inc}\n{$I n1.inc}\n{$I gone.inc}\n{$INCLUDE 'gone too'}\n"
        "{$I+}\nimplementation\nend.\n");
  WRITE(S.AT / "src" / "loop.inc", "const InLoop = 1;\n{$I loop.inc}\n");
  for (int I = 1; I <= 17; ++I)
    WRITE(S.AT / "src" / ("n" + std::to_string(I) + ".inc"),
          "const N" + std::to_string(I) + " = 1;\n{$I n" + std::to_string(I + 1) + ".inc}\n");
  const READSITE R({(S.AT / "src").string()});
  ASSERT_EQ(1u, R.RESULTS.size());
  const UNITRESULT& U = R.RESULTS[0];
  EXPECT_EQ((std::vector<std::string>{"include not followed: loop.inc",
                                      "include not followed: n17.inc",
                                      "include not found: gone.inc",
                                      "include not found: gone too"}),
            U.NOTES);
  EXPECT_EQ(2u, U.NOTFOUND);
  // The unit, the loop's file once and sixteen of the chain, the unit's included last.
  ASSERT_EQ(18u, U.READFILES.size());
  EXPECT_EQ("u.pas", U.SOURCENAMES[0]);
  EXPECT_EQ("loop.inc", U.SOURCENAMES[1]);
  std::vector<std::string> NAMES;
  for (const APIDECLARATION& D : U.API) NAMES.push_back(std::string(U.APITEXT(D.NAME())));
  ASSERT_EQ(17u, NAMES.size());
  EXPECT_EQ("InLoop", NAMES.front());
  EXPECT_EQ("N16", NAMES.back());
  EXPECT_EQ(2, U.API[1].FILE);  // N1, of n1.inc

  const RAN ONE = RUN(S.AT, {"-q", "-o", "site", "src"});
  EXPECT_EQ("1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 2 includes not found, "
            "100.0% documented\n",
            ONE.OUT);
  EXPECT_EQ(0, ONE.STATUS);
  WRITE(S.AT / "src" / "gone too", "");
  EXPECT_EQ("1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 1 include not found, "
            "100.0% documented\n",
            RUN(S.AT, {"-q", "-o", "site", "src"}).OUT);
  // "--exclude" leaves out units, never an include file.
  EXPECT_EQ("1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 1 include not found, "
            "100.0% documented\n",
            RUN(S.AT, {"-q", "-o", "site", "--exclude", "*.inc", "src"}).OUT);
}

// The names of a declaration's text link as Pascal scopes them: the unit itself, its used units
// from the last, then System, which every unit but System uses; a used unit is the one of that
// name in the same folder, else in a folder of the unit path, else the first of the site. Only
// types, constants and routines are linked, and never the declaration's own name.
TEST(APISITE, NamesResolveThroughTheUnitItsUsedUnitsAndSystem) {
  const std::string TOP = KAVRIN2A_SITESCOPES;
  for (const bool UNITPATH : {false, true}) {
    READSITE R({TOP}, {}, UNITPATH ? std::vector<std::string>{TOP + "/b"}
                                         : std::vector<std::string>{});
    APISITE SITE(R.SYS, R.UNITS, R.RESULTS, R.HOW);
    const std::size_t FIRST = R.AT("a/first"), USER = R.AT("c/user");
    EXPECT_EQ(static_cast<long>(R.AT("a/second")), SITE.USEDUNIT(FIRST, "SECOND"));
    EXPECT_EQ(static_cast<long>(R.AT(UNITPATH ? "b/second" : "a/second")),
              SITE.USEDUNIT(USER, "Second"));
    EXPECT_EQ(static_cast<long>(R.AT("rtl/system")), SITE.USEDUNIT(USER, "system"));
    EXPECT_EQ(-1, SITE.USEDUNIT(USER, "Fourth"));
    for (std::size_t I = 0; I < R.UNITS.size(); ++I) {
      const UNITAPI A = MADE(SITE, I);
      if (I == USER) {
        ASSERT_EQ(1u, A.PAGE.ENTRIES.size());
        EXPECT_EQ(std::string("TShared>../../kavrin2a-api/") +
                      (UNITPATH ? "b" : "a") + "/second.htm#TShared\n",
                  LINKSOF(A.PAGE.ENTRIES[0]));
      }
      if (I != FIRST) continue;
      EXPECT_EQ("First", A.PAGE.UNITNAME);
      EXPECT_EQ("kavrin2a-api/a/first.htm", A.PAGEPATH);
      EXPECT_EQ("../../", A.PAGE.ROOT);
      EXPECT_EQ("../../kavrin2a-source/a/first.pas.htm", A.PAGE.SOURCEPAGE);
      ASSERT_EQ(2u, A.PAGE.USES.size());
      EXPECT_EQ("Second", A.PAGE.USES[0].NAME);
      EXPECT_EQ("../../kavrin2a-api/a/second.htm", A.PAGE.USES[0].TARGET);
      EXPECT_EQ("../../kavrin2a-api/a/third.htm", A.PAGE.USES[1].TARGET);
      ASSERT_EQ(5u, A.PAGE.ENTRIES.size());
      const std::vector<APIENTRY>& E = A.PAGE.ENTRIES;
      EXPECT_EQ("TValue = TShared;", E[0].TEXT);
      EXPECT_EQ("TShared>../../kavrin2a-api/a/third.htm#TShared\n", LINKSOF(E[0]));
      EXPECT_EQ("Third is used last: its TShared is the one meant.", E[0].COMMENT);
      EXPECT_EQ("Integer>../../kavrin2a-api/a/second.htm#Integer\n", LINKSOF(E[1]));
      EXPECT_EQ("TObject>../../kavrin2a-api/rtl/system.htm#TObject\n", LINKSOF(E[2]));
      // A variable is not linked; System's constant is.
      EXPECT_EQ("Size = SizeOf(Counter) + MaxInt;", E[3].TEXT);
      EXPECT_EQ("MaxInt>../../kavrin2a-api/rtl/system.htm#MaxInt\n", LINKSOF(E[3]));
      EXPECT_EQ("function Biggest(A, B: TCount): TOwn;", E[4].TEXT);
      EXPECT_EQ("TCount>#TCount\nTOwn>#TOwn\n", LINKSOF(E[4]));
      EXPECT_EQ("function", E[4].KIND);
      EXPECT_EQ("../../kavrin2a-source/a/first.pas.htm#L17", E[4].SOURCE);
      EXPECT_EQ(17, E[4].LINE);
      EXPECT_EQ("", E[4].FILE);
      // Its source page links each declared name to its entry.
      ASSERT_EQ(1u, A.SOURCES.size());
      EXPECT_EQ("kavrin2a-source/a/first.pas.htm", A.SOURCES[0].first);
      const SOURCEPAGE& P = A.SOURCES[0].second;
      EXPECT_EQ("../../", P.ROOT);
      ASSERT_EQ(5u, P.NAMES.size());
      EXPECT_EQ(P.TEXT.find("TValue"), P.NAMES[0].FROM);
      EXPECT_EQ(P.NAMES[0].FROM + 6, P.NAMES[0].TO);
      EXPECT_EQ("../../kavrin2a-api/a/first.htm#TValue", P.NAMES[0].TARGET);
      EXPECT_EQ(P.TEXT.find("Biggest"), P.NAMES[4].FROM);
    }
  }
}

// System's own names: overloads and operators numbered in source order, members qualified by
// their owner, System using nothing.
TEST(APISITE, AnchorsAreNamesOwnersOperatorWordsAndNumbers) {
  READSITE R({std::string(KAVRIN2A_SITESCOPES) + "/rtl"});
  APISITE SITE(R.SYS, R.UNITS, R.RESULTS, R.HOW);
  const UNITAPI A = MADE(SITE, 0);
  std::vector<std::string> ANCHORS, KINDS;
  for (const APIENTRY& E : A.PAGE.ENTRIES) {
    ANCHORS.push_back(E.ANCHOR);
    KINDS.push_back(E.KIND + (E.VISIBILITY.empty() ? "" : " " + E.VISIBILITY));
  }
  EXPECT_EQ((std::vector<std::string>{"Integer", "TPair", "TPair.A", "TPair.B",
                                      "TPair.operator-add", "TObject", "TObject.Create", "MaxInt",
                                      "Max", "Max-2", "operator-add", "operator-add-2"}),
            ANCHORS);
  EXPECT_EQ((std::vector<std::string>{"type", "type", "field public", "field public",
                                      "operator public", "object type",
                                      "constructor public", "constant", "function", "function",
                                      "operator", "operator"}),
            KINDS);
  // Within System a name links to System's own entry, on the same page.
  EXPECT_EQ("Integer>#Integer\nInteger>#Integer\n", LINKSOF(A.PAGE.ENTRIES[8]));
  EXPECT_TRUE(A.PAGE.USES.empty());
  EXPECT_EQ("Pr_c3_a9is", ANCHORBASE("Pr\xC3\xA9is", "", false));
  EXPECT_EQ("TList.operator-lessorequal", ANCHORBASE("<=", "TList", true));
  EXPECT_EQ("operator-implicit", ANCHORBASE("Implicit", "", true));
}

// The API page of examples/text/labels.pas, worked out from its source: its two object types and
// their members in source order, each member public (no section stands before it), the names of
// other units linked to their entries (Shapes and Polygons are in the site, Objects is not).
TEST(APISITE, TheExampleProjectsLabelsPage) {
  READSITE R({KAVRIN2A_EXAMPLES});
  APISITE SITE(R.SYS, R.UNITS, R.RESULTS, R.HOW);
  UNITAPI A;
  for (std::size_t I = 0; I < R.UNITS.size(); ++I) {
    UNITAPI M = MADE(SITE, I);  // in order: a source page goes with the first unit that reads it
    if (R.UNITS[I].REL == "text/labels") A = std::move(M);
  }
  const APIUNITPAGE& P = A.PAGE;
  EXPECT_EQ("Labels", P.UNITNAME);
  EXPECT_EQ(std::string(KAVRIN2A_EXAMPLES) + "/text/labels.pas", P.PATH);
  EXPECT_EQ("../../kavrin2a-source/text/labels.pas.htm", P.SOURCEPAGE);
  // the unit's history block, without the letter of its tag
  EXPECT_EQ("- 1.0 framed texts and arrows that point at shapes", P.COMMENT);
  ASSERT_EQ(3u, P.USES.size());
  EXPECT_EQ("Objects", P.USES[0].NAME);
  EXPECT_EQ("", P.USES[0].TARGET);
  EXPECT_EQ("../../kavrin2a-api/shapes.htm", P.USES[1].TARGET);
  EXPECT_EQ("../../kavrin2a-api/polygons.htm", P.USES[2].TARGET);
  EXPECT_TRUE(P.NOTES.empty());
  EXPECT_EQ("", P.FATAL);
  static const struct {
    const char *KIND, *NAME, *OWNER, *VISIBILITY, *ANCHOR, *TEXT, *LINKS;
    int LINE;
  } ENTRIES[] = {
      {"object type", "TLabel", "", "", "TLabel", "TLabel=object(TRectangle)",
       "TRectangle>../../kavrin2a-api/shapes.htm#TRectangle\n", 15},
      {"field", "Caption", "TLabel", "public", "TLabel.Caption", "Caption: string[80];", "", 19},
      {"method", "SetCaption", "TLabel", "public", "TLabel.SetCaption",
       "procedure SetCaption(const S: string);", "", 24},
      {"object type", "TArrow", "", "", "TArrow", "TArrow=object(TTriangle)",
       "TTriangle>../../kavrin2a-api/polygons.htm#TTriangle\n", 31},
      {"field", "Target", "TArrow", "public", "TArrow.Target", "Target: ^TShape;",
       "TShape>../../kavrin2a-api/shapes.htm#TShape\n", 35},
      {"method", "Aim", "TArrow", "public", "TArrow.Aim", "procedure Aim;", "", 39},
  };
  ASSERT_EQ(std::size(ENTRIES), P.ENTRIES.size());
  for (std::size_t I = 0; I < std::size(ENTRIES); ++I) {
    const auto& W = ENTRIES[I];
    const APIENTRY& E = P.ENTRIES[I];
    EXPECT_EQ(W.KIND, E.KIND) << W.ANCHOR;
    EXPECT_EQ(W.NAME, E.NAME) << W.ANCHOR;
    EXPECT_EQ(W.OWNER, E.OWNER) << W.ANCHOR;
    EXPECT_EQ(W.VISIBILITY, E.VISIBILITY) << W.ANCHOR;
    EXPECT_EQ(W.ANCHOR, E.ANCHOR);
    EXPECT_EQ(W.TEXT, E.TEXT) << W.ANCHOR;
    EXPECT_EQ(W.LINKS, LINKSOF(E)) << W.ANCHOR;
    EXPECT_EQ(W.LINE, E.LINE) << W.ANCHOR;
    EXPECT_EQ("../../kavrin2a-source/text/labels.pas.htm#L" + std::to_string(W.LINE), E.SOURCE);
    EXPECT_EQ("", E.FILE) << W.ANCHOR;
    EXPECT_EQ("", E.TAGPAGE) << W.ANCHOR;  // without the core's run nothing is documented
  }
  // Comments as they stand above each declaration: here the tag blocks themselves, without the
  // letters of their tags.
  EXPECT_EQ("the shape that the arrow points at, or nil", P.ENTRIES[4].COMMENT);
  ASSERT_EQ(1u, A.SOURCES.size());
  EXPECT_EQ("kavrin2a-source/text/labels.pas.htm", A.SOURCES[0].first);
  const SOURCEPAGE& S = A.SOURCES[0].second;
  EXPECT_EQ(S.TEXT, READWHOLE(fs::path(KAVRIN2A_EXAMPLES) / "text" / "labels.pas"));
  ASSERT_EQ(6u, S.NAMES.size());
  EXPECT_EQ(S.TEXT.find("Target:"), S.NAMES[4].FROM);
  EXPECT_EQ(S.TEXT.find("Target:") + 6, S.NAMES[4].TO);
  EXPECT_EQ("../../kavrin2a-api/text/labels.htm#TArrow.Target", S.NAMES[4].TARGET);
}

// A whole run of the example project: the units' index files with what coverage counts, the tag
// blocks' descriptions (their lines, parameters aside) and the pages that show them;
// "--no-source" leaves the source pages out.
TEST(APISITE, TheExampleProjectsIndexFiles) {
  SCRATCH S;
  fs::copy(KAVRIN2A_EXAMPLES, S.AT / "examples", fs::copy_options::recursive);
  ASSERT_EQ(0, RUN(S.AT, {"-q", "-o", "site", "--ini", "examples/kavrin.ini", "examples"}).STATUS);
  const auto ROW = [](const std::string& KIND, const std::string& NAME, const std::string& OWNER,
                      int LINE, const std::string& PAGE, const std::string& TEXT,
                      const std::string& COMMENT, const std::string& ANCHOR) {
    return "{\"kind\":\"" + KIND + "\",\"name\":\"" + NAME + "\",\"owner\":" +
           (OWNER.empty() ? "null" : "\"" + OWNER + "\"") + ",\"line\":" +
           std::to_string(LINE) + ",\"documented\":true,\"page\":\"text/labels/" + PAGE +
           "\",\"counted\":true,\"text\":\"" + TEXT + "\",\"comment\":\"" + COMMENT +
           "\",\"file\":null,\"api\":\"kavrin2a-api/text/labels.htm#" + ANCHOR +
           "\",\"source\":\"kavrin2a-source/text/labels.pas.htm#L" + std::to_string(LINE) +
           "\"}";
  };
  const std::string WANT =
      "{\"declarations\":[\n" +
      ROW("object type", "TLabel", "", 15, "TLabel.htm", "TLabel=object(TRectangle)",
          "a text written inside a rectangular frame", "TLabel") +
      ",\n" +
      ROW("field", "Caption", "TLabel", 19, "TLabel.htm", "Caption: string[80];",
          "the text of the label", "TLabel.Caption") +
      ",\n" +
      ROW("method", "SetCaption", "TLabel", 24, "TLabel.htm",
          "procedure SetCaption(const S: string);",
          "changes the text; the frame grows to fit it", "TLabel.SetCaption") +
      ",\n" +
      ROW("object type", "TArrow", "", 31, "TArrow.htm", "TArrow=object(TTriangle)",
          "a triangular arrow head that points at a shape\\u000a- draw it after its target, so "
          "that it stays on top",
          "TArrow") +
      ",\n" +
      ROW("field", "Target", "TArrow", 35, "TArrow.htm", "Target: ^TShape;",
          "the shape that the arrow points at, or nil", "TArrow.Target") +
      ",\n" +
      ROW("method", "Aim", "TArrow", 39, "TArrow.htm", "procedure Aim;",
          "turns the arrow towards its target", "TArrow.Aim") +
      "]}\n";
  EXPECT_EQ(WANT, READWHOLE(S.AT / "site" / "kavrin2a-json" / "text" / "labels.json"));
  for (const char* PAGE : {"kavrin2a-api/shapes.htm", "kavrin2a-api/drawing.htm",
                           "kavrin2a-source/shapes.pas.htm", "kavrin2a-source/drawing.pas.htm",
                           "kavrin2a-json/shapes.json"})
    EXPECT_TRUE(fs::exists(S.AT / "site" / PAGE)) << PAGE;
  const std::string LIST = READWHOLE(S.AT / "site" / ".kavrin2a-site");
  EXPECT_NE(std::string::npos, LIST.find("\nkavrin2a-json/text/labels.json\n"));

  ASSERT_EQ(0, RUN(S.AT, {"-q", "-o", "site", "--no-source", "--ini", "examples/kavrin.ini",
                          "examples"})
                   .STATUS);
  EXPECT_FALSE(fs::exists(S.AT / "site" / "kavrin2a-source"));
  const std::string JSON = READWHOLE(S.AT / "site" / "kavrin2a-json" / "text" / "labels.json");
  EXPECT_EQ(6u, COUNTOF(JSON, "\"source\":null}"));
}

// A unit whose run ends on a fatal diagnostic still has its API page, its source page and its
// index file, with every declaration its reading finds, none documented and the fatal line shown.
TEST(APISITE, AUnitThatEndedOnAFatalDiagnosticKeepsItsData) {
  SCRATCH S;
  WRITE(S.AT / "src" / "bad.pas",
        "unit Bad;\ninterface\nconst\n{S\nthe limit\n}\n  Limit = 3;\ntype\n{O\nlost\n}\n\n"
        "  TLost=object\n    procedure Go;\n  end;\nfunction Free(A: TLost): Integer;\n"
        "implementation\nend.\n");
  const RAN R = RUN(S.AT, {"-q", "-o", "site", "src"});
  EXPECT_EQ(1, R.STATUS);
  const fs::path SITE = S.AT / "site";
  EXPECT_TRUE(fs::exists(SITE / "kavrin2a-api" / "bad.htm"));
  EXPECT_TRUE(fs::exists(SITE / "kavrin2a-source" / "bad.pas.htm"));
  const std::string JSON = READWHOLE(SITE / "kavrin2a-json" / "bad.json");
  EXPECT_EQ(4u, COUNTOF(JSON, "{\"kind\":"));
  EXPECT_EQ(0u, COUNTOF(JSON, "\"documented\":true"));
  // Coverage counts the constant, the object type and its method; the function is the
  // reading's own.
  EXPECT_EQ(3u, COUNTOF(JSON, "\"counted\":true"));
  EXPECT_NE(std::string::npos, JSON.find("{\"kind\":\"function\",\"name\":\"Free\",\"owner\":"
                                         "null,\"line\":16,\"documented\":false,\"page\":"
                                         "null,\"counted\":false,\"text\":\"function Free(A: "
                                         "TLost): Integer;\",\"comment\":null,\"file\":null,"
                                         "\"api\":\"kavrin2a-api/bad.htm#Free\",\"source\":"
                                         "\"kavrin2a-source/bad.pas.htm#L16\"}"));

  // In process: its page's fatal line is the console's.
  READSITE IN({(S.AT / "src").string()});
  IN.RESULTS[0].AT = OUTCOME::FATAL;
  IN.RESULTS[0].DIAGNOSTICS = {DIAGNOSTIC{ERRFATAL, 12, "\"=object\"-statement has to follow"}};
  APISITE SITE2(IN.SYS, IN.UNITS, IN.RESULTS, IN.HOW);
  const UNITAPI A = MADE(SITE2, 0);
  EXPECT_EQ((S.AT / "src" / "bad.pas").string() + ":12: fatal: \"=object\"-statement has to follow",
            A.PAGE.FATAL);
  EXPECT_EQ(4u, A.PAGE.ENTRIES.size());
}

// An include file of the include path has its source page under "include-N/", one page however
// many units read it, and each unit's entries from it name it and its line there.
TEST(APISITE, AnIncludeFileOfTheIncludePathHasOneSourcePage) {
  SCRATCH S;
  for (const char* NAME : {"one", "two"})
    WRITE(S.AT / "src" / (std::string(NAME) + ".pas"),
          "unit " + std::string(NAME) + ";\ninterface\n{$I shared}\nimplementation\nend.\n");
  WRITE(S.AT / "inc" / "shared.inc", "const\n  Shared = 1;\n");
  const RAN R = RUN(S.AT, {"-q", "-o", "site", "--include-path=inc", "src"});
  EXPECT_EQ("2 units: 2 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n", R.OUT);
  const fs::path SITE = S.AT / "site";
  EXPECT_TRUE(fs::exists(SITE / "kavrin2a-source" / "include-1" / "shared.inc.htm"));
  EXPECT_TRUE(fs::exists(SITE / "kavrin2a-source" / "one.pas.htm"));
  EXPECT_TRUE(fs::exists(SITE / "kavrin2a-source" / "two.pas.htm"));
  for (const char* NAME : {"one", "two"})
    EXPECT_EQ("{\"declarations\":[\n{\"kind\":\"constant\",\"name\":\"Shared\","
              "\"owner\":null,\"line\":2,\"documented\":false,\"page\":null,"
              "\"counted\":false,\"text\":"
              "\"Shared = 1;\",\"comment\":null,\"file\":\"inc/shared.inc\",\"api\":"
              "\"kavrin2a-api/" + std::string(NAME) + ".htm#Shared\",\"source\":"
              "\"kavrin2a-source/include-1/shared.inc.htm#L2\"}]}\n",
              READWHOLE(SITE / "kavrin2a-json" / (std::string(NAME) + ".json")))
        << NAME;
  const std::string LIST = READWHOLE(SITE / ".kavrin2a-site");
  EXPECT_EQ(1u, COUNTOF(LIST, "\nkavrin2a-source/include-1/shared.inc.htm\n"));
  // The first unit that reads it takes its page, and the page links to that unit's entries.
  READSITE IN({(S.AT / "src").string()}, {(S.AT / "inc").string()});
  APISITE API(IN.SYS, IN.UNITS, IN.RESULTS, IN.HOW);
  const UNITAPI ONE = MADE(API, 0), TWO = MADE(API, 1);
  ASSERT_EQ(2u, ONE.SOURCES.size());
  EXPECT_EQ("kavrin2a-source/include-1/shared.inc.htm", ONE.SOURCES[1].first);
  EXPECT_EQ("../../", ONE.SOURCES[1].second.ROOT);
  ASSERT_EQ(1u, ONE.SOURCES[1].second.NAMES.size());
  EXPECT_EQ(8u, ONE.SOURCES[1].second.NAMES[0].FROM);
  EXPECT_EQ("../../kavrin2a-api/one.htm#Shared", ONE.SOURCES[1].second.NAMES[0].TARGET);
  ASSERT_EQ(1u, TWO.SOURCES.size());
  EXPECT_EQ("kavrin2a-source/two.pas.htm", TWO.SOURCES[0].first);
  EXPECT_EQ("../kavrin2a-source/include-1/shared.inc.htm#L2", TWO.PAGE.ENTRIES[0].SOURCE);
  EXPECT_EQ((S.AT / "inc" / "shared.inc").string(), TWO.PAGE.ENTRIES[0].FILE);
}

// A declaration that a tag block documents on no page of its own (a variable without VARINFO) is
// documented in the unit's index file as in index.json, with its block's description.
TEST(APISITE, ADeclarationDocumentedOnNoPageOfItsOwnIsDocumented) {
  SCRATCH S;
  WRITE(S.AT / "src" / "v.pas",
        "unit V;\ninterface\nvar\n{V\nthe count\n}\n  Count: integer;\nimplementation\nend.\n");
  ASSERT_EQ(0, RUN(S.AT, {"-q", "-o", "site", "src"}).STATUS);
  EXPECT_EQ("{\"declarations\":[\n{\"kind\":\"variable\",\"name\":\"Count\",\"owner\":null,"
            "\"line\":7,\"documented\":true,\"page\":null,\"counted\":true,\"text\":"
            "\"Count: integer;\",\"comment\":\"the count\",\"file\":null,\"api\":"
            "\"kavrin2a-api/v.htm#Count\",\"source\":\"kavrin2a-source/v.pas.htm#L7\"}]}\n",
            READWHOLE(S.AT / "site" / "kavrin2a-json" / "v.json"));
}

// A source that its worker read and that is gone when its pages are made is a failed read, given
// back by MAKE and by WRITE (nothing written), which ends nothing.
TEST(APISITE, ASourceGoneAfterItsWorkerReadItIsAFailedReadGivenBack) {
  SCRATCH S;
  WRITE(S.AT / "src" / "v.pas", "unit V;\ninterface\nimplementation\nend.\n");
  READSITE IN({(S.AT / "src").string()});
  APISITE API(IN.SYS, IN.UNITS, IN.RESULTS, IN.HOW);
  fs::remove(S.AT / "src" / "v.pas");
  UNITAPI A;
  const FAILURE MADEWHY = API.MAKE(0, A);
  EXPECT_EQ("read", MADEWHY.OPERATION);
  EXPECT_EQ((S.AT / "src" / "v.pas").string(), MADEWHY.NAME);
  EXPECT_EQ(ENOENT, MADEWHY.ERR);
  int STAGED = 0;
  const FAILURE WROTEWHY = WRITEAPI(
      API, 0, PAGECOLOURS{},
      [&](const std::string&, const std::function<void(PAGEOUT&)>&) { ++STAGED; });
  EXPECT_EQ("read", WROTEWHY.OPERATION);
  EXPECT_EQ(ENOENT, WROTEWHY.ERR);
  EXPECT_EQ(0, STAGED);
}
