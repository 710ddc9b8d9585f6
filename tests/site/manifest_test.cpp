// The site's list of its files, run as a child process on copies of the fixture: entries that name
// no file of the site, a last line cut short, a listed path deeper than any path the system takes
// whole, a listed file that cannot be removed, and runs killed at any moment, each followed by a
// complete run that must leave the site as a run into a fresh folder does; a site folder that
// cannot be made or opened, given back to the caller; and, in memory, the site's folder and list
// with each of their operations failing in turn or a write cut short.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime/posix.h"
#include "runtime/sitesystem.h"
#include "site/run/manifest.h"
#include "tests/memorysite.h"
#include "tests/siterun.h"

namespace {

const std::string ONEUNIT =
    "1 units: 1 documented, 0 failed; 0 hints, 0 warnings, 100.0% documented\n";

// Adds BYTES at the end of the file PATH.
void ADDBYTES(const fs::path& PATH, const std::string& BYTES) {
  std::ofstream(PATH, std::ios::binary | std::ios::app) << BYTES;
}

// Makes the file NAME holding TEXT, with its folders.
void PLANT(const fs::path& NAME, const std::string& TEXT = "the user's own\n") {
  fs::create_directories(NAME.parent_path());
  std::ofstream(NAME) << TEXT;
}

}  // namespace

TEST(MANIFEST, AnEntryThatNamesNoFileOfTheSiteIsLeftOutWithOneWarning) {
  static const struct {
    const char* WHAT;
    std::string ENTRY;
    const char* PLANTED;  // a file that the entry might be taken to name, below the fixture
  } CASES[] = {
      {"a folder", "tree/base/old.htm", "site/tree/base/old.htm/inner.htm"},
      {"a name of 256 bytes", "tree/base/" + std::string(252, 'x') + ".htm", nullptr},
      {"a way out by \"..\"", "tree/base/../../../outside.htm", "outside.htm"},
      {"a way out by \"..\" alone", "../outside.htm", "outside.htm"},
      {"a name \".\"", "tree/base/./mine.htm", "site/tree/base/mine.htm"},
      {"an empty name", "gone//x.htm", "site/gone/x.htm"},
      {"an empty line", "", nullptr},
      {"a NUL byte", std::string("tree/base/mine\0.htm", 14), "site/tree/base/mine"},
      {"a file the site never writes", "tree/base/notes.txt", "site/tree/base/notes.txt"},
      {"a page at the top that is no project page", "mine.htm", "site/mine.htm"},
      {"a folder named at the end", "tree/base/", nullptr},
  };
  for (const auto& C : CASES) {
    FIXTURE F;
    const fs::path SITE = F.AT / "site";
    ASSERT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas"}).STATUS);
    const std::string LIST = READWHOLE(SITE / ".kavrin2a-site");
    if (C.PLANTED != nullptr) PLANT(F.AT / C.PLANTED);
    const auto BEFORE = FILESOF(F.AT);
    ADDBYTES(SITE / ".kavrin2a-site", C.ENTRY + "\n");

    const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
    EXPECT_EQ(0, R.STATUS) << C.WHAT;
    EXPECT_EQ(ONEUNIT, R.OUT) << C.WHAT;
    EXPECT_EQ(
        "kavrin2a-site: warning: 1 entries of \"site/.kavrin2a-site\" name no file of the site\n",
        R.ERR)
        << C.WHAT;
    EXPECT_EQ(LIST, READWHOLE(SITE / ".kavrin2a-site")) << C.WHAT;
    EXPECT_EQ(BEFORE, FILESOF(F.AT)) << C.WHAT;  // the planted file included

    // The site has mended itself: the next run has nothing to say.
    const RAN AGAIN = RUN(F.AT, {"-o", "site", "tree/base.pas"});
    EXPECT_EQ(0, AGAIN.STATUS) << C.WHAT;
    EXPECT_EQ("", AGAIN.ERR) << C.WHAT;
  }
}

TEST(MANIFEST, TheWarningCountsEveryDamagedEntryAndNamesTheListAsShown) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site\x1b";
  ASSERT_EQ(0, RUN(F.AT, {"-o", "site\x1b", "tree/base.pas"}).STATUS);
  // A script is a file of the site's own folders only, never of a unit's.
  ADDBYTES(SITE / ".kavrin2a-site",
           "/etc/passwd.htm\n\n../x.htm\ntree/base/a.txt\ntree/base/a.js\n");
  fs::create_directories(SITE / "tree" / "base" / "d.htm");
  ADDBYTES(SITE / ".kavrin2a-site", "tree/base/d.htm\ntree/base/d.htm\n");
  const RAN R = RUN(F.AT, {"-o", "site\x1b", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ(
      "kavrin2a-site: warning: 7 entries of \"site\\x1b/.kavrin2a-site\" name no file of the "
      "site\n",
      R.ERR);
  EXPECT_TRUE(fs::is_directory(SITE / "tree" / "base" / "d.htm"));
}

TEST(MANIFEST, AnEntryRemovesNothingThroughALink) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  ASSERT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas"}).STATUS);
  PLANT(F.AT / "outside" / "x.htm");
  PLANT(F.AT / "outside" / "y.htm");
  fs::create_directory_symlink(F.AT / "outside", SITE / "tree" / "base" / "out");
  fs::create_symlink(F.AT / "outside" / "y.htm", SITE / "tree" / "base" / "link.htm");
  ADDBYTES(SITE / ".kavrin2a-site", "tree/base/out/x.htm\ntree/base/link.htm\n");
  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("", R.ERR);
  // The link to a folder is not gone through; a listed link goes, and what it leads to stays.
  EXPECT_EQ("the user's own\n", READWHOLE(F.AT / "outside" / "x.htm"));
  EXPECT_EQ("the user's own\n", READWHOLE(F.AT / "outside" / "y.htm"));
  EXPECT_TRUE(fs::is_symlink(SITE / "tree" / "base" / "out"));
  EXPECT_FALSE(fs::is_symlink(SITE / "tree" / "base" / "link.htm"));
  EXPECT_EQ(std::string::npos, READWHOLE(SITE / ".kavrin2a-site").find("/out/"));
}

TEST(MANIFEST, ALastLineCutShortIsLeftOut) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  ASSERT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas", "tree/sub/Shapes.PP"}).STATUS);
  const std::string LIST = READWHOLE(SITE / ".kavrin2a-site");
  // A run cut short while it added a name; read whole, the name would be a file of the user's.
  PLANT(SITE / "tree" / "base" / "mine.htm");
  ADDBYTES(SITE / ".kavrin2a-site", "tree/base/mine.htm");
  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("", R.ERR);
  EXPECT_TRUE(fs::exists(SITE / "tree" / "base" / "mine.htm"));
  // The dropped unit's files went all the same.
  EXPECT_FALSE(fs::exists(SITE / "tree" / "sub" / "Shapes"));
  EXPECT_EQ(std::string::npos, READWHOLE(SITE / ".kavrin2a-site").find("mine"));
}

// What a worker killed while it put a unit's settings file in place leaves: the old file under
// the temporary name and the mark, both listed before they were made.
TEST(MANIFEST, TheTemporaryFilesOfAKilledWorkerGoWithTheNextCompleteRun) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  SCRATCH FRESH;
  fs::copy_file(F.AT / "kavrin.ini", FRESH.AT / "kavrin.ini");
  fs::copy(F.AT / "tree", FRESH.AT / "tree", fs::copy_options::recursive);
  ASSERT_EQ(0, RUN(FRESH.AT, {"-o", "site", "tree/base.pas"}).STATUS);
  PLANT(F.AT / "other.ini", "[COMMON]\nCONSTINFO=NO\n");
  ASSERT_EQ(0, RUN(F.AT, {"--ini", "other.ini", "-o", "site", "tree/base.pas"}).STATUS);
  const std::string LEFT = TEMPORARYNAMEOF(99999, 1, false), MARK = TEMPORARYNAME(0, false);
  fs::copy_file(SITE / "tree" / "base" / "kavrin.ini", SITE / "tree" / "base" / LEFT);
  PLANT(SITE / "tree" / "base" / MARK, "");
  ADDBYTES(SITE / ".kavrin2a-site",
           "tree/base/kavrin.ini\ntree/base/" + LEFT + "\ntree/base/" + MARK + "\n");
  // The next run puts other settings in place, which takes the mark away before the unit's run
  // looks for what a killed run left: the list sees to the rest.
  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("", R.ERR);
  EXPECT_EQ(FILESOF(FRESH.AT / "site"), FILESOF(SITE));
}

TEST(MANIFEST, AListThatMayNotBeWrittenIsReplacedWholeAndTheRunGoesOn) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  const ASUSER AS;  // root writes any file
  HANDOVER(F.AT);
  ASSERT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas"}).STATUS);
  const std::string LIST = READWHOLE(SITE / ".kavrin2a-site");
  fs::permissions(SITE / ".kavrin2a-site", fs::perms::owner_read);
  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ("", R.ERR);
  EXPECT_EQ(LIST, READWHOLE(SITE / ".kavrin2a-site"));
}

// Makes the folders NAME, DEPTH deep, below the folder AT, one at a time by descriptor, with a
// file FILE in the deepest; false when that fails.
bool MAKEDEEP(const fs::path& AT, const std::string& NAME, int DEPTH, const std::string& FILE) {
  int CUR = ::open(AT.c_str(), O_RDONLY | O_DIRECTORY);
  for (int I = 0; I < DEPTH && CUR >= 0; ++I) {
    const int NEXT = ::mkdirat(CUR, NAME.c_str(), 0755) == 0
                         ? ::openat(CUR, NAME.c_str(), O_RDONLY | O_DIRECTORY)
                         : -1;
    ::close(CUR);
    CUR = NEXT;
  }
  if (CUR < 0) return false;
  const int FD = ::openat(CUR, FILE.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ::close(CUR);
  return FD >= 0 && ::close(FD) == 0;
}

TEST(MANIFEST, AListedPathOfTenThousandFoldersIsRemovedWithFewDescriptors) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  ASSERT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas"}).STATUS);
  constexpr int DEPTH = 10000;
  fs::create_directory(SITE / "deep");
  ASSERT_TRUE(MAKEDEEP(SITE / "deep", "d", DEPTH, "page.htm"));
  PLANT(SITE / "deep" / "keep.htm");  // a file the list does not name: its folder stays
  std::string ENTRY = "deep";
  for (int I = 0; I < DEPTH; ++I) ENTRY += "/d";
  ADDBYTES(SITE / ".kavrin2a-site", ENTRY + "/page.htm\n");

  const LIMITED FEW(RLIMIT_NOFILE, 64);
  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ(ONEUNIT, R.OUT);
  EXPECT_EQ("", R.ERR);
  // Every folder of the path went, up to the one that holds another file.
  EXPECT_FALSE(fs::exists(SITE / "deep" / "d"));
  EXPECT_TRUE(fs::exists(SITE / "deep" / "keep.htm"));
  EXPECT_EQ(std::string::npos, READWHOLE(SITE / ".kavrin2a-site").find("deep"));
}

TEST(MANIFEST, OneListedFileThatCannotBeRemovedIsNamedAlone) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  const ASUSER AS;  // root removes what it likes: the run is of a user that permissions bind
  HANDOVER(F.AT);
  ASSERT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas"}).STATUS);
  // A page of a unit folder that no run documents now, in a folder that may not be written.
  fs::create_directory(SITE / "lone");
  std::ofstream(SITE / "lone" / "x.htm") << "an earlier page\n";
  ADDBYTES(SITE / ".kavrin2a-site", "lone/x.htm\n");
  fs::permissions(SITE / "lone", fs::perms::owner_write, fs::perm_options::remove);

  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ(ONEUNIT, R.OUT);
  EXPECT_EQ(
      "kavrin2a-site: warning: cannot remove \"site/lone/x.htm\": Permission denied; it stays "
      "listed\n",
      R.ERR);
  EXPECT_TRUE(fs::exists(SITE / "lone" / "x.htm"));
  EXPECT_NE(std::string::npos, READWHOLE(SITE / ".kavrin2a-site").find("\nlone/x.htm\n"));
}

TEST(MANIFEST, AListedFileThatCannotBeRemovedStaysListedAndTheRunGoesOn) {
  FIXTURE F;
  const fs::path SITE = F.AT / "site";
  const ASUSER AS;  // root removes what it likes: the run is of a user that permissions bind
  HANDOVER(F.AT);
  ASSERT_EQ(0, RUN(F.AT, {"-o", "site", "tree/base.pas", "tree/sub/Shapes.PP"}).STATUS);
  const fs::path SHAPES = SITE / "tree" / "sub" / "Shapes";
  const auto KEPT = FILESOF(SHAPES);
  fs::permissions(SHAPES, fs::perms::owner_write, fs::perm_options::remove);

  const RAN R = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, R.STATUS);
  EXPECT_EQ(ONEUNIT, R.OUT);
  EXPECT_EQ(
      "kavrin2a-site: warning: cannot remove \"site/tree/sub/Shapes/kavrin.ini\": Permission "
      "denied; it and 6 other files stay listed\n",
      R.ERR);
  EXPECT_EQ(KEPT, FILESOF(SHAPES));
  const std::string LIST = READWHOLE(SITE / ".kavrin2a-site");
  for (const char* NAME : {"kavrin.ini", "index.htm", "all.htm", "unit.htm", "types.htm",
                           "TShape .htm", "TOrphan.htm"})
    EXPECT_NE(std::string::npos, LIST.find("\ntree/sub/Shapes/" + std::string(NAME) + "\n"))
        << NAME;

  // Once they can be removed, the next run removes them.
  fs::permissions(SHAPES, fs::perms::owner_write, fs::perm_options::add);
  const RAN AGAIN = RUN(F.AT, {"-o", "site", "tree/base.pas"});
  EXPECT_EQ(0, AGAIN.STATUS);
  EXPECT_EQ("", AGAIN.ERR);
  EXPECT_FALSE(fs::exists(SHAPES));
}

namespace {

// The processes whose parent is PID.
std::vector<pid_t> CHILDRENOF(pid_t PID) {
  std::vector<pid_t> FOUND;
  for (const auto& P : fs::directory_iterator("/proc")) {
    const std::string NAME = P.path().filename().string();
    if (NAME.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string STAT = READWHOLE(P.path() / "stat");
    const std::size_t AFTER = STAT.rfind(')');  // the program's name may hold anything
    if (AFTER == std::string::npos || AFTER + 4 >= STAT.size()) continue;
    if (std::atol(STAT.c_str() + AFTER + 4) == PID) FOUND.push_back(std::atoi(STAT.c_str()));
  }
  return FOUND;
}

// Waits for every process that this one started, and those they started, to end: the processes
// a killed site leaves come to this one (a subreaper).
void WAITALL() {
  while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
  }
}

// Source trees of many units that take a run tens of milliseconds: "tree", documented by the
// complete runs, and "extra", units that only the runs that are killed document as well.
struct MANYUNITS : SCRATCH {
  MANYUNITS() {
    const fs::path FROM = fs::path(KAVRIN2A_SITEFIXTURE) / "tree";
    const std::string SOURCES[] = {READWHOLE(FROM / "base.pas"),
                                   READWHOLE(FROM / "sub" / "Shapes.PP")};
    for (int I = 0; I < 160; ++I)
      PLANT(AT / "tree" / std::to_string(I % 8) / ("u" + std::to_string(I) + ".pas"),
            SOURCES[I % 2]);
    for (int I = 0; I < 40; ++I)
      PLANT(AT / "extra" / std::to_string(I % 4) / ("x" + std::to_string(I) + ".pas"),
            SOURCES[I % 2]);
    fs::copy_file(fs::path(KAVRIN2A_SITEFIXTURE) / "kavrin.ini", AT / "final.ini");
    // The runs that are killed have settings of their own, so that they change every file.
    PLANT(AT / "killed.ini", "[COMMON]\nHINTS=YES\nCONSTINFO=NO\n[COLORS]\nMAINBACK=#000000\n");
  }
};

}  // namespace

TEST(MANIFEST, ARunKilledAtAnyMomentLeavesNothingThatTheNextCompleteRunKeeps) {
  MANYUNITS M;
  const std::vector<std::string> COMPLETE = {"-q", "-j", "4", "--ini", "final.ini", "-o", "site",
                                             "tree"};
  const std::vector<std::string> KILLED = {"-q", "-j", "4", "--ini", "killed.ini", "-o", "site",
                                           "extra", "tree"};
  std::vector<std::string> FRESH = COMPLETE;
  FRESH[6] = "fresh";
  ASSERT_EQ(0, RUN(M.AT, FRESH).STATUS);
  const auto WANT = FILESOF(M.AT / "fresh");
  ASSERT_EQ(0, RUN(M.AT, COMPLETE).STATUS);
  ASSERT_EQ(WANT, FILESOF(M.AT / "site"));

  ASSERT_EQ(0, ::prctl(PR_SET_CHILD_SUBREAPER, 1));
  enum { SITEONLY, AWORKER, EVERYONE } MODES[] = {SITEONLY, AWORKER, EVERYONE};
  constexpr int ROUNDS = 48;
  for (int ROUND = 0; ROUND < ROUNDS; ++ROUND) {
    const auto MODE = MODES[ROUND % 3];
    const std::string WHAT = "round " + std::to_string(ROUND) + ", mode " + std::to_string(MODE);
    // Now and then the list's last line is already cut short.
    if (ROUND % 4 == 1) ADDBYTES(M.AT / "site" / ".kavrin2a-site", "extra/0/x");
    const pid_t PID = START(M.AT, KAVRIN2A_SITEPROGRAM, KILLED, M.AT / "out", M.AT / "err");
    ::usleep(static_cast<useconds_t>(ROUND * 800));
    if (MODE == SITEONLY) ::kill(PID, SIGKILL);
    if (MODE == EVERYONE) ::kill(-PID, SIGKILL);  // the site leads a group of its own
    if (MODE == AWORKER) {
      const std::vector<pid_t> WORKERS = CHILDRENOF(PID);
      if (!WORKERS.empty()) ::kill(WORKERS.front(), SIGKILL);
    }
    WAITALL();

    const RAN R = RUN(M.AT, COMPLETE);
    ASSERT_EQ(0, R.STATUS) << WHAT;
    ASSERT_EQ("", R.ERR) << WHAT;
    const auto GOT = FILESOF(M.AT / "site");
    if (GOT != WANT) {
      for (const auto& [NAME, BYTES] : GOT)
        EXPECT_EQ(1u, WANT.count(NAME)) << WHAT << ": " << NAME << " is left";
      for (const auto& [NAME, BYTES] : WANT)
        EXPECT_TRUE(GOT.count(NAME) == 1 && GOT.at(NAME) == BYTES) << WHAT << ": " << NAME;
      FAIL() << WHAT;
    }
  }
}

namespace {

// The paths that the list at PATH names, its last line left out when it has no line end.
std::set<std::string> LISTEDIN(const fs::path& PATH) {
  std::set<std::string> NAMED;
  const std::string TEXT = READWHOLE(PATH);
  std::string LINE;
  bool HEAD = true;
  for (std::size_t I = 0; I < TEXT.size(); ++I) {
    if (TEXT[I] == '\n') {
      if (!HEAD) NAMED.insert(LINE);
      HEAD = false;
      LINE.clear();
    } else if (TEXT[I] == '\\' && I + 1 < TEXT.size()) {
      LINE += TEXT[++I] == 'n' ? '\n' : TEXT[I];
    } else {
      LINE += TEXT[I];
    }
  }
  return NAMED;
}

// The files and links in the folders below DIR, by their paths below DIR, as they stand while
// they may change.
std::vector<std::string> UNITFILESOF(const fs::path& DIR) {
  std::vector<std::string> FOUND;
  std::error_code E;
  for (fs::recursive_directory_iterator I(DIR, E), END; !E && I != END; I.increment(E)) {
    std::error_code KE;
    const auto STATUS = I->symlink_status(KE);
    const std::string REL = fs::relative(I->path(), DIR, KE).string();
    if (!KE && !fs::is_directory(STATUS) && REL.find('/') != std::string::npos)
      FOUND.push_back(REL);
  }
  return FOUND;
}

}  // namespace

TEST(MANIFEST, AtEveryMomentTheListNamesEveryFileInTheUnitsFolders) {
  MANYUNITS M;
  ASSERT_EQ(0, RUN(M.AT, {"-q", "--ini", "final.ini", "-o", "site", "tree"}).STATUS);
  // A run that replaces every settings file and page, and adds units.
  const pid_t PID = START(M.AT, KAVRIN2A_SITEPROGRAM,
                          {"-q", "-j", "4", "--ini", "killed.ini", "-o", "site", "extra", "tree"},
                          M.AT / "out", M.AT / "err");
  const fs::path SITE = M.AT / "site";
  int LOOKS = 0, WORKING = 0;
  for (int STATUS = 0; ::waitpid(PID, &STATUS, WNOHANG) == 0; ::usleep(300)) {
    // The site stands still; its workers go on until they need it.
    if (::kill(PID, SIGSTOP) != 0) break;
    // The folders are looked at before the list: every file was listed before it was made.
    const std::vector<std::string> FOUND = UNITFILESOF(SITE);
    const std::set<std::string> LISTED = LISTEDIN(SITE / ".kavrin2a-site");
    ++LOOKS;
    for (const std::string& F : FOUND) EXPECT_EQ(1u, LISTED.count(F)) << F << " is not listed";
    // A worker at work in a unit's folder has its settings file's temporary file listed there,
    // under the name it gives it.
    for (const pid_t W : CHILDRENOF(PID)) {
      std::error_code E;
      const fs::path AT = fs::read_symlink("/proc/" + std::to_string(W) + "/cwd", E);
      const std::string REL = fs::relative(AT, SITE, E).string();
      if (E || REL.empty() || REL.rfind("..", 0) == 0 || REL == ".") continue;
      ++WORKING;
      EXPECT_EQ(1u, LISTED.count(REL + "/" + TEMPORARYNAMEOF(static_cast<unsigned>(W), 1, false)))
          << REL;
    }
    ::kill(PID, SIGCONT);
  }
  ::kill(PID, SIGCONT);
  EXPECT_EQ(0, WAIT(PID));
  if (LOOKS == 0 || WORKING == 0) GTEST_SKIP() << "the run was over before a worker was seen";
}

TEST(MANIFEST, ASiteFolderThatCannotBeMadeOrOpenedIsGivenBackAndEndsNothing) {
  // The machine that takes the lock.
  POSIXPLATFORM MACHINE;
  SCRATCH S;
  PLANT(S.AT / "file");
  static const struct {
    const char* DIR;  // below the scratch folder
    const char* OPERATION;
    int ERR;
  } CASES[] = {
      {"gone/site", "create", ENOENT},
      {"file/site", "open", ENOTDIR},
      {"file", "open", ENOTDIR},
  };
  for (const auto& C : CASES) {
    POSIXSITESYSTEM SYSTEM;
    SITEFOLDER SITE;
    std::string REFUSED;
    const std::string DIR = (S.AT / C.DIR).string();
    const FAILURE F = OPENSITE(MACHINE, SYSTEM, DIR, SITE, REFUSED);
    EXPECT_EQ(C.OPERATION, F.OPERATION) << C.DIR;
    EXPECT_EQ(DIR, F.NAME) << C.DIR;
    EXPECT_EQ(C.ERR, F.ERR) << C.DIR;
    EXPECT_EQ("", REFUSED) << C.DIR;
  }
}

namespace {

const std::string LISTHEAD = "kavrin2a-site: files of the site\n";

// The site's first steps on its folder "site" of SYSTEM, its own files those of that folder:
// OPENSITE, READYLIST and ADDTOLIST of PATHS. Gives back the step that failed ("" for none) with
// its failed operation in WHY; what the steps staged and did not put in place is thrown away.
std::string TAKEFIRSTSTEPS(MEMORYSITESYSTEM& SYSTEM, const std::vector<std::string>& PATHS,
                           FAILURE& WHY) {
  MEMORYFILES FILES(SYSTEM.T, "site");
  SITEFOLDER S;
  std::string REFUSED;
  if ((WHY = OPENSITE(FILES, SYSTEM, "site", S, REFUSED))) return "OPENSITE";
  EXPECT_EQ("", REFUSED);
  if ((WHY = READYLIST(S, "site"))) return "READYLIST";
  if (const int ERR = ADDTOLIST(S, PATHS)) {
    WHY = FILEFAILURE("write", "site/.kavrin2a-site", ERR);
    return "ADDTOLIST";
  }
  CLOSELIST(S);
  return "";
}

// A site whose list names "a/index.htm" and ends in a line cut short, so that it is put in place
// anew before names are added to it.
void MAKETORNSITE(MEMORYSITESYSTEM& SYSTEM) {
  SYSTEM.PUT("site/a/index.htm", "<html></html>\n");
  SYSTEM.PUT("site/.kavrin2a-site", LISTHEAD + "a/index.htm\nb/ind");
}

// The names of the files below the site that are neither the list nor "a/index.htm" nor a
// temporary file.
std::vector<std::string> STRAYFILES(const MEMORYSITESYSTEM& SYSTEM) {
  std::vector<std::string> STRAY;
  for (const auto& [PATH, BYTES] : SYSTEM.T.FILES)
    if (PATH != "site/.kavrin2a-site" && PATH != "site/a/index.htm" &&
        !ISTEMPORARYNAME(PATH.substr(PATH.rfind('/') + 1)))
      STRAY.push_back(PATH);
  return STRAY;
}

}  // namespace

TEST(MANIFEST, EachOperationOfTheFirstStepsThatFailsIsGivenBackAndTheListStaysWhole) {
  // The operations of the first steps in turn, and how each ends when it fails with EIO: the
  // step that gives it back, the operation and file it names, and the list afterwards: as it was
  // (OLD), put in place anew with the names it held (ANEW), or with the added name too (ADDED).
  // The torn list is put in place anew: a mark, a temporary file written, the old list set aside
  // under a temporary name, the new one renamed into its place, the old one and the mark removed.
  // An old list that cannot be removed fails the step with the new list in place; a mark that
  // cannot be removed stays, and the steps go on.
  const std::string OLD = LISTHEAD + "a/index.htm\nb/ind", ANEW = LISTHEAD + "a/index.htm\n",
                    ADDED = ANEW + "c/index.htm\n";
  const struct {
    const char* OPERATION;  // as the tally has it, the start of its file's path with it
    const char* STEP;       // "" for none
    const char* FAILED;
    std::string LIST;
  } ROWS[] = {
      {"OPENFOLDER site", "OPENSITE", "open", OLD},
      {"READREGULAR site/.kavrin2a-site", "OPENSITE", "read", OLD},
      {"EXAMINE site/.kavrin2a-site", "", "", ADDED},  // the list is written anew all the same
      {"CREATE site/.kavrin2a-", "READYLIST", "create", OLD},  // the mark
      {"CLOSE site/.kavrin2a-", "READYLIST", "create", OLD},
      {"CREATE site/.kavrin2a-", "READYLIST", "create", OLD},  // the new list's temporary file
      {"WRITE site/.kavrin2a-", "READYLIST", "write", OLD},
      {"CLOSE site/.kavrin2a-", "READYLIST", "write", OLD},
      {"RENAME site/.kavrin2a-", "READYLIST", "create", OLD},  // the old list set aside
      {"RENAME site/.kavrin2a-site", "READYLIST", "create", OLD},
      {"REMOVE site/.kavrin2a-", "READYLIST", "create", ANEW},  // the old list, set aside
      {"REMOVE site/.kavrin2a-", "", "", ADDED},  // the mark
      {"OPENAPPEND site/.kavrin2a-site", "READYLIST", "open", ANEW},
      {"WRITE site/.kavrin2a-site", "ADDTOLIST", "write", ANEW},
  };
  MEMORYSITESYSTEM COMPLETE;
  MAKETORNSITE(COMPLETE);
  FAILURE WHY;
  ASSERT_EQ("", TAKEFIRSTSTEPS(COMPLETE, {"c/index.htm"}, WHY)) << WHY.OPERATION << WHY.NAME;
  EXPECT_EQ(ADDED, COMPLETE.T.FILES.at("site/.kavrin2a-site"));
  EXPECT_EQ(std::vector<std::string>{}, STRAYFILES(COMPLETE));
  ASSERT_EQ(std::size(ROWS), COMPLETE.T.DONE.size());
  for (std::size_t K = 0; K < std::size(ROWS); ++K) {
    const auto& R = ROWS[K];
    const std::string ROW = "operation " + std::to_string(K + 1) + " (" + R.OPERATION + ")";
    EXPECT_TRUE(COMPLETE.T.DONE[K].starts_with(R.OPERATION)) << ROW << ": " << COMPLETE.T.DONE[K];
    MEMORYSITESYSTEM SYSTEM;
    MAKETORNSITE(SYSTEM);
    SYSTEM.T.FAILOP = COMPLETE.T.DONE[K].substr(0, COMPLETE.T.DONE[K].find(' '));
    // The operation fails at its count among those of its kind.
    const std::string KIND = SYSTEM.T.FAILOP + " ";
    SYSTEM.T.FAILCOUNT = static_cast<int>(
        std::count_if(COMPLETE.T.DONE.begin(), COMPLETE.T.DONE.begin() + static_cast<long>(K) + 1,
                      [&](const std::string& OP) { return OP.starts_with(KIND); }));
    EXPECT_EQ(R.STEP, TAKEFIRSTSTEPS(SYSTEM, {"c/index.htm"}, WHY)) << ROW;
    EXPECT_EQ(R.FAILED, WHY.OPERATION) << ROW;
    if (*R.STEP != '\0') {
      EXPECT_EQ(std::string(R.FAILED) == "open" && K == 0 ? "site" : "site/.kavrin2a-site",
                WHY.NAME)
          << ROW;
      EXPECT_EQ(EIO, WHY.ERR) << ROW;
    }
    EXPECT_EQ(R.LIST, SYSTEM.T.FILES.at("site/.kavrin2a-site")) << ROW;
    EXPECT_EQ("<html></html>\n", SYSTEM.T.FILES.at("site/a/index.htm")) << ROW;
    EXPECT_EQ(std::vector<std::string>{}, STRAYFILES(SYSTEM)) << ROW;
    // The next steps without a fault leave the list whole with the name added.
    SYSTEM.T.FAILOP.clear();
    EXPECT_EQ("", TAKEFIRSTSTEPS(SYSTEM, {"c/index.htm"}, WHY)) << ROW << ", then again";
    EXPECT_EQ(R.LIST == ADDED ? ADDED + "c/index.htm\n" : ADDED,
              SYSTEM.T.FILES.at("site/.kavrin2a-site"))
        << ROW << ", then again";
  }
}

// A name added to the list by a write cut short leaves a last line without its line end: the
// step fails with the write's error, and the next run leaves that line out and puts the list in
// place anew with the names it held.
TEST(MANIFEST, AWriteOfTheListCutShortLeavesALineThatTheNextRunLeavesOut) {
  MEMORYSITESYSTEM SYSTEM;
  SYSTEM.PUT("site/a/index.htm", "<html></html>\n");
  SYSTEM.PUT("site/.kavrin2a-site", LISTHEAD + "a/index.htm\n");
  SYSTEM.T.ROOM = 4;
  FAILURE WHY;
  EXPECT_EQ("ADDTOLIST", TAKEFIRSTSTEPS(SYSTEM, {"b/index.htm", "c/index.htm"}, WHY));
  EXPECT_EQ(ENOSPC, WHY.ERR);
  EXPECT_EQ(LISTHEAD + "a/index.htm\nb/in", SYSTEM.T.FILES.at("site/.kavrin2a-site"));
  SYSTEM.T.ROOM = -1;
  EXPECT_EQ("", TAKEFIRSTSTEPS(SYSTEM, {"c/index.htm"}, WHY));
  EXPECT_EQ(LISTHEAD + "a/index.htm\nc/index.htm\n", SYSTEM.T.FILES.at("site/.kavrin2a-site"));
}
