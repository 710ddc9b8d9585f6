// kavrin2a-site on names that would take a unit's pages out of the site or onto the files of
// another: dotted names that are refused, folders that clash with the site's own names or with
// the files of another unit's run, and the exit statuses that tell the site's failures apart.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "config/settings.h"
#include "site/pages/projectpages.h"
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
    std::vector<std::string> FILES;    // below "tree", besides "base.pas"
    std::vector<std::string> ARGS;     // the paths given
    const char* REFUSED;               // the console line of the refused unit, "" for none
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
      // A file's folder is its path, its "." and ".." parts left out, never followed back.
      {{"..pas"}, {"tree/base.pas", "tree/..pas"}, "", {"tree", "tree/base"}},
      {{"q/...pas"}, {"tree/base.pas", "tree/q/../q/...pas"}, "", {"tree/base", "tree/q/q"}},
      // A file's path that leaves no part is refused as it stands, whether it is there or not.
      {{"q/x.pas"},
       {"tree/base.pas", "../..pp"},
       "../..pp:0: fatal: cannot document \"../..pp\": its folder \"../.\" would leave the site",
       {"tree/base"}},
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
       {"tree/...", "tree/.pas", "tree/a.", "tree/base"}},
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
                  (REFUSED ? "1" : "0") + " failed; 0 hints, 0 warnings, 100.0% documented\n",
              R.OUT)
        << ROW;
    EXPECT_EQ("", R.ERR) << ROW;
    // Nothing changed beside the site, and the site holds the units' folders and its own files.
    EXPECT_EQ(BEFORE, OUTSIDESITE(T.AT)) << ROW;
    std::vector<std::string> TOP = {
        ".kavrin2a-records", ".kavrin2a-results",  ".kavrin2a-site",    "coverage.htm",
        "hierarchy.htm",     "index.htm",          "index.json",        "kavrin2a-api",
        "kavrin2a-code.css", "kavrin2a-coverage",  "kavrin2a-data.js",  "kavrin2a-frames",
        "kavrin2a-json",     "kavrin2a-names",     "kavrin2a-page.js",  "kavrin2a-pages.css",
        "kavrin2a-search",   "kavrin2a-search.js", "kavrin2a-shell.js", "kavrin2a-source",
        "names.htm",         "units.htm"};
    std::string BASEAT;  // the folder of base.pas
    for (const std::string& F : C.FOLDERS) {
      TOP.push_back(F.substr(0, F.find('/')));
      if (F == "base" || F.ends_with("/base")) BASEAT = F;
    }
    std::sort(TOP.begin(), TOP.end());
    TOP.erase(std::unique(TOP.begin(), TOP.end()), TOP.end());
    EXPECT_EQ(TOP, TOPOF(T.AT / "site")) << ROW;
    EXPECT_TRUE(SAMEASKAVRIN2A(T.AT / "site" / BASEAT, T.AT / "tree" / "base.pas", "")) << ROW;
    // The refused unit is a failed row of the overview.
    if (REFUSED) {
      EXPECT_NE(std::string::npos, READWHOLE(T.AT / "site" / "units.htm")
                                       .find("would leave the site</td><td>0 / 0</td><td></td>"
                                             "<td></td></tr>"))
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
      {{"x.pas", "x/.kavrin2a-4242-3.tmp.pas"},
       "\"tree/x/.kavrin2a-4242-3.tmp.pas\" would take the name \".kavrin2a-4242-3.tmp\" in the "
       "folder of \"tree/x.pas\""},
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
      {{".Kavrin2a-Site/a.pp"},
       "\"tree/.Kavrin2a-Site/a.pp\" would take the name of the site's list"},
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
      {{"x.pas", "x/sub/unit.htm.pas", "x/y.pas", "sub/kavrin2a-x.pas", "all.htm.pas"}, ""},
      {{"units.htm.pas"},
       "\"tree/units.htm.pas\" would take the name of the project page units.htm"},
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
      {{"-o", "a/b", "tree"},
       3,
       "kavrin2a-site: cannot create \"a/b\": No such file or directory\n"},
      {{"-o", "tree/base.pas", "tree"},
       3,
       "kavrin2a-site: cannot open \"tree/base.pas\": Not a directory\n"},
      {{"--ini", "none.ini", "-o", "site", "tree"},
       3,
       "kavrin2a-site: cannot open \"none.ini\": No such file or directory\n"},
      {{"--ini", "tree", "-o", "site", "tree"},
       3,
       "kavrin2a-site: cannot open \"tree\": Is a directory\n"},
      {{"--ini", "/dev/zero", "-o", "site", "tree"},  // refused before it is read, at once
       3,
       "kavrin2a-site: cannot open \"/dev/zero\": not a regular file\n"},
      {{"--ini", "/dev/null", "-o", "site", "tree"},
       3,
       "kavrin2a-site: cannot open \"/dev/null\": not a regular file\n"},
      {{"-o", "site", "-j", "x", "tree"},
       2,
       "kavrin2a-site: \"-j\" wants a number from 1 to 1024, not \"x\"\n"},
      {{"-o", "site", "tree/base.pas", "tree/base.pp"},
       2,
       "kavrin2a-site: \"tree/base.pas\" and \"tree/base.pp\" would share the folder "
       "\"tree/base\"\n"},
  };
  for (const auto& C : CASES) {
    const TREE T({"base.pas"});
    const RAN R = RUN(T.AT, C.ARGS);
    std::string ARGS;
    for (const std::string& A : C.ARGS) ARGS += " " + A;
    EXPECT_EQ(C.STATUS, R.STATUS) << ARGS;
    EXPECT_EQ("", R.OUT) << ARGS;
    EXPECT_EQ(C.ERR, R.ERR.substr(0, R.ERR.find('\n') + 1)) << ARGS;
    EXPECT_EQ((std::map<std::string, std::string>{{"tree/base.pas", BASE}}), FILESOF(T.AT)) << ARGS;
  }
}

namespace {

// The three backgrounds that the project pages' style sheet gives, as (heading bars, bar,
// selected entry).
std::string COLOURSSHOWN(const std::string& PAGE) {
  const auto AFTER = [&](const std::string& HEAD) {
    const std::size_t AT = PAGE.find(HEAD);
    if (AT == std::string::npos) return std::string("(none)");
    const std::size_t FROM = AT + HEAD.size();
    return PAGE.substr(FROM, PAGE.find(';', FROM) - FROM);
  };
  return AFTER("h1,h2,th{background:") + " " + AFTER(".kavrin-pagebar{background:") + " " +
         AFTER(".kavrin-pagebar b{background:");
}

// Checks the site that a run in AT made with the settings file "given.ini" of AT: every unit
// folder as a run of kavrin2a with that file, each project page linking the style sheet of the
// colours WANT.
void CHECKSETTINGS(const fs::path& AT, const std::string& WANT, const std::string& HOW) {
  const fs::path FILE = AT / "given.ini";
  const fs::path SITE = AT / "site";
  EXPECT_TRUE(SAMEASKAVRIN2A(SITE / "base", AT / "tree" / "base.pas", FILE)) << HOW;
  EXPECT_TRUE(SAMEASKAVRIN2A(SITE / "sub" / "Shapes", AT / "tree" / "sub" / "Shapes.PP", FILE))
      << HOW;
  EXPECT_EQ(WANT, COLOURSSHOWN(READWHOLE(SITE / "kavrin2a-pages.css"))) << HOW;
  for (const char* PAGE : {"units.htm", "names.htm", "hierarchy.htm", "coverage.htm"})
    EXPECT_NE(std::string::npos,
              READWHOLE(SITE / PAGE).find("<link rel=\"stylesheet\" href=\"kavrin2a-pages.css\">"))
        << HOW << ", " << PAGE;
}

}  // namespace

TEST(SITESETTINGS, TheProjectPagesTakeTheColoursThatAUnitsRunReadsFromTheSameBytes) {
  const std::string LONG(150, 'c');
  const struct {
    std::string INI, MAINBACK, BARBACK, BARSELECT;
  } CASES[] = {
      {READWHOLE(fs::path(KAVRIN2A_SITEFIXTURE) / "kavrin.ini"), "#FFFFF0", "#102030", "#A0B0C0"},
      {"", "", "", ""},
      {"[ colors ]\rmainback=#1\rBAR BACK=#2\r\nBARSELECT=#3\nBARSELECT=#4", "#1", "#2", "#4"},
      {"[COLORS]\nMAINBACK=a\n[COLORS]\nMAINBACK=b\n", "b", "", ""},
      {"MAINBACK=x\n[COMMON]\nMAINBACK=y\n[COLOR]\nBARBACK=z\n", "", "", ""},
      {"[COLORS]\r\nMAINBACK = spaced \r\nBARBACK=" + LONG + "\r\nBARSELECT=a=[b]\r\n", " spaced ",
       LONG.substr(0, 100), "a=[b]"},
      // A key that holds both brackets opens a section of another name.
      {"[COLORS]\nBARBACK=1\n[X]=2\nMAINBACK=3\n", "", "1", ""},
  };
  for (const auto& C : CASES) {
    const PAGECOLOURS GOT = COLOURSOF(C.INI);
    EXPECT_EQ(C.MAINBACK, GOT.MAINBACK) << C.INI;
    EXPECT_EQ(C.BARBACK, GOT.BARBACK) << C.INI;
    EXPECT_EQ(C.BARSELECT, GOT.BARSELECT) << C.INI;
    // A unit's run reads the same from a settings file of these bytes.
    DOCUMENTATIONPROBE P;
    P.PLATFORM.FILES["kavrin.ini"] = C.INI;
    EXPECT_FALSE(READSETTINGSFROM(P.PLATFORM, P.D, "kavrin.ini"));
    EXPECT_EQ(STDSTR(P.D.MAINBACK), GOT.MAINBACK) << C.INI;
    EXPECT_EQ(STDSTR(P.D.BARBACK), GOT.BARBACK) << C.INI;
    EXPECT_EQ(STDSTR(P.D.BARSELECT), GOT.BARSELECT) << C.INI;
    EXPECT_EQ(STDSTR(P.D.DESCFORE), GOT.DESCFORE) << C.INI;
  }
}

TEST(SITESETTINGS, APipeGivesTheUnitsAndTheProjectPagesTheSameSettings) {
  const std::string LONG(150, 'c');
  const struct {
    std::string INI;
    std::string COLOURS;  // the heading bars, the bar and the selected entry
  } CASES[] = {
      {READWHOLE(fs::path(KAVRIN2A_SITEFIXTURE) / "kavrin.ini"), "#FFFFF0 #102030 #A0B0C0"},
      // Sections and keys named in any case and with blanks, lone CRs, the last key counting.
      {"[ colors ]\rmainback=#111\rBAR BACK=#222\r\nBARSELECT=#333\nBARSELECT=#444\n[COMMON]\n"
       "HINTS=YES",
       "#111111 #222222 #444444"},
      // Values that are no colours, one longer than a stored text, and colours of other
      // sections count as none given: the light greys and white of no settings.
      {"[COLORS]\r\nMAINBACK= a b \r\nBARBACK=" + LONG + "\r\n[OTHER]\r\nBARSELECT=red\r\n",
       "#F0F0F0 #E4E4E4 #FFFFFF"},
      {"", "#F0F0F0 #E4E4E4 #FFFFFF"},
  };
  // The settings come from a pipe that the program reads as its standard input, and from one
  // that the shell names.
  static const struct {
    const char* SHELL;
    const char* LINE;
  } WAYS[] = {
      {"/bin/sh", "cat given.ini | \"$0\" -q -j 3 -o site --ini /dev/stdin tree"},
      {"/bin/bash", "\"$0\" -q -j 3 -o site --ini <(cat given.ini) tree"},
  };
  for (const auto& C : CASES) {
    for (const auto& W : WAYS) {
      if (!fs::exists(W.SHELL)) continue;
      FIXTURE F;
      fs::remove(F.AT / "kavrin.ini");
      std::ofstream(F.AT / "given.ini", std::ios::binary) << C.INI;
      const RAN R = RUN(F.AT, {"-c", W.LINE, KAVRIN2A_SITEPROGRAM}, W.SHELL);
      const std::string HOW = std::string(W.LINE) + " with \"" + C.INI.substr(0, 20) + "\"";
      EXPECT_EQ(1, R.STATUS) << HOW;  // two units of the fixture fail
      EXPECT_EQ("", R.ERR) << HOW;
      CHECKSETTINGS(F.AT, C.COLOURS, HOW);
    }
  }
}

TEST(SITESETTINGS, AFifoWhoseWriterComesLateIsWaitedFor) {
  FIXTURE F;
  fs::remove(F.AT / "kavrin.ini");
  const std::string INI = READWHOLE(fs::path(KAVRIN2A_SITEFIXTURE) / "kavrin.ini");
  std::ofstream(F.AT / "given.ini", std::ios::binary) << INI;  // for the runs of kavrin2a
  const fs::path FIFO = F.AT / "given.fifo";
  ASSERT_EQ(0, ::mkfifo(FIFO.c_str(), 0600));
  const pid_t PID =
      START(F.AT, KAVRIN2A_SITEPROGRAM, {"-q", "-o", "site", "--ini", "given.fifo", "tree"},
            F.AT / "out", F.AT / "err");
  // The writer comes once the program has been under way for a while; it writes only while the
  // program has the other end open, so that a program that does not wait cannot keep it waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int STATUS = -1;
  bool WRITTEN = false;
  for (int TRIES = 0; TRIES < 20000 && !WRITTEN && STATUS < 0; ++TRIES) {
    const int FD = ::open(FIFO.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (FD >= 0) {
      ::fcntl(FD, F_SETFL, 0);
      WRITTEN = ::write(FD, INI.data(), INI.size()) == static_cast<ssize_t>(INI.size());
      ::close(FD);
      continue;
    }
    int RAW = 0;
    if (::waitpid(PID, &RAW, WNOHANG) == PID)
      STATUS = WIFEXITED(RAW) ? WEXITSTATUS(RAW) : 128 + WTERMSIG(RAW);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (STATUS < 0) STATUS = WAIT(PID);
  EXPECT_TRUE(WRITTEN);
  EXPECT_EQ(1, STATUS);  // two units of the fixture fail
  EXPECT_EQ("", READWHOLE(F.AT / "err"));
  CHECKSETTINGS(F.AT, "#FFFFF0 #102030 #A0B0C0", "a FIFO");
}

TEST(NAMES, LackOfMemoryInTheSitesOwnStepsEndsWithStatus3) {
#if defined(KAVRIN2A_SANITIZE)
  GTEST_SKIP() << "the sanitizers take memory of their own";
#else
  // A settings file far larger than the memory the program may take, which costs no room on disk.
  const TREE T({"base.pas"});
  std::ofstream(T.AT / "huge.ini").close();
  fs::resize_file(T.AT / "huge.ini", 1LL << 30);
  const RAN R = RUN(
      T.AT,
      {"-c", "ulimit -v 100000 && exec \"$0\" -o site --ini huge.ini tree", KAVRIN2A_SITEPROGRAM},
      "/bin/sh");
  EXPECT_EQ(3, R.STATUS);
  EXPECT_EQ("", R.OUT);
  EXPECT_EQ("kavrin2a-site: cannot allocate memory\n", R.ERR);
  EXPECT_FALSE(fs::exists(T.AT / "site"));
#endif
}
