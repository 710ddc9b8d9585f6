// kavrin2a-site short of descriptors, processes or memory, or with a worker killed: the run ends as
// a failure of the site, status 3, and the earlier site stays as it was; a worker ended by an
// interruption ends the site with the interruption's status. In memory, a machine that gives no
// process: the worker pool of the units and of the page jobs fails before any is given out.

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/process.h"
#include "runtime/posix.h"
#include "site/run/workers.h"
#include "tests/memorysite.h"
#include "tests/siterun.h"

namespace {

// Whether ERR is one line of the site's own failure: "kavrin2a-site: cannot ...", ending in TAIL.
testing::AssertionResult SITEFAILURE(const std::string& ERR, const std::string& TAIL) {
  const std::string HEAD = "kavrin2a-site: cannot ";
  if (ERR.rfind(HEAD, 0) == 0 && ERR.find('\n') == ERR.size() - 1 && ERR.size() > TAIL.size() &&
      ERR.compare(ERR.size() - TAIL.size(), TAIL.size(), TAIL) == 0)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "standard error is \"" << ERR << "\"";
}

// Whether the site folder AFTER keeps every file of BEFORE as it was, the list perhaps grown by
// what it names more, and holds nothing else but temporary files.
testing::AssertionResult KEPT(const std::map<std::string, std::string>& BEFORE,
                              const std::map<std::string, std::string>& AFTER) {
  const std::string LIST = ".kavrin2a-site";
  for (const auto& [NAME, BYTES] : BEFORE) {
    const auto AT = AFTER.find(NAME);
    if (AT == AFTER.end()) return testing::AssertionFailure() << NAME << " is gone";
    if (NAME == LIST ? AT->second.rfind(BYTES, 0) != 0 : AT->second != BYTES)
      return testing::AssertionFailure() << NAME << " changed";
  }
  for (const auto& [NAME, BYTES] : AFTER)
    if (BEFORE.count(NAME) == 0 && !ISTEMPORARYNAME(fs::path(NAME).filename().string()))
      return testing::AssertionFailure() << NAME << " is new";
  return testing::AssertionSuccess();
}

TEST(SHORTAGE, TheSiteFailsWithStatusThreeAndKeepsTheEarlierSite) {
  static const struct {
    int RESOURCE;
    rlim_t LIMIT;
    const char* TAIL;
  } CASES[] = {
      {RLIMIT_NOFILE, 6, ": Too many open files\n"},
      {RLIMIT_NOFILE, 8, ": Too many open files\n"},
      // The user's only process is the site itself: no worker can be started.
      {RLIMIT_NPROC, 1, "start a worker: Resource temporarily unavailable\n"},
      {RLIMIT_AS, 8 << 20, "cannot allocate memory\n"},
      {RLIMIT_AS, 40 << 20, "cannot allocate memory\n"},
  };
  for (const auto& C : CASES) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' shadow memory needs far more, and their checks open files of their own.
    if (C.RESOURCE != RLIMIT_NPROC) continue;
#endif
    FIXTURE F;
    // Process limits do not all bind root: the programs run as a user that they bind.
    const ASUSER AS;
    HANDOVER(F.AT);
    ASSERT_EQ(1, RUN(F.AT, {"-o", "site", "tree"}).STATUS);
    const auto BEFORE = FILESOF(F.AT / "site");
    RAN R;
    {
      const LIMITED L(C.RESOURCE, C.LIMIT);
      R = RUN(F.AT, {"-o", "site", "-j", "2", "tree"});
    }
    EXPECT_EQ(3, R.STATUS) << "limit " << C.RESOURCE << " at " << C.LIMIT << ": " << R.OUT;
    EXPECT_TRUE(SITEFAILURE(R.ERR, C.TAIL)) << "limit " << C.RESOURCE << " at " << C.LIMIT;
    EXPECT_TRUE(KEPT(BEFORE, FILESOF(F.AT / "site")))
        << "limit " << C.RESOURCE << " at " << C.LIMIT;
    // The next run with enough of everything is complete again.
    EXPECT_EQ(1, RUN(F.AT, {"-o", "site", "tree"}).STATUS);
    EXPECT_EQ(BEFORE, FILESOF(F.AT / "site"));
  }
}

// A page of a unit that its worker cannot write ends the run with that one failure, status 3, as
// a project page that cannot be written does.
TEST(SHORTAGE, APageThatAWorkerCannotWriteEndsTheSiteWithItsOneFailure) {
  FIXTURE F;
  const ASUSER AS;  // a folder's mode binds the user, not root
  HANDOVER(F.AT);
  ASSERT_EQ(1, RUN(F.AT, {"-o", "site", "tree"}).STATUS);
  fs::remove(F.AT / "site" / "kavrin2a-api" / "base.htm");
  fs::permissions(F.AT / "site" / "kavrin2a-api", fs::perms::owner_write, fs::perm_options::remove);
  const RAN R = RUN(F.AT, {"-o", "site", "-j", "2", "tree"});
  fs::permissions(F.AT / "site" / "kavrin2a-api", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(3, R.STATUS) << R.OUT;
  EXPECT_TRUE(SITEFAILURE(R.ERR, "site/kavrin2a-api/base.htm\": Permission denied\n"));
  EXPECT_EQ(1, RUN(F.AT, {"-o", "site", "tree"}).STATUS);
  EXPECT_TRUE(fs::exists(F.AT / "site" / "kavrin2a-api" / "base.htm"));
}

// The workers of the process PID, as its children.
std::vector<pid_t> CHILDREN(pid_t PID) {
  std::ifstream IN("/proc/" + std::to_string(PID) + "/task/" + std::to_string(PID) + "/children");
  std::vector<pid_t> C;
  for (pid_t P; IN >> P;) C.push_back(P);
  return C;
}

// Whether the process PID, a child not yet waited for, has ended.
bool HASENDED(pid_t PID) {
  std::ifstream IN("/proc/" + std::to_string(PID) + "/stat");
  std::string LINE;
  std::getline(IN, LINE);
  const std::size_t AFTER = LINE.rfind(')');  // the state follows the command's name
  return AFTER == std::string::npos || LINE.compare(AFTER, 3, ") Z") == 0;
}

TEST(SHORTAGE, AKilledWorkerFailsTheSiteAndAnInterruptedOneInterruptsIt) {
  static const struct {
    int SIG;
    int STATUS;
  } CASES[] = {{SIGKILL, 3}, {SIGUSR1, 3}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};
  // Units enough for the workers to be found at work, and an earlier site of them.
  SCRATCH S;
  fs::create_directory(S.AT / "tree");
  const std::string BASE = READWHOLE(fs::path(KAVRIN2A_SITEFIXTURE) / "tree" / "base.pas");
  for (int I = 0; I < 1000; ++I)
    std::ofstream(S.AT / "tree" / ("u" + std::to_string(I) + ".pas")) << BASE;
  ASSERT_EQ(0, RUN(S.AT, {"-o", "site", "tree"}).STATUS);
  const auto BEFORE = FILESOF(S.AT / "site");
  // A worker of the units' runs, or one of those that write the units' API and source pages
  // after them: one started after a worker of the units' runs has ended.
  for (const bool PAGES : {false, true})
    for (const auto& C : CASES) {
      const std::string ROW =
          "signal " + std::to_string(C.SIG) + (PAGES ? ", a worker of the pages" : "");
      bool KILLED = false;
      RAN R;
      for (int TRY = 0; TRY < 20 && !KILLED; ++TRY) {
        const fs::path OUT = S.AT / "out", ERR = S.AT / "err";
        // Without the records of the last run the run documents every unit again.
        fs::remove(S.AT / "site" / ".kavrin2a-records");
        const pid_t SITE =
            START(S.AT, KAVRIN2A_SITEPROGRAM, {"-o", "site", "-j", "2", "tree"}, OUT, ERR);
        std::vector<pid_t> FIRST;  // the workers seen until one of them ended
        bool ENDED = false;
        // Looked at until the kill or the site's end, however slow the build (a sanitizer's).
        for (int K = 0; !KILLED && (K % 256 != 0 || !HASENDED(SITE)); ++K) {
          const std::vector<pid_t> WORKERS = CHILDREN(SITE);
          const auto SEEN = [&](pid_t P) {
            return std::find(FIRST.begin(), FIRST.end(), P) != FIRST.end();
          };
          ENDED = ENDED || std::any_of(FIRST.begin(), FIRST.end(), [&](pid_t P) {
                    return std::find(WORKERS.begin(), WORKERS.end(), P) == WORKERS.end();
                  });
          if (!ENDED)
            for (const pid_t P : WORKERS)
              if (!SEEN(P)) FIRST.push_back(P);
          const auto LATER = ENDED ? std::find_if_not(WORKERS.begin(), WORKERS.end(), SEEN)
                                   : WORKERS.end();
          if (!PAGES && !WORKERS.empty())
            KILLED = ::kill(WORKERS.front(), C.SIG) == 0;
          else if (PAGES && LATER != WORKERS.end())
            KILLED = ::kill(*LATER, C.SIG) == 0;
          else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        R = RAN{WAIT(SITE), READWHOLE(OUT), READWHOLE(ERR)};
        if (R.STATUS == 0) KILLED = false;  // the site was done before the kill
      }
      ASSERT_TRUE(KILLED) << ROW;
      EXPECT_EQ(C.STATUS, R.STATUS) << ROW;
      if (C.STATUS == 3)
        EXPECT_TRUE(SITEFAILURE(R.ERR, (PAGES ? "\": its worker was ended by signal "
                                              : ": its worker was ended by signal ") +
                                           std::to_string(C.SIG) + "\n"))
            << ROW;
      else
        EXPECT_EQ("", R.ERR) << ROW;
      if (PAGES && C.STATUS == 3) {
        EXPECT_NE(std::string::npos, R.ERR.find("cannot write the pages of \"tree/u")) << ROW;
      }
      EXPECT_TRUE(KEPT(BEFORE, FILESOF(S.AT / "site"))) << ROW;
      // What the killed worker left is gone after the next complete run.
      EXPECT_EQ(0, RUN(S.AT, {"-o", "site", "tree"}).STATUS);
      EXPECT_EQ(BEFORE, FILESOF(S.AT / "site")) << ROW;
    }
}

// A site system in memory that gives no process, and counts the attempts.
struct NOPROCESSES : MEMORYSITESYSTEM {
  int TRIES = 0;
  int STARTWORKER(const std::function<int(int, int)>& W, const std::vector<WORKERPROCESS>& O,
                  WORKERPROCESS& P) override {
    ++TRIES;
    return MEMORYSITESYSTEM::STARTWORKER(W, O, P);
  }
};

TEST(SHORTAGE, WithNoProcessToBeHadNoUnitIsGivenOutAndARefusedOneStillArrives) {
  // The machine tells the reasons and takes the console; it outlives the test, installed or not.
  static POSIXPLATFORM MACHINE;
  INSTALLPLATFORM(MACHINE);
  static const struct {
    std::vector<bool> REFUSED;  // of each unit in turn
    int STATUS;
    const char* FAILURE;
    std::vector<std::size_t> ARRIVED;
  } CASES[] = {
      {{true, false}, 3, "start a worker: Resource temporarily unavailable", {0}},
      {{false, false, false}, 3, "start a worker: Resource temporarily unavailable", {}},
      // With every unit refused no worker is wanted.
      {{true, true}, 0, "", {0, 1}},
      {{}, 0, "", {}},
  };
  for (const auto& C : CASES) {
    const std::string ROW = std::to_string(C.REFUSED.size()) + " units, " +
                            std::to_string(C.ARRIVED.size()) + " refused";
    std::vector<UNIT> UNITS;
    for (std::size_t I = 0; I < C.REFUSED.size(); ++I) {
      UNIT U{"u" + std::to_string(I) + ".pas", "u" + std::to_string(I), {}};
      if (C.REFUSED[I]) U.REFUSED = "cannot open \"" + U.PATH + "\": Invalid argument";
      UNITS.push_back(U);
    }
    NOPROCESSES SYSTEM;
    std::vector<UNITRESULT> RESULTS;
    std::vector<std::size_t> ARRIVED;
    std::string FAILURE;
    int LISTED = 0;
    const int STATUS = RUNWORKERS(
        SYSTEM, MACHINE, UNITS, 2, SITESYSTEM::CURRENT, "site", "", RESULTS,
        [&](std::size_t I) { ARRIVED.push_back(I); },
        [&](const std::vector<std::string>&) { return ++LISTED, 0; }, FAILURE);
    EXPECT_EQ(C.STATUS, STATUS) << ROW;
    EXPECT_EQ(C.FAILURE, FAILURE) << ROW;
    EXPECT_EQ(C.ARRIVED, ARRIVED) << ROW;
    EXPECT_EQ(0, LISTED) << ROW;
    EXPECT_EQ(C.STATUS == 0 ? 0 : 1, SYSTEM.TRIES) << ROW;  // one failed start stops the starts
    ASSERT_EQ(UNITS.size(), RESULTS.size()) << ROW;
    for (const std::size_t I : C.ARRIVED) EXPECT_EQ(UNITS[I].REFUSED, RESULTS[I].FAILURE) << ROW;
  }
  // The page jobs likewise: none to do wants no worker; some, with none, fail the site.
  for (const std::size_t COUNT : {0u, 3u}) {
    NOPROCESSES SYSTEM;
    std::string FAILURE;
    int DONE = 0;
    const int STATUS = RUNJOBS(
        SYSTEM, MACHINE, COUNT, 4, [] {},
        [&](std::size_t) {
          ++DONE;
          return ::FAILURE{};
        },
        [](std::size_t I) { return "job " + std::to_string(I); }, FAILURE);
    EXPECT_EQ(COUNT == 0 ? 0 : 3, STATUS) << COUNT;
    EXPECT_EQ(COUNT == 0 ? "" : "start a worker: Resource temporarily unavailable", FAILURE);
    EXPECT_EQ(0, DONE) << COUNT;
  }
}

}  // namespace
