// The bundled example units document completely: every page, every link, every buffer back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/sitecheck.h"
#include "tests/toolbox.h"

TEST(EXAMPLE, DocumentsEveryPartOfTheUnit) {
  FAKEPLATFORM P;
  const std::filesystem::path DIR = KAVRIN2A_EXAMPLES;
  for (const char* NAME : {"shapes.pas", "kavrin.ini"}) {
    ASSERT_TRUE(std::filesystem::is_regular_file(DIR / NAME)) << NAME;
    P.FILES[NAME] = READWHOLE(DIR / NAME);
  }
  P.ARGS = {"shapes.pas"};
  ASSERT_EQ(0, P.RUN()) << P.OUT << P.ERR;
  EXPECT_EQ((std::vector<std::string>{"index.htm", "all.htm", "unit.htm", "consts.htm", "types.htm",
                                      "vars.htm", "TShape.htm", "TCircle.htm", "TRectangle.htm"}),
            P.WRITTEN);
  EXPECT_TRUE(BROKENLINKS(P).empty());
  // The one-line variable block is the example's only layout hint.
  EXPECT_NE(std::string::npos,
            P.OUT.find("hint: \"{V\",comment and \"}\" should be on seperated lines at line :58\n"
                       "memory at start: 65536KB\n"));
  EXPECT_NE(std::string::npos, P.OUT.find("\n1 hints and 0 warnings\n"));
  EXPECT_NE(std::string::npos, P.OUT.find("all memory was released exactly\n"));
  const std::string UNITPAGES =
      P.FILES["unit.htm"] + P.FILES["consts.htm"] + P.FILES["types.htm"] + P.FILES["vars.htm"];
  for (const char* SHOWN : {"</B></FONT><FONT color=\"#202020\"> 1.2 areas are computed", "MaxShapes = 100",
                            "ShapePi : real = 3.14159265", "TBounds = record", "DefaultColor : TColor"})
    EXPECT_NE(std::string::npos, UNITPAGES.find(SHOWN)) << SHOWN;
}

// The other units of the example project, whose objects descend from those of shapes.pas and of
// each other: each documents without a hint, with its own object pages and no broken link.
TEST(EXAMPLE, DocumentsEveryUnitOfTheProject) {
  struct UNIT {
    const char* PATH;
    std::vector<std::string> PAGES;
  };
  const std::vector<UNIT> UNITS = {
      {"polygons.pas",
       {"index.htm", "all.htm", "unit.htm", "consts.htm", "types.htm", "TPolygon.htm",
        "TTriangle.htm"}},
      {"drawing.pas",
       {"index.htm", "all.htm", "unit.htm", "consts.htm", "types.htm", "vars.htm", "TGroup.htm",
        "TDrawing.htm"}},
      {"text/labels.pas", {"index.htm", "all.htm", "unit.htm", "TLabel.htm", "TArrow.htm"}},
  };
  const std::filesystem::path DIR = KAVRIN2A_EXAMPLES;
  for (const UNIT& U : UNITS) {
    SCOPED_TRACE(U.PATH);
    FAKEPLATFORM P;
    ASSERT_TRUE(std::filesystem::is_regular_file(DIR / U.PATH));
    P.FILES["unit.pas"] = READWHOLE(DIR / U.PATH);
    P.FILES["kavrin.ini"] = READWHOLE(DIR / "kavrin.ini");
    P.ARGS = {"unit.pas"};
    ASSERT_EQ(0, P.RUN()) << P.OUT << P.ERR;
    EXPECT_EQ(U.PAGES, P.WRITTEN);
    EXPECT_TRUE(BROKENLINKS(P).empty());
    EXPECT_NE(std::string::npos, P.OUT.find("\n0 hints and 0 warnings\n")) << P.OUT;
    EXPECT_NE(std::string::npos, P.OUT.find("all memory was released exactly\n"));
  }
}
