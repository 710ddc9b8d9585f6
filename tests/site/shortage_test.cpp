// kavrin2a-site short of descriptors, processes or memory, or with a worker killed: the run ends as
// a failure of the site, status 3, and the earlier site stays as it was; a worker ended by an
// interruption ends the site with the interruption's status.

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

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

// The workers of the process PID, as its children.
std::vector<pid_t> CHILDREN(pid_t PID) {
  std::ifstream IN("/proc/" + std::to_string(PID) + "/task/" + std::to_string(PID) + "/children");
  std::vector<pid_t> C;
  for (pid_t P; IN >> P;) C.push_back(P);
  return C;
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
  for (const auto& C : CASES) {
    bool KILLED = false;
    RAN R;
    for (int TRY = 0; TRY < 20 && !KILLED; ++TRY) {
      const fs::path OUT = S.AT / "out", ERR = S.AT / "err";
      const pid_t SITE =
          START(S.AT, KAVRIN2A_SITEPROGRAM, {"-o", "site", "-j", "2", "tree"}, OUT, ERR);
      for (int K = 0; K < 5000 && !KILLED; ++K) {
        const std::vector<pid_t> WORKERS = CHILDREN(SITE);
        if (!WORKERS.empty())
          KILLED = ::kill(WORKERS.front(), C.SIG) == 0;
        else
          std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      R = RAN{WAIT(SITE), READWHOLE(OUT), READWHOLE(ERR)};
      if (R.STATUS == 0) KILLED = false;  // the site was done before the kill
    }
    ASSERT_TRUE(KILLED) << "signal " << C.SIG;
    EXPECT_EQ(C.STATUS, R.STATUS) << "signal " << C.SIG;
    if (C.STATUS == 3)
      EXPECT_TRUE(
          SITEFAILURE(R.ERR, ": its worker was ended by signal " + std::to_string(C.SIG) + "\n"))
          << "signal " << C.SIG;
    else
      EXPECT_EQ("", R.ERR) << "signal " << C.SIG;
    EXPECT_TRUE(KEPT(BEFORE, FILESOF(S.AT / "site"))) << "signal " << C.SIG;
    // What the killed worker left is gone after the next complete run.
    EXPECT_EQ(0, RUN(S.AT, {"-o", "site", "tree"}).STATUS);
    EXPECT_EQ(BEFORE, FILESOF(S.AT / "site")) << "signal " << C.SIG;
  }
}

}  // namespace
