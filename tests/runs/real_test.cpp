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
  int STATUS;
  // A run that stops: its diagnostic and the summary after it. A run that is done: its pages in
  // the order written.
  const char* FATAL;
  const char* SUMMARY;
  std::vector<std::string> PAGES;
};

const REALCASE CASES[] = {
    // Every tag in a CR LF unit with tabs, directives and box characters.
    {"screen.pas", 0, nullptr, nullptr,
     {"index.htm", "all.htm", "unit.htm", "consts.htm", "types.htm", "vars.htm", "TView.htm"}},
    // "{Version ...}" documents the constant after it as a variable and "{Types ...}" the type
    // after it; "{Copyright" comes before any object; a comment that names the Implementation
    // ends the interface, so the variable and the object below it are not seen.
    {"printer.pas", 0, nullptr, nullptr,
     {"index.htm", "all.htm", "unit.htm", "consts.htm", "types.htm", "vars.htm"}},
    // "{Only for colour screens}" opens an object whose declaration line has no "=".
    {"colours.pas", 1,
     "fatal: \"=object\"-statement has to follow \"{O...} [{I..}]\" on the next line at line :12",
     "1 hints and 0 warnings and a fatal error occured", {}},
    // "{Start ...}" documents a constant, and no ";" follows it up to the end of the file (eight
    // lines, the last one without a line end, with LF, CR LF and a lone CR between them).
    {"driver.pas", 1, "fatal: missing \";\" at line :9",
     "1 hints and 0 warnings and a fatal error occured", {}},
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

    EXPECT_EQ(C.STATUS, P.RUN()) << C.SOURCE << "\n" << P.OUT;
    EXPECT_EQ("", P.ERR) << C.SOURCE;
    const std::vector<std::string> LINES = SPLITLINES(P.OUT);
    ASSERT_GE(LINES.size(), 10u) << C.SOURCE;
    if (C.STATUS == 0) {
      EXPECT_EQ("all memory was released exactly", LINES.back()) << C.SOURCE;
    } else {
      EXPECT_EQ(C.FATAL, LINES[LINES.size() - 4]) << C.SOURCE;
      EXPECT_EQ("all memory was released exactly", LINES[LINES.size() - 2]) << C.SOURCE;
      EXPECT_EQ(C.SUMMARY, LINES.back()) << C.SOURCE;
    }
    EXPECT_EQ(C.PAGES, P.WRITTEN) << C.SOURCE;
    EXPECT_EQ(std::vector<std::string>{}, BROKENLINKS(P)) << C.SOURCE;
  }
}
