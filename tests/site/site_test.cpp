// kavrin2a-site run as a child process on the fixture in tests/site/fixture, copied into scratch
// folders: the unit folders against single runs of kavrin2a, the project pages against pages
// worked out by hand, the console lines and exit statuses, any number of workers, reruns that
// drop a unit (gone or left out) or replace only the files that change, a folder that is not the
// site's, two units for one folder, an unreadable unit and an interrupted run.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runtime/platform.h"
#include "site/pages/assets.h"
#include "tests/site/pagehead.h"
#include "tests/siterun.h"

namespace {

// The units of the fixture tree, by source below the tree and folder below the site.
const struct {
  const char* SOURCE;
  const char* FOLDER;
} UNITS[] = {
    {"a & b/c d.pas", "a & b/c d"},  {"base.pas", "base"},
    {"sub/Shapes.PP", "sub/Shapes"}, {"sub/deeper/broken.pas", "sub/deeper/broken"},
    {"sub/slash.pas", "sub/slash"},
};

const char* const CONSOLE =
    "tree/sub/Shapes.PP:27: hint: \"{M\",comment and \"}\" should be on seperated lines\n"
    "tree/sub/deeper/broken.pas:9: fatal: \"=object\"-statement has to follow \"{O...} [{I..}]\" "
    "on the next line\n"
    "tree/sub/slash.pas:0: fatal: cannot create \"TBack\\Slash.htm\": Invalid argument\n"
    "5 units: 3 documented, 2 failed; 1 hints, 0 warnings, 92.9% documented\n";

// The colours of the fixture's settings: a dark bar with white text, a light selected entry and
// heading bars with black text, and no text colour given.
constexpr EXPECTEDCOLOURS FIXTURECOLOURS{"#000000", "#102030", "#FFFFFF", "#A0B0C0",
                                         "#000000", "#FFFFF0", "#000000", false};

// The table of a folder's units on the units page, with its ROWS and its TOTAL cells.
// It is laid out when it comes into view, standing in for HEIGHT pixels until then.
std::string FOLDERTABLE(const std::string& FOLDER, int HEIGHT, const std::string& ROWS,
                        const std::string& TOTAL) {
  return "<div class=\"kavrin-unit\" style=\"contain-intrinsic-size:auto " +
         std::to_string(HEIGHT) + "px\">\n<h2>" + FOLDER +
         "</h2>\n<div class=\"kavrin-wide\">\n<table border=\"1\">\n"
         "<tr><th>unit</th><th>source</th><th>constants</th><th>types</th><th>variables</th>"
         "<th>object types</th><th>hints</th><th>warnings</th><th>documented / declared</th>"
         "<th>documented</th><th>API</th></tr>\n" + ROWS +
         "<tr><td colspan=\"8\">total</td>" + TOTAL + "<td></td></tr>\n</table>\n</div>\n</div>\n";
}

// The cell of the link to the API page of the unit folder REL, as a link target.
std::string APICELL(const std::string& REL) {
  return "<td><a href=\"kavrin2a-api/" + REL + ".htm\">API</a></td>";
}

// The folders in the order of their first units: "a & b", the top, "sub" and "sub/deeper".
const std::string UNITSPAGE =
    PAGEHEAD(0) +
    FOLDERTABLE("a &amp; b", 106,
                "<tr><td><a href=\"a%20%26%20b/c%20d/index.htm\">Caf\uFFFD</a></td>"
                "<td>tree/a &amp; b/c d.pas</td><td>1</td><td>0</td><td>0</td><td>0</td><td>0</td>"
                "<td>0</td><td>1 / 1</td><td>100.0%</td>" + APICELL("a%20%26%20b/c%20d") +
                "</tr>\n",
                "<td>1 / 1</td><td>100.0%</td>") +
    FOLDERTABLE(".", 106,
                "<tr><td><a href=\"base/index.htm\">Base</a></td><td>tree/base.pas</td><td>1</td>"
                "<td>0</td><td>1</td><td>1</td><td>0</td><td>0</td><td>6 / 6</td><td>100.0%</td>" +
                APICELL("base") + "</tr>\n",
                "<td>6 / 6</td><td>100.0%</td>") +
    FOLDERTABLE("sub", 128,
                "<tr><td><a href=\"sub/Shapes/index.htm\">Shapes</a></td>"
                "<td>tree/sub/Shapes.PP</td>"
                "<td>0</td><td>2</td><td>0</td><td>2</td><td>1</td><td>0</td><td>6 / 6</td>"
                "<td>100.0%</td>" + APICELL("sub/Shapes") + "</tr>\n"
                "<tr><td>Slash</td><td>tree/sub/slash.pas</td><td colspan=\"6\">failed: cannot "
                "create &quot;TBack\\Slash.htm&quot;: Invalid argument</td><td>0 / 0</td>"
                "<td></td>" +
                APICELL("sub/slash") + "</tr>\n",
                "<td>6 / 6</td><td>100.0%</td>") +
    // the fatal unit's object type counts, undocumented
    FOLDERTABLE("sub/deeper", 106,
                "<tr><td>Broken</td><td>tree/sub/deeper/broken.pas</td><td colspan=\"6\">fatal: "
                "&quot;=object&quot;-statement has to follow &quot;{O...} [{I..}]&quot; on the "
                "next line at line 9</td><td>0 / 1</td><td>0.0%</td>" +
                APICELL("sub/deeper/broken") + "</tr>\n",
                "<td>0 / 1</td><td>0.0%</td>") +
    "<h2>Total</h2>\n<table border=\"1\">\n<tr><th>units</th><th>documented / declared</th>"
    "<th>documented</th></tr>\n<tr><td>5</td><td>13 / 14</td><td>92.9%</td></tr>\n</table>\n" +
    UNITSNOTE + PAGEFOOT;

// A row of a names page: the name as page text and where it leads, its kind, and the unit's
// name and where it leads, from the folder of the API pages (the page's base); the next row ends
// its cells and the row, and the links need no quotes.
std::string NAMEROW(const std::string& NAME, const std::string& PAGE, const std::string& KIND,
                    const std::string& UNIT, const std::string& SITE) {
  return "<tr><td><a href=" + PAGE + ">" + NAME + "</a><td>" + KIND + "<td><a href=" + SITE +
         ">" + UNIT + "</a>\n";
}

// The index of the names pages: one a letter.
const std::string NAMESPAGE =
    PAGEHEAD(1) +
    "<p>16 names on 4 pages, every declaration but operators, sorted case-blind.</p>\n"
    "<div class=\"kavrin-wide\">\n<table border=\"1\">\n"
    "<tr><th>names</th><th>from</th><th>to</th><th>count</th></tr>\n"
    "<tr><td><a href=\"kavrin2a-names/b.htm\">b</a></td><td>BaseCount</td><td>BaseCount</td>"
    "<td>1</td></tr>\n"
    "<tr><td><a href=\"kavrin2a-names/m.htm\">m</a></td><td>MaxSize</td><td>MaxSize</td>"
    "<td>1</td></tr>\n"
    // the constant's name in Windows-1252, as the site's own reading shows it
    "<tr><td><a href=\"kavrin2a-names/p.htm\">p</a></td><td>Pr\u00E9is</td><td>Pr\u00E9is</td>"
    "<td>1</td></tr>\n"
    "<tr><td><a href=\"kavrin2a-names/t.htm\">t</a></td><td>TBase</td><td>TShape.Draw</td>"
    "<td>13</td></tr>\n"
    "</table>\n</div>\n" + PAGEFOOT;

// The names of "t": the members stand under their owners' names; the fatal unit's object type
// leads to its API entry, and its unit to its API page.
const std::string TPAGE =
    PAGEHEAD(1, "../", "Names: t", true) +
    "<nav class=\"kavrin-pages\" aria-label=\"names pages\"><a href=\"../names.htm\">all names</a>"
    " <a href=\"../kavrin2a-names/p.htm\">previous: p</a></nav>\n"
    "<table border=\"1\">\n<tr><th>name</th><th>kind</th><th>unit</th></tr>\n" +
    NAMEROW("TBase", "../kavrin2a-frames/base/TBase.htm", "object type", "Base",
            "../base/index.htm") +
    NAMEROW("TBase.Draw", "../kavrin2a-frames/base/TBase.htm", "method", "Base",
            "../base/index.htm") +
    NAMEROW("TBase.Init", "../kavrin2a-frames/base/TBase.htm", "constructor", "Base",
            "../base/index.htm") +
    NAMEROW("TBase.Place", "../kavrin2a-frames/base/TBase.htm", "field", "Base",
            "../base/index.htm") +
    NAMEROW("TColour", "../kavrin2a-frames/sub/Shapes/types.htm", "type", "Shapes",
            "../sub/Shapes/index.htm") +
    NAMEROW("TLost", "sub/deeper/broken.htm#TLost", "object type", "Broken",
            "sub/deeper/broken.htm") +
    NAMEROW("TOrphan", "../kavrin2a-frames/sub/Shapes/TOrphan.htm", "object type", "Shapes",
            "../sub/Shapes/index.htm") +
    NAMEROW("TOrphan.Done", "../kavrin2a-frames/sub/Shapes/TOrphan.htm", "destructor", "Shapes",
            "../sub/Shapes/index.htm") +
    NAMEROW("TPoint", "../kavrin2a-frames/sub/Shapes/types.htm", "type", "Shapes",
            "../sub/Shapes/index.htm") +
    // a record's fields, which coverage does not count, lead to their API entries
    NAMEROW("TPoint.X", "sub/Shapes.htm#TPoint.X", "field", "Shapes",
            "../sub/Shapes/index.htm") +
    NAMEROW("TPoint.Y", "sub/Shapes.htm#TPoint.Y", "field", "Shapes",
            "../sub/Shapes/index.htm") +
    NAMEROW("TShape", "../kavrin2a-frames/sub/Shapes/TShape%20.htm", "object type", "Shapes",
            "../sub/Shapes/index.htm") +
    NAMEROW("TShape.Draw", "../kavrin2a-frames/sub/Shapes/TShape%20.htm", "method", "Shapes",
            "../sub/Shapes/index.htm") +
    "</table>\n" + PAGEFOOT;

// A variable documented where its page is switched off leads to its API entry.
const std::string BPAGE =
    PAGEHEAD(1, "../", "Names: b", true) +
    "<nav class=\"kavrin-pages\" aria-label=\"names pages\"><a href=\"../names.htm\">all names</a>"
    " <a href=\"../kavrin2a-names/m.htm\">next: m</a></nav>\n"
    "<table border=\"1\">\n<tr><th>name</th><th>kind</th><th>unit</th></tr>\n" +
    NAMEROW("BaseCount", "base.htm#BaseCount", "variable", "Base", "../base/index.htm") +
    "</table>\n" + PAGEFOOT;

const std::string HIERARCHYPAGE =
    PAGEHEAD(2) +
    "<div class=\"kavrin-wide\">\n<ul>\n"
    "<li><a href=\"kavrin2a-frames/base/TBase.htm\">TBase</a> "
    "(<a href=\"base/index.htm\">Base</a>)\n"
    "<ul>\n"
    "<li><a href=\"kavrin2a-frames/sub/Shapes/TShape%20.htm\">TShape</a> "
    "(<a href=\"sub/Shapes/index.htm\">Shapes</a>)</li>\n"
    "</ul></li>\n"
    "<li>TNowhere\n"
    "<ul>\n"
    "<li><a href=\"kavrin2a-frames/sub/Shapes/TOrphan.htm\">TOrphan</a> "
    "(<a href=\"sub/Shapes/index.htm\">Shapes</a>)</li>\n"
    "</ul></li>\n"
    "</ul>\n</div>\n" + PAGEFOOT;

}  // namespace

TEST(SITE, UnitFoldersAreSingleRunsAndProjectPagesAsWorkedOut) {
  FIXTURE F;
  const RAN R = RUN(F.AT, {"-o", "site", "-j", "1", "tree"});
  EXPECT_EQ(1, R.STATUS);  // two units failed
  EXPECT_EQ(CONSOLE, R.OUT);
  EXPECT_EQ("", R.ERR);
  const fs::path SITE = F.AT / "site";
  for (const auto& U : UNITS)
    EXPECT_TRUE(SAMEASKAVRIN2A(SITE / U.FOLDER, F.AT / "tree" / U.SOURCE, F.AT / "kavrin.ini"));
  EXPECT_EQ(UNITSPAGE, READWHOLE(SITE / "units.htm"));
  EXPECT_EQ(NAMESPAGE, READWHOLE(SITE / "names.htm"));
  EXPECT_EQ(TPAGE, READWHOLE(SITE / "kavrin2a-names" / "t.htm"));
  EXPECT_EQ(BPAGE, READWHOLE(SITE / "kavrin2a-names" / "b.htm"));
  EXPECT_EQ(HIERARCHYPAGE, READWHOLE(SITE / "hierarchy.htm"));
  // The settings' colours stand in the style sheets, for everyone: no dark ones.
  EXPECT_EQ(PAGESTYLE(FIXTURECOLOURS), READWHOLE(SITE / "kavrin2a-pages.css"));
  EXPECT_EQ(CODECOLOURSOF("#FFFFFF", "#000000", "#FFFFF0", "#000000", "#767676", "#1B6B1B",
                          "#A31515", "#7A3E9D", "#5E5E5E") +
                std::string(APISTYLE),
            READWHOLE(SITE / "kavrin2a-code.css"));
  EXPECT_EQ(std::vector<std::string>{}, BROKENLINKS(SITE));
  // The link to a folder was not followed: no unit was found twice, and no folder was made for it.
  EXPECT_FALSE(fs::exists(SITE / "link"));

  // Four workers write the same bytes and the same lines.
  const RAN R4 = RUN(F.AT, {"-q", "-j", "4", "-o", "site4", "tree"});
  EXPECT_EQ(1, R4.STATUS);
  EXPECT_EQ(CONSOLE, R4.OUT);
  EXPECT_EQ(FILESOF(SITE), FILESOF(F.AT / "site4"));
}

// Runs the program with ARGS in AT with standard output on a terminal of its own that passes the
// bytes through as they are; what the terminal got.
std::string RUNONTERMINAL(const fs::path& AT, const std::vector<std::string>& ARGS) {
  const int MASTER = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (MASTER < 0 || ::grantpt(MASTER) != 0 || ::unlockpt(MASTER) != 0) return "(no terminal)";
  const int SLAVE = ::open(::ptsname(MASTER), O_RDWR | O_NOCTTY);
  termios T;
  ::tcgetattr(SLAVE, &T);
  T.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // no CR before each LF
  ::tcsetattr(SLAVE, TCSANOW, &T);
  const pid_t PID = ::fork();
  if (PID == 0) {
    ::close(MASTER);
    ::dup2(SLAVE, 1);
    std::vector<char*> ARGV{const_cast<char*>(KAVRIN2A_SITEPROGRAM)};
    for (const std::string& A : ARGS) ARGV.push_back(const_cast<char*>(A.c_str()));
    ARGV.push_back(nullptr);
    if (::chdir(AT.c_str()) != 0) ::_exit(127);
    ::execv(KAVRIN2A_SITEPROGRAM, ARGV.data());
    ::_exit(127);
  }
  ::close(SLAVE);
  std::string GOT;
  char BUF[4096];
  for (;;) {  // the terminal is read as it is written, up to its end
    const ssize_t N = ::read(MASTER, BUF, sizeof BUF);
    if (N <= 0) break;
    GOT.append(BUF, static_cast<std::size_t>(N));
  }
  WAIT(PID);
  ::close(MASTER);
  return GOT;
}

TEST(SITE, OnATerminalTheLinesAreColouredAndTheProgressLineIsRedrawn) {
  FIXTURE F;
  const std::string CLEAR = "\r\x1b[K";
  const std::string LINES[] = {
      "\x1b[94mtree/sub/Shapes.PP:27: \x1b[92mhint: \x1b[97m\"{M\",comment and \"}\" should be on "
      "seperated lines\n",
      "\x1b[94mtree/sub/deeper/broken.pas:9: \x1b[91mfatal: \x1b[97m\"=object\"-statement has to "
      "follow \"{O...} [{I..}]\" on the next line\n",
      "\x1b[94mtree/sub/slash.pas:0: \x1b[91mfatal: \x1b[97mcannot create \"TBack\\Slash.htm\": "
      "Invalid argument\n",
  };
  const std::string SUMMARY =
      "\x1b[97m5 units: 3 documented, 2 failed; 1 hints, 0 warnings, 92.9% documented\n\x1b[0m";
  // One worker finishes the units in their order; after each, its lines and the progress line.
  EXPECT_EQ(CLEAR + "\x1b[37m[1/5] tree/a & b/c d.pas" + CLEAR + "\x1b[37m[2/5] tree/base.pas" +
                CLEAR + LINES[0] + "\x1b[37m[3/5] tree/sub/Shapes.PP" + CLEAR + LINES[1] +
                "\x1b[37m[4/5] tree/sub/deeper/broken.pas" + CLEAR + LINES[2] +
                "\x1b[37m[5/5] tree/sub/slash.pas" + CLEAR + SUMMARY,
            RUNONTERMINAL(F.AT, {"-j", "1", "-o", "site", "tree"}));
  EXPECT_EQ(LINES[0] + LINES[1] + LINES[2] + SUMMARY,
            RUNONTERMINAL(F.AT, {"-q", "-o", "site", "tree"}));
}

TEST(SITE, AncestorsAreTheFirstTypesOfTheirNamesAndACycleIsCut) {
  SCRATCH S;
  fs::copy(KAVRIN2A_SITECYCLE, S.AT / "cycle", fs::copy_options::recursive);
  ASSERT_EQ(0, RUN(S.AT, {"-o", "site", "cycle"}).STATUS);
  // TA of unit A and TB stand in a cycle that no root reaches: it is shown from TA, where the
  // climb from TA comes round, and TB's "TA" is not shown again below TB. TC's ancestor is the
  // first TA in unit order; the second TA is a root of its own.
  EXPECT_EQ(
      PAGEHEAD(2) +
          "<div class=\"kavrin-wide\">\n<ul>\n"
          "<li><a href=\"kavrin2a-frames/c/TA.htm\">TA</a> (<a href=\"c/index.htm\">C</a>)</li>\n"
          "<li><a href=\"kavrin2a-frames/a/TA.htm\">TA</a> (<a href=\"a/index.htm\">A</a>)\n"
          "<ul>\n"
          "<li><a href=\"kavrin2a-frames/b/TB.htm\">TB</a> (<a href=\"b/index.htm\">B</a>)</li>\n"
          "<li><a href=\"kavrin2a-frames/c/TC.htm\">TC</a> (<a href=\"c/index.htm\">C</a>)</li>\n"
          "</ul></li>\n"
          "</ul>\n</div>\n" + PAGEFOOT,
      READWHOLE(S.AT / "site" / "hierarchy.htm"));
}

// A unit is dropped when its source is gone, and when a pattern leaves it or its folder out.
TEST(SITE, ARerunRemovesTheFilesOfADroppedUnitAndNothingElse) {
  static const struct {
    bool REMOVED;                    // base.pas is gone
    std::vector<std::string> ARGS;  // before the tree
  } CASES[] = {
      {true, {}},
      {false, {"--exclude", "base.pas"}},
      {false, {"--exclude=b*", "--exclude", "**/nothing"}},
  };
  for (const auto& C : CASES) {
    std::string ROW;
    for (const std::string& A : C.ARGS) ROW += " " + A;
    FIXTURE F;
    const fs::path SITE = F.AT / "site";
    ASSERT_EQ(1, RUN(F.AT, {"-o", "site", "tree"}).STATUS);
    std::ofstream(SITE / "mine.txt") << "the user's own file\n";
    std::ofstream(SITE / "sub" / "Shapes" / "mine.txt") << "and one in a unit's folder\n";
    const auto BEFORE = FILESOF(SITE);
    if (C.REMOVED) fs::remove(F.AT / "tree" / "base.pas");

    std::vector<std::string> ARGS = {"-o", "site"};
    ARGS.insert(ARGS.end(), C.ARGS.begin(), C.ARGS.end());
    ARGS.push_back("tree");
    const RAN R = RUN(F.AT, ARGS);
    EXPECT_EQ(1, R.STATUS) << ROW;
    EXPECT_EQ("4 units: 2 documented, 2 failed; 1 hints, 0 warnings, 87.5% documented",
              SPLITLINES(R.OUT).back())
        << ROW;
    EXPECT_FALSE(fs::exists(SITE / "base")) << ROW;  // its files are gone, and its empty folder
    EXPECT_EQ(std::string::npos, READWHOLE(SITE / ".kavrin2a-site").find("\nbase/")) << ROW;
    EXPECT_NE(std::string::npos,
              READWHOLE(SITE / ".kavrin2a-site").find("\nsub/Shapes/types.htm\n"))
        << ROW;
    const auto AFTER = FILESOF(SITE);
    for (const auto& [NAME, BYTES] : BEFORE) {
      if (NAME.rfind("base/", 0) == 0 || NAME.rfind("kavrin2a-frames/base/", 0) == 0 ||
          NAME == "kavrin2a-api/base.htm" || NAME == "kavrin2a-source/base.pas.htm" ||
          NAME == "kavrin2a-json/base.json")
        continue;
      // The names and search parts of the initials that only base had go with it.
      if (NAME == "kavrin2a-coverage/base.htm" || NAME == "kavrin2a-names/b.htm" ||
          NAME == "kavrin2a-names/m.htm" || NAME == "kavrin2a-search/b.js" ||
          NAME == "kavrin2a-search/m.js") {
        EXPECT_EQ(0u, AFTER.count(NAME)) << ROW << ": " << NAME;
        continue;
      }
      // The project pages, the names pages, the index, the search data and the list change, and
      // so may the API pages and index files that linked to the dropped unit; every other file
      // stays as it was.
      if (NAME.rfind("kavrin2a-api/", 0) == 0 || NAME.rfind("kavrin2a-json/", 0) == 0 ||
          NAME == "units.htm" || NAME == "names.htm" || NAME == "hierarchy.htm" ||
          NAME == "coverage.htm" || NAME == "index.json" || NAME == "kavrin2a-data.js" ||
          NAME == ".kavrin2a-site" || NAME.rfind("kavrin2a-names/", 0) == 0 ||
          NAME.rfind("kavrin2a-search/", 0) == 0)
        EXPECT_EQ(1u, AFTER.count(NAME)) << ROW << ": " << NAME;
      else
        EXPECT_EQ(BYTES, AFTER.count(NAME) ? AFTER.at(NAME) : "(missing)") << ROW << ": " << NAME;
    }
    // The six files of base, the framesets of its two pages that document names, its API page,
    // its source page, its index file, its coverage page and the names pages and search parts of
    // "b" and "m".
    EXPECT_EQ(BEFORE.size() - 16, AFTER.size()) << ROW;
    EXPECT_FALSE(fs::exists(SITE / "kavrin2a-frames" / "base")) << ROW;
    // The ancestor of TShape is now documented nowhere.
    EXPECT_NE(std::string::npos, READWHOLE(SITE / "hierarchy.htm").find("<li>TBase\n<ul>\n"))
        << ROW;
    EXPECT_EQ(std::vector<std::string>{}, BROKENLINKS(SITE)) << ROW;
  }
}

// The site's own files of a project of many declarations are larger than the pieces they are
// written in. A rerun that changes nothing replaces none of the site's files; one where a
// declaration late in a unit changes replaces exactly the files whose bytes change, each whole,
// with the bytes a run into a fresh folder gives.
TEST(SITE, ARerunReplacesTheFilesThatChangeAndNoOther) {
  SCRATCH S;
  fs::create_directory(S.AT / "tree");
  const auto WRITEUNIT = [&](const std::string& LATE) {
    std::string TEXT = "unit Big;\ninterface\nconst\n";
    for (int I = 0; I < 3000; ++I)
      TEXT += "  " + (I == 2900 ? LATE : "Constant" + std::to_string(I)) + " = 1;\n";
    std::ofstream(S.AT / "tree" / "big.pas") << TEXT << "implementation\nend.\n";
  };
  // Each file of the site by its path, with its inode; the list and the records, which a run
  // may write anew, left out.
  const auto INODES = [&](const fs::path& SITE) {
    std::map<std::string, ino_t> FILES;
    for (const auto& F : fs::recursive_directory_iterator(SITE)) {
      struct stat ST {};
      if (F.is_regular_file() && ::stat(F.path().c_str(), &ST) == 0)
        FILES[fs::relative(F.path(), SITE).string()] = ST.st_ino;
    }
    for (const char* OWN : {".kavrin2a-site", ".kavrin2a-records", ".kavrin2a-results"})
      FILES.erase(OWN);
    return FILES;
  };
  WRITEUNIT("Constant2900");
  ASSERT_EQ(0, RUN(S.AT, {"-o", "site", "tree"}).STATUS);
  ASSERT_LT(3 * 65536u, fs::file_size(S.AT / "site" / "index.json"));
  const auto FIRST = INODES(S.AT / "site");
  const auto BYTES = FILESOF(S.AT / "site");
  ASSERT_EQ(0, RUN(S.AT, {"-o", "site", "tree"}).STATUS);
  EXPECT_EQ(FIRST, INODES(S.AT / "site"));
  EXPECT_EQ(BYTES, FILESOF(S.AT / "site"));

  WRITEUNIT("Renamed2900");
  ASSERT_EQ(0, RUN(S.AT, {"-o", "site", "tree"}).STATUS);
  ASSERT_EQ(0, RUN(S.AT, {"-o", "fresh", "tree"}).STATUS);
  const auto NOW = INODES(S.AT / "site");
  const auto NEWBYTES = FILESOF(S.AT / "site");
  EXPECT_EQ(FILESOF(S.AT / "fresh"), NEWBYTES);
  for (const auto& [NAME, INODE] : FIRST)
    EXPECT_EQ(BYTES.at(NAME) != NEWBYTES.at(NAME), NOW.at(NAME) != INODE) << NAME;
  // The unit's own coverage page lists the name; the summary only counts.
  for (const char* NAME :
       {"index.json", "kavrin2a-coverage/big.htm", "kavrin2a-names/c.htm", "kavrin2a-search/c.js"})
    EXPECT_NE(BYTES.at(NAME), NEWBYTES.at(NAME)) << NAME;
  EXPECT_EQ(BYTES.at("coverage.htm"), NEWBYTES.at("coverage.htm"));
}

TEST(SITE, AFolderThatIsNotTheSitesIsRefused) {
  FIXTURE F;
  fs::create_directory(F.AT / "site");
  std::ofstream(F.AT / "site" / "mine.txt") << "keep me\n";
  const RAN R = RUN(F.AT, {"-o", "site", "tree"});
  EXPECT_EQ(2, R.STATUS);
  EXPECT_EQ("", R.OUT);
  EXPECT_EQ("kavrin2a-site: \"site\" is not empty and holds no list of a site's files: refused\n",
            R.ERR);
  EXPECT_EQ((std::map<std::string, std::string>{{"mine.txt", "keep me\n"}}),
            FILESOF(F.AT / "site"));
}

TEST(SITE, UnitsThatWouldShareAFolderEndTheRunBeforeAnythingIsWritten) {
  static const struct {
    const char* IN;  // the folder the run starts in
    std::vector<std::string> PATHS;
    const char* ERR;
  } CASES[] = {
      {".",
       {"clash/two", "clash/one"},
       "\"clash/one/x.pas\" and \"clash/two/x.pp\" would share the folder \"x\""},
      // The files' folders once the "." of one is left out; the second is not there.
      {".",
       {"clash/one/x.pas", "clash/./one/x.pp"},
       "\"clash/./one/x.pp\" and \"clash/one/x.pas\" would share the folder \"clash/one/x\""},
      {"clash/pages",
       {"index.htm.pas"},
       "\"index.htm.pas\" would take the name of the project page index.htm"},
      {"clash/pages",
       {".kavrin2a-site.pp"},
       "\".kavrin2a-site.pp\" would take the name of the site's list"},
  };
  for (const auto& C : CASES) {
    SCRATCH S;
    fs::copy(KAVRIN2A_SITECLASH, S.AT / "clash", fs::copy_options::recursive);
    std::vector<std::string> ARGS = {"-o", (S.AT / "site").string()};
    ARGS.insert(ARGS.end(), C.PATHS.begin(), C.PATHS.end());
    const RAN R = RUN(S.AT / C.IN, ARGS);
    EXPECT_EQ(2, R.STATUS) << C.ERR;
    EXPECT_EQ("", R.OUT) << C.ERR;
    EXPECT_EQ("kavrin2a-site: " + std::string(C.ERR) + "\n", R.ERR);
    EXPECT_FALSE(fs::exists(S.AT / "site")) << C.ERR;
  }
}

TEST(SITE, AnUnreadableUnitFailsAndTheOthersGoOn) {
  FIXTURE F;
  const fs::path LOCKED = F.AT / "tree" / "locked.pas";
  fs::copy_file(F.AT / "tree" / "base.pas", LOCKED);
  // Root reads any file: the programs then run as a user that the permissions bind.
  const ASUSER AS;
  HANDOVER(F.AT);
  fs::permissions(LOCKED, fs::perms::none);
  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas", "tree/locked.pas"});
  EXPECT_EQ(1, R.STATUS);
  EXPECT_EQ(
      "tree/locked.pas:0: fatal: cannot open \"tree/locked.pas\": Permission denied\n"
      "2 units: 1 documented, 1 failed; 0 hints, 0 warnings, 100.0% documented\n",
      R.OUT);
  EXPECT_TRUE(SAMEASKAVRIN2A(F.AT / "site" / "tree" / "locked", LOCKED, F.AT / "kavrin.ini"));
  EXPECT_TRUE(SAMEASKAVRIN2A(F.AT / "site" / "tree" / "base", F.AT / "tree" / "base.pas",
                             F.AT / "kavrin.ini"));
}

TEST(SITE, WithoutSettingsTheUnitFoldersGetTheEmptyFileOfASingleRun) {
  FIXTURE F;
  fs::remove(F.AT / "kavrin.ini");
  EXPECT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas"}).STATUS);
  EXPECT_TRUE(SAMEASKAVRIN2A(F.AT / "site" / "tree" / "base", F.AT / "tree" / "base.pas", ""));
  EXPECT_EQ(0u, READWHOLE(F.AT / "site" / "units.htm").find(PAGEHEAD(0)));
  EXPECT_EQ(PAGESTYLE(NOCOLOURS), READWHOLE(F.AT / "site" / "kavrin2a-pages.css"));
}

TEST(SITE, ARerunWritesTheStyleSheetsOfItsOwnSettingsAndPutsBackOnesChangedOrRemoved) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  EXPECT_EQ(0, RUN(F.AT, {"-q", "-o", "site", "tree/base.pas"}).STATUS);
  EXPECT_EQ(PAGESTYLE(FIXTURECOLOURS), READWHOLE(SITE / "kavrin2a-pages.css"));
  const std::string CODE = READWHOLE(SITE / "kavrin2a-code.css");
  fs::remove(SITE / "kavrin2a-code.css");
  std::ofstream(SITE / "kavrin2a-pages.css", std::ios::trunc) << "body{color:red}";
  EXPECT_EQ(0, RUN(F.AT, {"-q", "-o", "site", "tree/base.pas"}).STATUS);
  EXPECT_EQ(CODE, READWHOLE(SITE / "kavrin2a-code.css"));
  EXPECT_EQ(PAGESTYLE(FIXTURECOLOURS), READWHOLE(SITE / "kavrin2a-pages.css"));
  // Without the settings, the same site as a fresh run makes: dark colours for those who prefer
  // them.
  fs::remove(F.AT / "kavrin.ini");
  EXPECT_EQ(0, RUN(F.AT, {"-q", "-o", "site", "tree/base.pas"}).STATUS);
  EXPECT_EQ(0, RUN(F.AT, {"-q", "-o", "fresh", "tree/base.pas"}).STATUS);
  EXPECT_EQ(PAGESTYLE(NOCOLOURS), READWHOLE(SITE / "kavrin2a-pages.css"));
  EXPECT_EQ(FILESOF(F.AT / "fresh"), FILESOF(SITE));
}

TEST(SITE, CommandLines) {
  static const struct {
    std::vector<std::string> ARGS;
    int STATUS;
    const char* OUT;  // the start of standard output
    const char* ERR;  // standard error whole
  } CASES[] = {
      {{"--version"}, 0, "kavrin2a-site " KAVRIN2A_VERSION "\n", ""},
      {{"--help"},
       0,
       "usage: kavrin2a-site [-o DIR] [-j N] [--ini FILE] [-q] [--undocumented] [--fail-under "
       "PCT]\n"
       "                     [--exclude PATTERN]... [--include-path DIR]... [--unit-path DIR]...\n"
       "                     [--no-source] PATH...\n"
       "Documents every Pascal unit",
       ""},
      {{}, 2, "", "kavrin2a-site: no unit or folder given\n"},
      {{"-j", "0", "tree"},
       2,
       "",
       "kavrin2a-site: \"-j\" wants a number from 1 to 1024, not \"0\"\n"},
      {{"-x", "tree"}, 2, "", "kavrin2a-site: unknown option \"-x\"\n"},
      {{"tree", "-o"}, 2, "", "kavrin2a-site: \"-o\" wants a value\n"},
      {{"--fail-under", "100.5", "tree"},
       2,
       "",
       "kavrin2a-site: \"--fail-under\" wants a number from 0 to 100, not \"100.5\"\n"},
      {{"tree", "--fail-under"}, 2, "", "kavrin2a-site: \"--fail-under\" wants a value\n"},
      {{"--undocumented=yes", "tree"}, 2, "", "kavrin2a-site: \"--undocumented\" takes no value\n"},
      {{"--help=1"}, 2, "", "kavrin2a-site: \"--help\" takes no value\n"},
      {{"--no-source=1", "tree"}, 2, "", "kavrin2a-site: \"--no-source\" takes no value\n"},
      {{"--include-path", "nowhere", "tree"},
       2,
       "",
       "kavrin2a-site: \"--include-path\" wants a folder, not \"nowhere\"\n"},
      {{"--include-path=tree/base.pas", "tree"},
       2,
       "",
       "kavrin2a-site: \"--include-path\" wants a folder, not \"tree/base.pas\"\n"},
      {{"tree", "--include-path"}, 2, "", "kavrin2a-site: \"--include-path\" wants a value\n"},
      {{"--unit-path=", "tree"}, 2, "", "kavrin2a-site: \"--unit-path\" wants a folder\n"},
      {{"--exclude=[a", "tree"},
       2,
       "",
       "kavrin2a-site: \"--exclude\" wants a pattern, not \"[a\": a \"[\" without its \"]\"\n"},
      {{"-o", "site", "nowhere"},
       1,
       "nowhere:0: fatal: cannot open \"nowhere\": No such file or directory\n",
       ""},
      {{"--ini", "none.ini", "tree"},
       3,
       "",
       "kavrin2a-site: cannot open \"none.ini\": No such file or directory\n"},
  };
  for (const auto& C : CASES) {
    FIXTURE F;
    const RAN R = RUN(F.AT, C.ARGS);
    std::string ARGS;
    for (const std::string& A : C.ARGS) ARGS += " " + A;
    EXPECT_EQ(C.STATUS, R.STATUS) << ARGS;
    EXPECT_EQ(C.OUT, R.OUT.substr(0, std::string_view(C.OUT).size())) << ARGS;
    // A wrong command line is followed by the usage line.
    const std::string USAGELINE =
        "usage: kavrin2a-site [-o DIR] [-j N] [--ini FILE] [-q] [--undocumented] [--fail-under "
        "PCT]\n"
        "                     [--exclude PATTERN]... [--include-path DIR]... [--unit-path DIR]...\n"
        "                     [--no-source] PATH...\n";
    const bool WRONG =
        C.STATUS == 2 && std::string_view(C.ERR).find("cannot") == std::string_view::npos;
    EXPECT_EQ(std::string(C.ERR) + (WRONG ? USAGELINE : ""), R.ERR) << ARGS;
    EXPECT_FALSE(fs::exists(F.AT / "docs")) << ARGS;
  }  // The usage text fits in 100 columns.
  FIXTURE F;
  for (const std::string& LINE : SPLITLINES(RUN(F.AT, {"--help"}).OUT)) {
    EXPECT_LT(LINE.size(), 100u) << LINE;
  }
}

TEST(SITE, AnInterruptedRunEndsEveryWorkerAndLeavesNoTemporaryFile) {
  SCRATCH S;
  const std::string BASE = READWHOLE(fs::path(KAVRIN2A_SITEFIXTURE) / "tree" / "base.pas");
  for (int I = 0; I < 4000; ++I) {
    const fs::path DIR = S.AT / "big" / std::to_string(I % 40);
    fs::create_directories(DIR);
    std::ofstream(DIR / ("u" + std::to_string(I) + ".pas")) << BASE;
  }
  const fs::path SITE = S.AT / "site";
  const pid_t PID = START(S.AT, KAVRIN2A_SITEPROGRAM, {"-j", "4", "-o", "site", "big"},
                          S.AT / "out", S.AT / "err");
  // Interrupted once the workers are under way.
  for (int WAITED = 0; WAITED < 2000 && !fs::exists(SITE / "0" / "u0"); ++WAITED)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(PID, SIGTERM);
  const int STATUS = WAIT(PID);
  if (STATUS != 128 + SIGTERM) GTEST_SKIP() << "the run was over first: " << STATUS;
  // No process is left in the scratch folder: a worker works in it or in a unit's folder.
  for (const auto& P : fs::directory_iterator("/proc")) {
    std::error_code E;
    const fs::path CWD = fs::read_symlink(P.path() / "cwd", E);
    if (!E) {
      EXPECT_NE(0u, CWD.string().rfind(S.AT.string(), 0)) << "process " << P.path();
    }
  }
  for (const auto& F : fs::recursive_directory_iterator(SITE))
    EXPECT_FALSE(ISTEMPORARYNAME(F.path().filename().string())) << F.path();
}
