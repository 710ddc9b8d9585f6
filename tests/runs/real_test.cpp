// Whole runs over units written the way real ones are: directives, ordinary comments that begin
// with a tag letter, nested and multi-line comments, "(* *)" and "//" comments, CR LF, LF and lone
// CR line ends, tabs, code page 437 characters, lines longer than 255 characters and the word
// "implementation" inside a comment of the interface. Each run must end in order: done, or
// stopped by a fatal diagnostic, with every buffer given back and every link of its site resolving.
// The sources and their settings are in tests/runs/real/.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/sitecheck.h"
#include "tests/toolbox.h"

namespace fs = std::filesystem;

namespace {

struct REALCASE {
  const char* SOURCE;
  // A run that stops: its fatal diagnostic, the line of it and the hints before it (a done run
  // has no text). A run that is done: its pages in the order written.
  const char* FATAL;
  int LINE;
  int HINTS;
  std::vector<std::string> PAGES;
};

const REALCASE CASES[] = {
    // Every tag in a CR LF unit with tabs, directives and box characters.
    {"screen.pas", nullptr, 0, 0,
     {"index.htm", "all.htm", "unit.htm", "consts.htm", "types.htm", "vars.htm", "TView.htm"}},
    // "{Version ...}" documents the constant after it as a variable and "{Types ...}" the type
    // after it; "{Copyright" comes before any object; a comment that names the Implementation
    // ends the interface, so the variable and the object below it are not seen.
    {"printer.pas", nullptr, 0, 0,
     {"index.htm", "all.htm", "unit.htm", "consts.htm", "types.htm", "vars.htm"}},
    // "{Only for colour screens}" opens an object whose declaration line has no "=".
    {"colours.pas", "\"=object\"-statement has to follow \"{O...} [{I..}]\" on the next line", 12,
     1, {}},
    // "{Start ...}" documents a constant, and no ";" follows it up to the end of the file (eight
    // lines, the last one without a line end, with LF, CR LF and a lone CR between them).
    {"driver.pas", "missing \";\"", 9, 1, {}},
};

}  // namespace

TEST(REALSOURCES, EachRunEndsInOrderWithItsMemoryBackAndItsLinksWhole) {
  const fs::path DIR = fs::path(KAVRIN2A_RUNS) / "real";
  for (const REALCASE& C : CASES) {
    FAKEPLATFORM P;
    for (const char* NAME : {C.SOURCE, "kavrin.ini"}) {
      ASSERT_TRUE(fs::is_regular_file(DIR / NAME)) << NAME;
      P.FILES[NAME] = READWHOLE(DIR / NAME);
    }
    P.ARGS = {C.SOURCE};

    if (C.FATAL == nullptr) {
      EXPECT_EQ(0, P.RUN()) << C.SOURCE << "\n" << P.OUT;
      EXPECT_EQ("all memory was released exactly", SPLITLINES(P.OUT).back()) << C.SOURCE;
    } else {
      EXPECT_TRUE(ENDSFATAL(P, C.FATAL, C.LINE, C.HINTS)) << C.SOURCE;
    }
    EXPECT_EQ("", P.ERR) << C.SOURCE;
    ASSERT_GE(SPLITLINES(P.OUT).size(), 10u) << C.SOURCE;
    EXPECT_EQ(C.PAGES, P.WRITTEN) << C.SOURCE;
    EXPECT_EQ(std::vector<std::string>{}, BROKENLINKS(P)) << C.SOURCE;
  }
}
