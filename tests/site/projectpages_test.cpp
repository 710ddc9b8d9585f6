// The hierarchy page of a site: in process on chains, cycles and branches of object types that
// reach past the page's nesting, up to a million types, and end to end on a chain of object
// types across the units of a whole tree.

#include "site/pages/projectpages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/site/pagehead.h"
#include "tests/siterun.h"

namespace {

// One unit "U" whose pages are not written, so that its object types are shown unlinked.
struct PROJECT {
  std::vector<UNIT> UNITS{UNIT{"u.pas", "u", ""}};
  std::vector<UNITRESULT> RESULTS{UNITRESULT{}};
  void ADD(const std::string& NAME, const std::string& ANCESTOR) {
    RESULTS[0].OBJECTTYPES.push_back({NAME, ANCESTOR, NAME + ".htm"});
  }
  std::string HIERARCHY() const {
    return MAKEPROJECTPAGES(UNITS, RESULTS, PAGECOLOURS{}).HIERARCHY;
  }
};

PROJECT SETUP() {
  PROJECT P;
  P.RESULTS[0].UNITNAME = "U";
  P.RESULTS[0].FAILURE = "cannot create \"u/index.htm\": No space left on device";
  return P;
}

// T1 to TN, each the ancestor of the next; T1 without ancestor or, for a cycle, under TN.
PROJECT CHAIN(std::size_t N, bool CYCLE) {
  PROJECT P = SETUP();
  P.ADD("T1", CYCLE ? "T" + std::to_string(N) : "");
  for (std::size_t I = 2; I <= N; ++I) P.ADD("T" + std::to_string(I), "T" + std::to_string(I - 1));
  return P;
}

// The hierarchy page whose list holds ITEMS, with the colours unset.
std::string PAGE(const std::string& ITEMS) {
  return PAGEHEAD(2) + "<div class=\"kavrin-wide\">\n<ul>\n" + ITEMS +
         "</ul>\n</div>\n" + PAGEFOOT;
}

// The items of PREFIX + FROM to PREFIX + TO, each the only child of the one before.
std::string NESTED(const std::string& PREFIX, int FROM, int TO) {
  std::string S;
  for (int I = FROM; I < TO; ++I) S += "<li>" + PREFIX + std::to_string(I) + " (U)\n<ul>\n";
  S += "<li>" + PREFIX + std::to_string(TO) + " (U)</li>\n";
  for (int I = FROM; I < TO; ++I) S += "</ul></li>\n";
  return S;
}
std::string NESTED(int FROM, int TO) { return NESTED("T", FROM, TO); }

// The root-level item that goes on below NAME with ITEMS.
std::string CONTINUED(const std::string& NAME, const std::string& ITEMS) {
  return "<li>(continued from " + NAME + ")\n<ul>\n" + ITEMS + "</ul></li>\n";
}

std::size_t COUNT(const std::string& TEXT, const std::string& PART) {
  std::size_t N = 0;
  for (auto AT = TEXT.find(PART); AT != std::string::npos; AT = TEXT.find(PART, AT + PART.size()))
    ++N;
  return N;
}

// The deepest nesting of lists in TEXT, or -1 when a list is closed that is not open or one is
// left open.
int DEEPEST(const std::string& TEXT) {
  int DEPTH = 0, DEEPEST = 0;
  for (std::size_t AT = TEXT.find("ul>"); AT != std::string::npos; AT = TEXT.find("ul>", AT + 3)) {
    if (AT >= 1 && TEXT[AT - 1] == '<') DEEPEST = std::max(DEEPEST, ++DEPTH);
    if (AT >= 2 && TEXT.compare(AT - 2, 2, "</") == 0 && --DEPTH < 0) return -1;
  }
  return DEPTH == 0 ? DEEPEST : -1;
}

// The names in the "(continued from NAME)" items of TEXT, in their order.
std::vector<std::string> CONTINUEDFROM(const std::string& TEXT) {
  static const std::string OPEN = "<li>(continued from ";
  std::vector<std::string> NAMES;
  for (auto AT = TEXT.find(OPEN); AT != std::string::npos; AT = TEXT.find(OPEN, AT + 1)) {
    const std::size_t FROM = AT + OPEN.size();
    NAMES.push_back(TEXT.substr(FROM, TEXT.find(")\n", FROM) - FROM));
  }
  return NAMES;
}

}  // namespace

TEST(HIERARCHYPAGE, ChainsAndCyclesNestTwoHundredLevelsAndGoOnAtTheRoot) {
  // A cycle is shown from T1, where the climb from T1 comes round; TN's child T1 is cut, so the
  // cycle nests as the chain of the same length.
  const std::string UPTO200 = NESTED(1, 200);
  const std::string UPTO201 = UPTO200 + CONTINUED("T200", NESTED(201, 201));
  const std::string UPTO401 =
      UPTO200 + CONTINUED("T200", NESTED(201, 399)) + CONTINUED("T399", NESTED(400, 401));
  const struct {
    std::size_t N;
    bool CYCLE;
    const std::string& ITEMS;
  } CASES[] = {
      {200, false, UPTO200}, {200, true, UPTO200}, {201, false, UPTO201},
      {201, true, UPTO201},  {401, false, UPTO401}, {401, true, UPTO401},
  };
  for (const auto& C : CASES)
    EXPECT_EQ(PAGE(C.ITEMS), CHAIN(C.N, C.CYCLE).HIERARCHY())
        << C.N << (C.CYCLE ? " in a cycle" : " in a chain");
}

TEST(HIERARCHYPAGE, ItemsThatGoOnFollowTheirRootInTheOrderOfTheirTypes) {
  // A and B stand at the 200th level below T1; A's line reaches it again at A199. The items
  // that go on come after T1's and before the next root Z, in the order A, B, A199, and the
  // name in each is shown as page text.
  PROJECT P = SETUP();
  P.ADD("T1", "");
  for (int I = 2; I <= 199; ++I) P.ADD("T" + std::to_string(I), "T" + std::to_string(I - 1));
  P.ADD("A", "T199");
  P.ADD("B&<", "t199");
  P.ADD("A1", "A");
  for (int I = 2; I <= 200; ++I) P.ADD("A" + std::to_string(I), "A" + std::to_string(I - 1));
  P.ADD("B1", "b&<");
  P.ADD("Z", "");
  std::string T1;
  for (int I = 1; I <= 199; ++I) T1 += "<li>T" + std::to_string(I) + " (U)\n<ul>\n";
  T1 += "<li>A (U)</li>\n<li>B&amp;&lt; (U)</li>\n";
  for (int I = 1; I <= 199; ++I) T1 += "</ul></li>\n";
  EXPECT_EQ(PAGE(T1 + CONTINUED("A", NESTED("A", 1, 199)) +
                 CONTINUED("B&amp;&lt;", "<li>B1 (U)</li>\n") +
                 CONTINUED("A199", "<li>A200 (U)</li>\n") + "<li>Z (U)</li>\n"),
            P.HIERARCHY());
}

TEST(HIERARCHYPAGE, EachCycleIsShownFromWhereTheClimbFromItsFirstTypeComesRound) {
  // X hangs below the cycle of TC and TD and comes first: the climb from X comes round at TD.
  // The climb from TA, after it, comes round at TA.
  PROJECT P = SETUP();
  P.ADD("X", "TD");
  P.ADD("TA", "TB");
  P.ADD("TB", "TA");
  P.ADD("TC", "TD");
  P.ADD("TD", "TC");
  EXPECT_EQ(PAGE("<li>TD (U)\n<ul>\n<li>X (U)</li>\n<li>TC (U)</li>\n</ul></li>\n"
                 "<li>TA (U)\n<ul>\n<li>TB (U)</li>\n</ul></li>\n"),
            P.HIERARCHY());
}

TEST(HIERARCHYPAGE, AMillionTypesInAChainOrACycleNestTwoHundredLevels) {
  constexpr std::size_t N = 1000000;
  // T200 is at the 200th level; each item that goes on holds 199 levels of types below its own.
  std::vector<std::string> GOESON;
  for (std::size_t I = 200; I < N; I += 199) GOESON.push_back("T" + std::to_string(I));
  ASSERT_EQ(5025u, GOESON.size());
  for (const bool CYCLE : {false, true}) {
    const std::string PAGE = CHAIN(N, CYCLE).HIERARCHY();
    const char* const WHAT = CYCLE ? "a cycle" : "a chain";
    EXPECT_EQ(N, COUNT(PAGE, "<li>T")) << WHAT;  // every type once
    EXPECT_EQ(N, COUNT(PAGE, "<ul>")) << WHAT;   // the page's and one below each type but TN
    EXPECT_EQ(N, COUNT(PAGE, "</ul>")) << WHAT;
    EXPECT_EQ(200, DEEPEST(PAGE)) << WHAT;
    EXPECT_EQ(GOESON, CONTINUEDFROM(PAGE)) << WHAT;
    EXPECT_NE(std::string::npos, PAGE.find("<li>T1 (U)\n<ul>\n<li>T2 (U)\n")) << WHAT;
    EXPECT_NE(std::string::npos, PAGE.find("<li>T1000000 (U)</li>\n</ul></li>\n")) << WHAT;
  }
}

TEST(HIERARCHYPAGE, HalfAMillionCyclesOfTwoAreEachShownOnce) {
  // The climb from each TA comes round at TA itself; no climb passes a type of another cycle.
  constexpr std::size_t N = 500000;
  PROJECT P = SETUP();
  for (std::size_t I = 1; I <= N; ++I) {
    P.ADD("TA" + std::to_string(I), "TB" + std::to_string(I));
    P.ADD("TB" + std::to_string(I), "TA" + std::to_string(I));
  }
  const std::string PAGE = P.HIERARCHY();
  EXPECT_EQ(2 * N, COUNT(PAGE, "<li>T"));
  EXPECT_EQ(N + 1, COUNT(PAGE, "<ul>"));
  EXPECT_EQ(2, DEEPEST(PAGE));
  EXPECT_NE(std::string::npos, PAGE.find("<ul>\n<li>TA1 (U)\n<ul>\n<li>TB1 (U)</li>\n</ul></li>\n"
                                         "<li>TA2 (U)\n"));
  EXPECT_NE(std::string::npos,
            PAGE.find("<li>TA500000 (U)\n<ul>\n<li>TB500000 (U)</li>\n</ul></li>\n</ul>\n"));
}

TEST(SITE, AChainOfObjectTypesAcrossTwoThousandUnitsIsShownWhole) {
  // Unit K holds TObj(30K-29) to TObj(30K), each under the one before; TObj1's ancestor TObj0
  // is documented nowhere, a root at the first level, so TObj199 stands at the 200th.
  SCRATCH S;
  fs::create_directory(S.AT / "chain");
  int N = 0;
  for (int K = 1; K <= 2000; ++K) {
    char NAME[16];
    std::snprintf(NAME, sizeof NAME, "u%04d", K);
    std::ofstream OUT(S.AT / "chain" / (std::string(NAME) + ".pas"));
    OUT << "unit " << NAME << ";\n\ninterface\n\ntype\n";
    for (int I = 0; I < 30; ++I, ++N)
      OUT << "{O\none of the chain\n}\n  TObj" << N + 1 << "=object(TObj" << N << ")\n  end;\n\n";
    OUT << "implementation\n\nend.\n";
  }
  const RAN R = RUN(S.AT, {"-q", "-o", "site", "chain"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("2000 units: 2000 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n",
            R.OUT);
  EXPECT_EQ("", R.ERR);
  const std::string PAGE = READWHOLE(S.AT / "site" / "hierarchy.htm");
  EXPECT_EQ(60000u, COUNT(PAGE, "<li><a href=\"kavrin2a-frames/u"));
  EXPECT_NE(std::string::npos,
            PAGE.find("<li>TObj0\n<ul>\n<li><a href=\"kavrin2a-frames/u0001/TObj1.htm\">TObj1</a> "
                      "(<a href=\"u0001/index.htm\">u0001</a>)\n<ul>\n"));
  EXPECT_NE(std::string::npos,
            PAGE.find("<li><a href=\"kavrin2a-frames/u2000/TObj60000.htm\">TObj60000</a> "
                      "(<a href=\"u2000/index.htm\">u2000</a>)</li>\n"));
  EXPECT_EQ(60001u, COUNT(PAGE, "<ul>"));
  EXPECT_EQ(200, DEEPEST(PAGE));
  std::vector<std::string> GOESON;
  for (int I = 199; I < 60000; I += 199) GOESON.push_back("TObj" + std::to_string(I));
  EXPECT_EQ(GOESON, CONTINUEDFROM(PAGE));
}
