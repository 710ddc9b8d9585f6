// The bundled example unit documents completely: every page, every link, every buffer back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/fakeplatform.h"
#include "tests/sitecheck.h"

namespace {

std::string EXAMPLEFILE(const std::string& NAME) {
  std::ifstream IN(std::filesystem::path(KAVRIN2A_EXAMPLES) / NAME, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(EXAMPLE, DocumentsEveryPartOfTheUnit) {
  FAKEPLATFORM P;
  P.FILES["shapes.pas"] = EXAMPLEFILE("shapes.pas");
  P.FILES["kavrin.ini"] = EXAMPLEFILE("kavrin.ini");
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
