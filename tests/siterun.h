// Runs of the built programs as child processes in scratch folders, for the
// tests of whole sites: scratch folders, the programs' console text and status,
// the files a run leaves, a unit folder against a single run of kavrin2a, and
// the links of a site that name no file.
#ifndef KAVRIN2A_TESTS_SITERUN_H_
#define KAVRIN2A_TESTS_SITERUN_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/toolbox.h"

namespace fs = std::filesystem;

// Moves every folder below TOP up into TOP itself, under a name of its own, so
// that no path below TOP is longer than two names: a tree deeper than one path
// can name is then removed as any other, and fast. A folder that cannot be read
// or moved stays where it is.
inline void FLATTEN(const fs::path &TOP) {
  std::vector<fs::path> TODO{TOP};
  std::size_t MOVED = 0;
  while (!TODO.empty()) {
    const fs::path X = TODO.back();
    TODO.pop_back();
    std::vector<fs::path> BELOW;
    std::error_code E;
    for (fs::directory_iterator I(X, E), END; !E && I != END; I.increment(E))
      if (!I->is_symlink(E) && I->is_directory(E)) BELOW.push_back(I->path());
    for (const fs::path &B : BELOW) {
      if (X == TOP) {
        TODO.push_back(B);
        continue;
      }
      const fs::path TO = TOP / (".flat" + std::to_string(MOVED++));
      fs::rename(B, TO, E);
      if (!E) TODO.push_back(TO);
    }
  }
}

// A folder of its own below the system's temporary folder, removed with all it
// holds, however deep.
struct SCRATCH {
  fs::path AT;
  SCRATCH() {
    std::string NAME = (fs::temp_directory_path() / "kavrin2a-site-XXXXXX").string();
    AT = ::mkdtemp(NAME.data());
  }
  ~SCRATCH() {
    // A deep tree is made flat first: the calls below take whole paths.
    FLATTEN(AT);
    std::error_code E;
    for (fs::recursive_directory_iterator I(AT, E), END; !E && I != END; I.increment(E))
      if (!I->is_symlink(E))
        fs::permissions(I->path(), fs::perms::owner_all, fs::perm_options::add, E);
    fs::remove_all(AT, E);
  }
};

struct RAN {
  int STATUS;
  std::string OUT;
  std::string ERR;
};

// The user that the programs run as: this one, or, where a test needs a user
// that file permissions bind and this is root, the unprivileged user 65534
// ("nobody").
inline uid_t RUNAS = static_cast<uid_t>(-1);

// While one stands, the programs run as a user that file permissions and
// process limits bind: this one, or 65534 ("nobody") where this is root.
struct ASUSER {
  ASUSER() { RUNAS = ::geteuid() == 0 ? 65534 : static_cast<uid_t>(-1); }
  ~ASUSER() { RUNAS = static_cast<uid_t>(-1); }
};

// The process limits that the programs run under, as (resource, limit) pairs: none unless a
// LIMITED stands.
inline std::vector<std::pair<int, rlim_t>> LIMITS;

// While one stands, the programs run with RESOURCE (RLIMIT_NOFILE ...) limited to LIMIT.
struct LIMITED {
  LIMITED(int RESOURCE, rlim_t LIMIT) { LIMITS.emplace_back(RESOURCE, LIMIT); }
  ~LIMITED() { LIMITS.pop_back(); }
};

// PROGRAM as the user the programs run as can start it: where that is another
// user, who may not enter the checkout or the build folder, a copy in a folder
// of the system's temporary folder that everyone may read, made once a program
// and removed when the tests end.
inline std::string RUNNABLE(const std::string &PROGRAM) {
  if (RUNAS == static_cast<uid_t>(-1)) return PROGRAM;
  struct COPIES {
    fs::path AT;
    std::map<std::string, std::string> OF;
    COPIES() {
      std::string NAME = (fs::temp_directory_path() / "kavrin2a-programs-XXXXXX").string();
      AT = ::mkdtemp(NAME.data());
      ::chmod(AT.c_str(), 0755);
    }
    ~COPIES() {
      std::error_code E;
      fs::remove_all(AT, E);
    }
  };
  static COPIES C;
  auto [AT, NEW] = C.OF.emplace(PROGRAM, std::string());
  if (NEW) {
    AT->second = (C.AT / fs::path(PROGRAM).filename()).string();
    fs::copy_file(PROGRAM, AT->second, fs::copy_options::overwrite_existing);
    ::chmod(AT->second.c_str(), 0755);
  }
  return AT->second;
}

// Starts PROGRAM with ARGS in the folder AT, standard output and error going to
// OUT and ERR. The program leads a process group of its own, so that it can be
// ended with every process it started.
inline pid_t START(const fs::path &AT, const std::string &PROGRAM,
                   const std::vector<std::string> &ARGS, const fs::path &OUT, const fs::path &ERR) {
  const std::string RUN = RUNNABLE(PROGRAM);
  const pid_t PID = ::fork();
  if (PID != 0) return PID;
  ::setpgid(0, 0);
  std::vector<char *> ARGV{const_cast<char *>(RUN.c_str())};
  for (const std::string &A : ARGS) ARGV.push_back(const_cast<char *>(A.c_str()));
  ARGV.push_back(nullptr);
  const int O = ::open(OUT.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int E = ::open(ERR.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (O < 0 || E < 0 || ::dup2(O, 1) < 0 || ::dup2(E, 2) < 0 || ::chdir(AT.c_str()) != 0)
    ::_exit(127);
  // Nothing of this process stays open but the standard streams: a limit of descriptors binds
  // the program alone.
  ::close_range(3, ~0U, 0);
  // The folder is entered first: the user need not be able to reach it from the
  // root.
  if (RUNAS != static_cast<uid_t>(-1) && (::setgid(RUNAS) != 0 || ::setuid(RUNAS) != 0))
    ::_exit(127);
  for (const auto &[RESOURCE, LIMIT] : LIMITS) {
    const rlimit L{LIMIT, LIMIT};
    if (::setrlimit(RESOURCE, &L) != 0) ::_exit(127);
  }
  ::execv(RUN.c_str(), ARGV.data());
  ::_exit(127);
}

// Gives the folder DIR and everything in it to the user the programs run as.
inline void HANDOVER(const fs::path &DIR) {
  if (RUNAS == static_cast<uid_t>(-1)) return;
  ASSERT_EQ(0, ::lchown(DIR.c_str(), RUNAS, RUNAS));
  for (const auto &F : fs::recursive_directory_iterator(DIR))
    ASSERT_EQ(0, ::lchown(F.path().c_str(), RUNAS, RUNAS)) << F.path();
}

// The exit status of PID, or 128 + the signal that ended it.
inline int WAIT(pid_t PID) {
  int STATUS = 0;
  ::waitpid(PID, &STATUS, 0);
  return WIFEXITED(STATUS) ? WEXITSTATUS(STATUS) : 128 + WTERMSIG(STATUS);
}

// A run that has not ended after this many seconds is taken to hang.
constexpr int HANGSECONDS = 120;

// The exit status of PID as WAIT gives it, or -1 when it has not ended within
// SECONDS: it is then killed with its process group.
inline int WAITORKILL(pid_t PID, int SECONDS) {
  const auto UNTIL = std::chrono::steady_clock::now() + std::chrono::seconds(SECONDS);
  for (auto PAUSE = std::chrono::microseconds(100);;) {
    int STATUS = 0;
    if (::waitpid(PID, &STATUS, WNOHANG) == PID)
      return WIFEXITED(STATUS) ? WEXITSTATUS(STATUS) : 128 + WTERMSIG(STATUS);
    if (std::chrono::steady_clock::now() > UNTIL) {
      ::kill(-PID, SIGKILL);
      ::kill(PID, SIGKILL);
      ::waitpid(PID, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(PAUSE);
    PAUSE = std::min(PAUSE * 2, std::chrono::microseconds(20000));
  }
}

// Runs PROGRAM in AT to its end; its console text is kept beside AT. A run that
// hangs is killed, with every process it started, and fails the test: its
// status is -1.
inline RAN RUN(const fs::path &AT, const std::vector<std::string> &ARGS,
               const std::string &PROGRAM = KAVRIN2A_SITEPROGRAM) {
  const fs::path OUT = AT.parent_path() / (AT.filename().string() + ".out");
  const fs::path ERR = AT.parent_path() / (AT.filename().string() + ".err");
  const int STATUS = WAITORKILL(START(AT, PROGRAM, ARGS, OUT, ERR), HANGSECONDS);
  RAN R{STATUS, READWHOLE(OUT), READWHOLE(ERR)};
  fs::remove(OUT);
  fs::remove(ERR);
  EXPECT_NE(-1, STATUS) << PROGRAM << " hung in " << AT << " and was killed";
  return R;
}

// Every regular file below DIR, by its path below DIR, with its bytes; a link
// as its target.
inline std::map<std::string, std::string> FILESOF(const fs::path &DIR) {
  std::map<std::string, std::string> FILES;
  for (const auto &F : fs::recursive_directory_iterator(DIR)) {
    const std::string REL = fs::relative(F.path(), DIR).string();
    // A site's records of its last run are its own business.
    const std::string NAME = F.path().filename().string();
    if (NAME == ".kavrin2a-records" || NAME == ".kavrin2a-results") continue;
    if (F.is_symlink())
      FILES[REL] = "link to " + fs::read_symlink(F.path()).string();
    else if (F.is_regular_file())
      FILES[REL] = READWHOLE(F.path());
  }
  return FILES;
}

// A copy of the fixture in a scratch folder, with a link to a folder that must
// not be followed.
struct FIXTURE : SCRATCH {
  FIXTURE() {
    fs::copy(KAVRIN2A_SITEFIXTURE, AT, fs::copy_options::recursive);
    fs::create_directory_symlink("sub", AT / "tree" / "link");
  }
};

// What a run of kavrin2a on SOURCE leaves in a fresh folder that holds the
// settings file INI (none when empty), as FILESOF gives it.
inline std::map<std::string, std::string> SINGLERUN(const fs::path &SOURCE, const fs::path &INI) {
  SCRATCH FRESH;
  const fs::path SINGLE = FRESH.AT / "single";
  fs::create_directory(SINGLE);
  if (!INI.empty()) fs::copy_file(INI, SINGLE / "kavrin.ini");
  HANDOVER(SINGLE);
  RUN(SINGLE, {fs::absolute(SOURCE).string()}, KAVRIN2A_PROGRAM);
  return FILESOF(SINGLE);
}

// Whether the folder UNIT holds exactly what a run of kavrin2a on SOURCE leaves
// in a fresh folder that holds the settings file INI (none when empty).
inline testing::AssertionResult SAMEASKAVRIN2A(const fs::path &UNIT, const fs::path &SOURCE,
                                               const fs::path &INI) {
  const std::map<std::string, std::string> SINGLE = SINGLERUN(SOURCE, INI);
  if (SINGLE == FILESOF(UNIT)) return testing::AssertionSuccess();
  testing::AssertionResult R = testing::AssertionFailure();
  R << UNIT << " differs from a single run on " << SOURCE << ":";
  for (const auto &[NAME, BYTES] : SINGLE) R << " " << NAME;
  R << " against";
  for (const auto &[NAME, BYTES] : FILESOF(UNIT)) R << " " << NAME;
  return R;
}

// Percent-decoded TARGET.
inline std::string DECODED(const std::string &TARGET) {
  std::string S;
  for (std::size_t I = 0; I < TARGET.size(); ++I) {
    if (TARGET[I] == '%' && I + 2 < TARGET.size()) {
      S += static_cast<char>(std::stoi(TARGET.substr(I + 1, 2), nullptr, 16));
      I += 2;
    } else {
      S += TARGET[I];
    }
  }
  return S;
}

// The value of the attribute whose "NAME=" ends at FROM in TEXT, quoted or bare.
inline std::string ATTRIBUTEAT(const std::string &TEXT, std::size_t FROM) {
  if (FROM < TEXT.size() && (TEXT[FROM] == '"' || TEXT[FROM] == '\'')) {
    const auto TO = TEXT.find(TEXT[FROM], FROM + 1);
    return TEXT.substr(FROM + 1, TO == std::string::npos ? TO : TO - FROM - 1);
  }
  return TEXT.substr(FROM, TEXT.find_first_of(" \t\n>", FROM) - FROM);
}

// Every href and src of the pages below DIR that names no file, as "page:
// target", each read from the page's base (its <base href>, else the page);
// links out of the site are not looked at, nor places on the page itself.
inline std::vector<std::string> BROKENLINKS(const fs::path &DIR) {
  std::vector<std::string> BROKEN;
  for (const auto &F : fs::recursive_directory_iterator(DIR)) {
    if (F.path().extension() != ".htm") continue;
    const std::string TEXT = READWHOLE(F.path());
    std::string LOWER = TEXT;
    for (char &C : LOWER) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    fs::path BASE = F.path();
    if (const auto AT = LOWER.find("<base href="); AT != std::string::npos)
      BASE = (F.path().parent_path() / DECODED(ATTRIBUTEAT(TEXT, AT + 11))).lexically_normal();
    for (const std::string ATTR : {" href=", " src="}) {
      for (auto AT = LOWER.find(ATTR); AT != std::string::npos; AT = LOWER.find(ATTR, AT + 1)) {
        if (LOWER.compare(AT > 5 ? AT - 5 : 0, 5, "<base") == 0) continue;
        std::string TARGET = ATTRIBUTEAT(TEXT, AT + ATTR.size());
        if (TARGET.find("://") != std::string::npos || TARGET.rfind("mailto:", 0) == 0) continue;
        TARGET = TARGET.substr(0, TARGET.find('#'));
        if (TARGET.empty() && BASE == F.path()) continue;
        // A site with no API pages written leaves its links to them unchecked.
        const fs::path TO = TARGET.empty()
                                ? BASE
                                : (BASE.parent_path() / DECODED(TARGET)).lexically_normal();
        if (!fs::exists(DIR / "kavrin2a-api") &&
            TO.lexically_relative(DIR.lexically_normal()).string().rfind("kavrin2a-api/", 0) == 0)
          continue;
        if (!fs::is_regular_file(TO))
          BROKEN.push_back(fs::relative(F.path(), DIR).string() + ": " + TARGET);
      }
    }
  }
  return BROKEN;
}

#endif  // KAVRIN2A_TESTS_SITERUN_H_
