// The site's list of its files, run as a child process on copies of the fixture: entries that name
// no file of the site, a last line cut short, a listed path deeper than any path the system takes
// whole, a listed file that cannot be removed, and runs killed at any moment, each followed by a
// complete run that must leave the site as a run into a fresh folder does; and a site folder that
// cannot be made or opened, given back to the caller.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
