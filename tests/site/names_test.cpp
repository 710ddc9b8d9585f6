// kavrin2a-site on names that would take a unit's pages out of the site or onto the files of
// another: dotted names that are refused, folders that clash with the site's own names or with
// the files of another unit's run, and the exit statuses that tell the site's failures apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/siterun.h"

namespace {

// A unit that documents without a console line when no settings are given.
const std::string BASE = READWHOLE(fs::path(KAVRIN2A_SITEFIXTURE) / "tree" / "base.pas");

// A scratch folder whose "tree" holds a copy of BASE at each of NAMES.
struct TREE : SCRATCH {
  explicit TREE(const std::vector<std::string>& NAMES) {
    for (const std::string& NAME : NAMES) {
      const fs::path P = AT / "tree" / NAME;
      fs::create_directories(P.parent_path());
      std::ofstream(P) << BASE;
    }
  }
};

// The files of DIR that lie outside its folder "site".
std::map<std::string, std::string> OUTSIDESITE(const fs::path& DIR) {
  std::map<std::string, std::string> FILES = FILESOF(DIR);
  std::erase_if(FILES, [](const auto& F) { return F.first.rfind("site/", 0) == 0; });
  return FILES;
}

// The names at the top of the site's folder.
std::vector<std::string> TOPOF(const fs::path& SITE) {
  std::vector<std::string> NAMES;
  for (const auto& E : fs::directory_iterator(SITE)) NAMES.push_back(E.path().filename());
  std::sort(NAMES.begin(), NAMES.end());
  return NAMES;
}

}  // namespace

TEST(NAMES, AUnitWhoseFolderWouldLeaveTheSiteIsRefusedAndTheOthersGoOn) {
  static const struct {
    std::vector<std::string> FILES;  // below "tree", besides "base.pas"
    std::vector<std::string> ARGS;   // the paths given
    const char* REFUSED;             // the console line of the refused unit, "" for none
    std::vector<std::string> FOLDERS;  // the unit folders that the site holds after the run
  } CASES[] = {
      {{"...pas"},
       {"tree"},
       "tree/...pas:0: fatal: cannot document \"tree/...pas\": its folder \"..\" would leave the "
       "site",
       {"base"}},
      {{"..pas"},
       {"tree"},
       "tree/..pas:0: fatal: cannot document \"tree/..pas\": its folder \".\" would leave the "
       "site",
       {"base"}},
      {{"q/...PP"},
       {"tree"},
       "tree/q/...PP:0: fatal: cannot document \"tree/q/...PP\": its folder \"q/..\" would leave "
       "the site",
       {"base"}},
      {{"..pas"},
       {"tree/base.pas", "tree/..pas"},
       "tree/..pas:0: fatal: cannot document \"tree/..pas\": its folder \".\" would leave the "
       "site",
       {"base"}},
      // The file's own name gives the folder, whatever the path that leads to it.
      {{"q/...pas"},
       {"tree/base.pas", "tree/q/../q/...pas"},
       "tree/q/../q/...pas:0: fatal: cannot document \"tree/q/../q/...pas\": its folder \"..\" "
       "would leave the site",
       {"base"}},
      // A folder given through ".." is searched as any other; its units' folders are below it.
      {{"...pas", "q/x.pas"},
       {"tree/q/.."},
       "tree/q/../...pas:0: fatal: cannot document \"tree/q/../...pas\": its folder \"..\" would "
       "leave the site",
       {"base", "q/x"}},
      // Names with dots that still make folders of the site.
      {{".pas", "....pas", "a..pas"},
       {"tree/base.pas", "tree/.pas", "tree/....pas", "tree/a..pas"},
       "",
       {"...", ".pas", "a.", "base"}},
  };
  for (const auto& C : CASES) {
    std::vector<std::string> FILES = C.FILES;
    FILES.push_back("base.pas");
    const TREE T(FILES);
    const auto BEFORE = OUTSIDESITE(T.AT);
    std::vector<std::string> ARGS = {"-o", "site", "-j", "2"};
    ARGS.insert(ARGS.end(), C.ARGS.begin(), C.ARGS.end());
    const RAN R = RUN(T.AT, ARGS);
    const std::string ROW = C.ARGS.back() + " with " + C.FILES[0];
    const bool REFUSED = *C.REFUSED != '\0';
    const std::size_t UNITS = C.FOLDERS.size() + (REFUSED ? 1 : 0);
    EXPECT_EQ(REFUSED ? 1 : 0, R.STATUS) << ROW;
    EXPECT_EQ((REFUSED ? std::string(C.REFUSED) + "\n" : std::string()) + std::to_string(UNITS) +
                  " units: " + std::to_string(C.FOLDERS.size()) + " documented, " +
                  (REFUSED ? "1" : "0") + " failed; 0 hints, 0 warnings\n",
              R.OUT)
        << ROW;
    EXPECT_EQ("", R.ERR) << ROW;
    // Nothing changed beside the site, and the site holds the units' folders and its own files.
    EXPECT_EQ(BEFORE, OUTSIDESITE(T.AT)) << ROW;
    std::vector<std::string> TOP = {".kavrin2a-site", "hierarchy.htm", "index.htm", "names.htm"};
    for (const std::string& F : C.FOLDERS) TOP.push_back(F.substr(0, F.find('/')));
    std::sort(TOP.begin(), TOP.end());
    EXPECT_EQ(TOP, TOPOF(T.AT / "site")) << ROW;
    EXPECT_TRUE(SAMEASKAVRIN2A(T.AT / "site" / "base", T.AT / "tree" / "base.pas", "")) << ROW;
    // The refused unit is a failed row of the overview, without a link.
    if (REFUSED) {
      EXPECT_NE(std::string::npos,
                READWHOLE(T.AT / "site" / "index.htm").find("would leave the site</td></tr>"))
          << ROW;
    }
  }
}

TEST(NAMES, AFolderThatTakesANameOfTheSiteOrOfAnotherUnitsRunEndsTheRunBeforeAnythingIsWritten) {
  static const struct {
    std::vector<std::string> FILES;  // below "tree"
    const char* ERR;                 // the message after "kavrin2a-site: ", "" for no clash
  } CASES[] = {
      {{"x.pas", "x/kavrin.ini.pas"},
       "\"tree/x/kavrin.ini.pas\" would take the name \"kavrin.ini\" in the folder of "
       "\"tree/x.pas\""},
      {{"x.pas", "x/KAVRIN.INI/y.pas"},
       "\"tree/x/KAVRIN.INI/y.pas\" would take the name \"KAVRIN.INI\" in the folder of "
       "\"tree/x.pas\""},
      {{"x.pas", "x/unit.htm.pas"},
       "\"tree/x/unit.htm.pas\" would take the name \"unit.htm\" in the folder of \"tree/x.pas\""},
      {{"x.pas", "x/TShape.HTM.pp"},
       "\"tree/x/TShape.HTM.pp\" would take the name \"TShape.HTM\" in the folder of "
       "\"tree/x.pas\""},
      {{"a/b.pas", "a/b/c.pas", "a/b/c/index.hTm/y.pas"},
       "\"tree/a/b/c/index.hTm/y.pas\" would take the name \"index.hTm\" in the folder of "
       "\"tree/a/b/c.pas\""},
      {{"x.pas", "x/.kavrin2a-1.tmp.pas"},
       "\"tree/x/.kavrin2a-1.tmp.pas\" would take the name \".kavrin2a-1.tmp\" in the folder of "
       "\"tree/x.pas\""},
      {{"x.pas", "x/.kavrin2a-0.tmp.pas"},
       "\"tree/x/.kavrin2a-0.tmp.pas\" would take the name \".kavrin2a-0.tmp\" in the folder of "
       "\"tree/x.pas\""},
      {{"x.pas", "x/.kavrin2a-12.old/y.pas"},
       "\"tree/x/.kavrin2a-12.old/y.pas\" would take the name \".kavrin2a-12.old\" in the folder "
       "of \"tree/x.pas\""},
      {{"Names.HTM.pas"},
       "\"tree/Names.HTM.pas\" would take the name of the project page names.htm"},
      {{"hierarchy.htm/a.pas"},
       "\"tree/hierarchy.htm/a.pas\" would take the name of the project page hierarchy.htm"},
      {{".Kavrin2a-Site/a.pp"}, "\"tree/.Kavrin2a-Site/a.pp\" would take the name of the site's list"},
      {{"kavrin2a-x.pas"},
       "\"tree/kavrin2a-x.pas\" would take the name \"kavrin2a-x\", which the site reserves"},
      {{"KAVRIN2A-logs/a.pas"},
       "\"tree/KAVRIN2A-logs/a.pas\" would take the name \"KAVRIN2A-logs\", which the site "
       "reserves"},
      {{".kavrin2a-3.tmp.pas"},
       "\"tree/.kavrin2a-3.tmp.pas\" would take the name \".kavrin2a-3.tmp\", which the site "
       "reserves"},
      // The first unit in order that clashes is named; sharing a folder comes after.
      {{"a.pas", "a.pp", "b.pas", "b/all.htm.pas"},
       "\"tree/b/all.htm.pas\" would take the name \"all.htm\" in the folder of \"tree/b.pas\""},
      // A name of the site's own below its top, and a page name in a folder of no unit, are free;
      // so is a unit's folder below the folder of another.
      {{"x.pas", "x/sub/unit.htm.pas", "x/y.pas", "sub/kavrin2a-x.pas", "units.htm.pas"}, ""},
  };
  for (const auto& C : CASES) {
    for (const char* JOBS : {"1", "8"}) {
      const TREE T(C.FILES);
      const RAN R = RUN(T.AT, {"-o", "site", "-j", JOBS, "tree"});
      const std::string ROW = C.FILES.back() + " with -j " + JOBS;
      if (*C.ERR == '\0') {
        EXPECT_EQ(0, R.STATUS) << ROW;
        EXPECT_EQ("", R.ERR) << ROW;
        continue;
      }
      EXPECT_EQ(2, R.STATUS) << ROW;
      EXPECT_EQ("", R.OUT) << ROW;
      EXPECT_EQ("kavrin2a-site: " + std::string(C.ERR) + "\n", R.ERR) << ROW;
      EXPECT_FALSE(fs::exists(T.AT / "site")) << ROW;
    }
  }
}

TEST(NAMES, TheSitesOwnFailuresEndWithStatus3AndAWrongCommandLineWith2) {
  static const struct {
    std::vector<std::string> ARGS;
    int STATUS;
    const char* ERR;  // standard error whole, or its first line for a wrong command line
  } CASES[] = {
      {{"-o", "a/b", "tree"}, 3, "kavrin2a-site: cannot create \"a/b\": No such file or directory\n"},
      {{"-o", "tree/base.pas", "tree"},
       3,
       "kavrin2a-site: cannot open \"tree/base.pas\": Not a directory\n"},
      {{"--ini", "none.ini", "-o", "site", "tree"},
       3,
       "kavrin2a-site: cannot open \"none.ini\": No such file or directory\n"},
      {{"-o", "site", "-j", "x", "tree"},
       2,
       "kavrin2a-site: \"-j\" wants a number from 1 to 1024, not \"x\"\n"},
      {{"-o", "site", "tree", "tree/base.pas"},
       2,
       "kavrin2a-site: \"tree/base.pas\" and \"tree/base.pas\" would share the folder \"base\"\n"},
  };
  for (const auto& C : CASES) {
    const TREE T({"base.pas"});
    const RAN R = RUN(T.AT, C.ARGS);
    std::string ARGS;
    for (const std::string& A : C.ARGS) ARGS += " " + A;
    EXPECT_EQ(C.STATUS, R.STATUS) << ARGS;
    EXPECT_EQ("", R.OUT) << ARGS;
    EXPECT_EQ(C.ERR, R.ERR.substr(0, R.ERR.find('\n') + 1)) << ARGS;
    EXPECT_EQ((std::map<std::string, std::string>{{"tree/base.pas", BASE}}), FILESOF(T.AT))
        << ARGS;
  }
}
