// One run at a time in a folder: the waiting line, the folder that cannot be locked, the runs
// that take no lock, and two runs at once of either program in one folder, round after round.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/siterun.h"

namespace {

const std::string UNIT = "unit U;\ninterface\n{O\nshape\n}\nTShape=object\nend;\nimplementation\n";
const char* const PAGES[] = {"index.htm", "all.htm", "unit.htm", "TShape.htm"};

// A fake folder with the unit and, when MARKED, the mark and a page half written by a run that
// was killed, in the names of this version and of an earlier one.
FAKEPLATFORM UNITFOLDER(bool MARKED) {
  FAKEPLATFORM P;
  P.ARGS = {"u.pas"};
  P.FILES["u.pas"] = UNIT;
  if (MARKED) {
    P.FILES[".kavrin2a-0.tmp"] = "";
    P.FILES[".kavrin2a-77-3.tmp"] = "half a page";
    P.FILES[".kavrin2a-5.tmp"] = "half a page of an earlier version";
  }
  return P;
}

}  // namespace

TEST(LOCKRUNFOLDER, ASecondRunWaitsAndSaysSoOnlyOnATerminal) {
  const std::string LINE = "kavrin2a: waiting for another run in \".\"\n";
  static const struct {
    bool OTHERRUN;   // another run holds the folder's lock when this one starts
    bool TERMINAL;   // standard error is a terminal
    bool SAYSSO;     // the waiting line is written
  } CASES[] = {
      {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true},
  };
  for (const auto& C : CASES) {
    FAKEPLATFORM P = UNITFOLDER(true);
    P.OTHERRUN = C.OTHERRUN;
    P.ERRTERMINAL = C.TERMINAL;
    const std::string ROW = std::string(C.OTHERRUN ? "another run" : "alone") +
                            (C.TERMINAL ? ", on a terminal" : "");
    EXPECT_EQ(0, P.RUN()) << ROW;
    EXPECT_EQ(C.SAYSSO ? LINE : "", P.ERR) << ROW;
    // The line is written before the run waits, and nothing else is written while it waits.
    EXPECT_EQ(C.SAYSSO ? LINE : "", P.ERRWHILEWAITING) << ROW;
    EXPECT_EQ(C.OTHERRUN ? 2 : 1, P.LOCKTRIES) << ROW;
    // The lock is held before the first file operation: the settings are read and the leftovers
    // removed under it.
    EXPECT_EQ(0, P.LOCKEDAT) << ROW;
    EXPECT_EQ(std::vector<std::string>{}, P.TEMPORARIES()) << ROW;
    for (const char* PAGE : PAGES) EXPECT_TRUE(P.FILES.count(PAGE)) << ROW << ": " << PAGE;
  }
}

TEST(LOCKRUNFOLDER, AFolderThatCannotBeLockedIsUsedSilentlyAndKeepsWhatOthersLeft) {
  // Such a folder may be shared with a run that is still writing: what looks left over stays.
  for (const int ERR : {EACCES, EBADF, ENOLCK, EOPNOTSUPP}) {
    FAKEPLATFORM P = UNITFOLDER(true);
    P.LOCKERR = ERR;
    P.ERRTERMINAL = true;
    EXPECT_EQ(0, P.RUN()) << ERR;
    EXPECT_EQ("", P.ERR) << ERR;
    EXPECT_EQ(1, P.LOCKTRIES) << ERR;
    EXPECT_EQ(-1, P.LOCKEDAT) << ERR;
    for (const char* NAME : {".kavrin2a-0.tmp", ".kavrin2a-77-3.tmp", ".kavrin2a-5.tmp"})
      EXPECT_TRUE(P.FILES.count(NAME)) << ERR << ": " << NAME;
    for (const char* PAGE : PAGES) EXPECT_TRUE(P.FILES.count(PAGE)) << ERR << ": " << PAGE;
  }
}

TEST(LOCKRUNFOLDER, HelpVersionAndTheBannerAloneTakeNoLock) {
  const std::vector<std::string> ARGS[] = {{}, {"a.pas", "b.pas"}, {"--help"}, {"--version"}};
  for (const auto& A : ARGS) {
    FAKEPLATFORM P = UNITFOLDER(false);
    P.ARGS = A;
    P.OTHERRUN = true;  // a lock asked for would be waited for, on the terminal
    P.ERRTERMINAL = true;
    EXPECT_EQ(0, P.RUN()) << A.size();
    EXPECT_EQ(0, P.LOCKTRIES) << A.size();
    EXPECT_EQ("", P.ERR) << A.size();
  }
}

namespace {

// The rounds of two runs at once; fewer where the sanitizers slow every start of a program.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRIN2A_TESTSANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRIN2A_TESTSANITIZED 1
#endif
#endif
#if defined(KAVRIN2A_TESTSANITIZED)
constexpr int ROUNDS = 40, SITEROUNDS = 5;
#else
constexpr int ROUNDS = 200, SITEROUNDS = 20;
#endif

void PUT(const fs::path& P, const std::string& TEXT) { std::ofstream(P, std::ios::binary) << TEXT; }

// A unit of 30 object types, each with fields and methods, whose descriptions say WHO: the pages
// of two such units have the same names and other bytes.
std::string MANYOBJECTS(const std::string& WHO) {
  std::ostringstream S;
  S << "unit Many;\ninterface\n";
  for (int I = 1; I <= 30; ++I) {
    S << "{O\nshape " << I << " of " << WHO << "\n}\nTShape" << I << "=object\n";
    for (int J = 1; J <= 4; ++J)
      S << "{F\nfield " << J << " of " << WHO << "\n}\n  F" << J << ": integer;\n";
    for (int J = 1; J <= 4; ++J)
      S << "{M\nmethod " << J << " of " << WHO << "\n>the count\n<the result\n}\n"
        << "  function M" << J << "(k: integer): integer;\n";
    S << "end;\n";
  }
  S << "implementation\nend.\n";
  return S.str();
}

// Whether FILES are those of one of the runs ONE and OTHER, whole.
testing::AssertionResult OFONERUN(const std::map<std::string, std::string>& FILES,
                                  const std::map<std::string, std::string>& ONE,
                                  const std::map<std::string, std::string>& OTHER) {
  if (FILES == ONE || FILES == OTHER) return testing::AssertionSuccess();
  testing::AssertionResult R = testing::AssertionFailure();
  R << "not the files of one run; of the first (1), the second (2) or neither (mixed):";
  for (const auto& [NAME, BYTES] : FILES) {
    const bool OFONE = ONE.count(NAME) && ONE.at(NAME) == BYTES;
    const bool OFOTHER = OTHER.count(NAME) && OTHER.at(NAME) == BYTES;
    if (!OFONE || !OFOTHER) R << " " << NAME << (OFONE ? "(1)" : OFOTHER ? "(2)" : "(mixed)");
  }
  return R;
}

// Two runs of PROGRAM at once in AT, with the arguments ONE and OTHER, their console text kept
// in LOGS; both must end with STATUS and write nothing on standard error.
void RUNTWOATONCE(const fs::path& AT, const fs::path& LOGS, const std::string& PROGRAM,
                  const std::vector<std::string>& ONE, const std::vector<std::string>& OTHER,
                  int STATUS, const std::string& ROUND) {
  const pid_t FIRST = START(AT, PROGRAM, ONE, LOGS / "1.out", LOGS / "1.err");
  const pid_t SECOND = START(AT, PROGRAM, OTHER, LOGS / "2.out", LOGS / "2.err");
  EXPECT_EQ(STATUS, WAIT(FIRST)) << ROUND;
  EXPECT_EQ(STATUS, WAIT(SECOND)) << ROUND;
  EXPECT_EQ("", READWHOLE(LOGS / "1.err")) << ROUND;
  EXPECT_EQ("", READWHOLE(LOGS / "2.err")) << ROUND;
}

}  // namespace

TEST(LOCKRUNFOLDER, TwoRunsOfKavrin2aAtOnceInOneFolderLeaveThePagesOfOne) {
  SCRATCH S;
  const std::string SETTINGS = "[COMMON]\nHINTS=YES\n[COLORS]\nMAINBACK=#FFFFF0\nDESC=#203040\n";
  fs::create_directories(S.AT / "sources");
  PUT(S.AT / "sources" / "one.pas", MANYOBJECTS("one"));
  PUT(S.AT / "sources" / "other.pas", MANYOBJECTS("other"));
  const std::vector<std::string> ONE{(S.AT / "sources" / "one.pas").string()};
  const std::vector<std::string> OTHER{(S.AT / "sources" / "other.pas").string()};
  // What each run leaves by itself in a fresh folder.
  std::map<std::string, std::string> ALONE[2];
  for (int K = 0; K < 2; ++K) {
    const fs::path FRESH = S.AT / ("alone" + std::to_string(K));
    fs::create_directory(FRESH);
    PUT(FRESH / "kavrin.ini", SETTINGS);
    ASSERT_EQ(0, RUN(FRESH, K == 0 ? ONE : OTHER, KAVRIN2A_PROGRAM).STATUS);
    ALONE[K] = FILESOF(FRESH);
  }
  ASSERT_EQ(34u, ALONE[0].size());  // the settings, three pages and an object page each
  const fs::path FOLDER = S.AT / "both";
  fs::create_directory(FOLDER);
  PUT(FOLDER / "kavrin.ini", SETTINGS);
  for (int ROUND = 1; ROUND <= ROUNDS; ++ROUND) {
    const std::string AT = "round " + std::to_string(ROUND);
    RUNTWOATONCE(FOLDER, S.AT, KAVRIN2A_PROGRAM, ONE, OTHER, 0, AT);
    ASSERT_TRUE(OFONERUN(FILESOF(FOLDER), ALONE[0], ALONE[1])) << AT;
  }
}

TEST(LOCKRUNFOLDER, TwoSiteRunsAtOnceOnOneFolderLeaveTheSiteOfOne) {
  SCRATCH S;
  for (const char* WHO : {"one", "two", "three"}) {
    fs::create_directories(S.AT / "tree" / WHO);
    PUT(S.AT / "tree" / WHO / "many.pas", MANYOBJECTS(WHO));
  }
  PUT(S.AT / "one.ini", "[COLORS]\nMAINBACK=#FFFFF0\nBARBACK=#102030\nDESC=#111111\n");
  PUT(S.AT / "other.ini", "[COLORS]\nMAINBACK=#F0FFFF\nBARBACK=#302010\nDESC=#222222\n");
  const std::vector<std::string> ONE{"-q", "-j", "2", "--ini", "one.ini", "-o", "site", "tree"};
  const std::vector<std::string> OTHER{"-q", "-j", "2", "--ini", "other.ini", "-o", "site", "tree"};
  std::map<std::string, std::string> ALONE[2];
  for (int K = 0; K < 2; ++K) {
    ASSERT_EQ(0, RUN(S.AT, K == 0 ? ONE : OTHER).STATUS);
    ALONE[K] = FILESOF(S.AT / "site");
    fs::remove_all(S.AT / "site");
  }
  ASSERT_NE(ALONE[0], ALONE[1]);
  for (int ROUND = 1; ROUND <= SITEROUNDS; ++ROUND) {
    const std::string AT = "round " + std::to_string(ROUND);
    RUNTWOATONCE(S.AT, S.AT, KAVRIN2A_SITEPROGRAM, ONE, OTHER, 0, AT);
    ASSERT_TRUE(OFONERUN(FILESOF(S.AT / "site"), ALONE[0], ALONE[1])) << AT;
  }
}

namespace {

// A terminal whose bytes pass through as they are, and its other end: the file to open as a
// program's standard error. The test keeps that end open too, so that the terminal stays whole
// whether or not a program has it open.
struct TERMINAL {
  int MASTER = -1;
  int SLAVE = -1;
  std::string SLAVENAME;
  TERMINAL() {
    MASTER = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (MASTER < 0 || ::grantpt(MASTER) != 0 || ::unlockpt(MASTER) != 0) return;
    SLAVENAME = ::ptsname(MASTER);
    SLAVE = ::open(SLAVENAME.c_str(), O_RDWR | O_NOCTTY);
    termios T;
    ::tcgetattr(SLAVE, &T);
    T.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // no CR before each LF
    ::tcsetattr(SLAVE, TCSANOW, &T);
  }
  ~TERMINAL() {
    if (SLAVE >= 0) ::close(SLAVE);
    if (MASTER >= 0) ::close(MASTER);
  }
  // What the terminal got, read until it holds a whole line.
  std::string LINE() const {
    std::string GOT;
    char C;
    while (GOT.empty() || GOT.back() != '\n') {
      pollfd W{MASTER, POLLIN, 0};
      if (::poll(&W, 1, 60000) <= 0 || ::read(MASTER, &C, 1) != 1) break;  // a guard on a hang
      GOT += C;
    }
    return GOT;
  }
  // Whether the terminal got bytes that were not read yet.
  bool GOTANY() const {
    pollfd W{MASTER, POLLIN, 0};
    return ::poll(&W, 1, 0) > 0 && (W.revents & POLLIN) != 0;
  }
};

// Whether the process PID waits for a lock, as the system's table of locks shows.
bool WAITSFORLOCK(pid_t PID) {
  std::ifstream LOCKS("/proc/locks");
  for (std::string LINE; std::getline(LOCKS, LINE);) {
    std::istringstream WORDS(LINE);
    std::vector<std::string> W;
    for (std::string X; WORDS >> X;) W.push_back(X);
    if (W.size() > 5 && W[1] == "->" && W[5] == std::to_string(PID)) return true;
  }
  return false;
}

// Waits until the process PID waits for a lock; false when it ended first.
bool UNTILWAITING(pid_t PID) {
  for (int TRY = 0; TRY < 60000; ++TRY) {  // a guard on a hang, not a measure
    if (WAITSFORLOCK(PID)) return true;
    int STATUS;
    if (::waitpid(PID, &STATUS, WNOHANG) == PID) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace

// The test itself holds the folder's lock, as a run would, while the program starts: the program
// waits before it reads or writes anything in the folder, and then runs as usual.
TEST(LOCKRUNFOLDER, AProgramWaitsForTheLockBeforeItTouchesTheFolder) {
  if (!std::ifstream("/proc/locks")) GTEST_SKIP() << "no table of locks to see a waiting run in";
  static const struct {
    const char* PROGRAM;
    const char* FOLDER;  // below the scratch folder: the program's folder, locked
    bool SITE;
    const char* LINE;  // on a terminal
  } CASES[] = {
      {KAVRIN2A_PROGRAM, "work", false, "kavrin2a: waiting for another run in \".\"\n"},
      {KAVRIN2A_SITEPROGRAM, "out\tsite", true,
       "kavrin2a-site: waiting for another run in \"out\\x09site\"\n"},
  };
  for (const auto& C : CASES) {
    for (const bool ONTERMINAL : {true, false}) {
      const std::string ROW = std::string(C.FOLDER) + (ONTERMINAL ? ", on a terminal" : "");
      SCRATCH S;
      const fs::path FOLDER = S.AT / C.FOLDER;
      fs::create_directory(FOLDER);
      fs::create_directory(S.AT / "tree");
      PUT(S.AT / "tree" / "u.pas", UNIT);
      const std::vector<std::string> ARGS =
          C.SITE ? std::vector<std::string>{"-q", "-o", C.FOLDER, "tree"}
                 : std::vector<std::string>{(S.AT / "tree" / "u.pas").string()};
      const int HOLDER = ::open(FOLDER.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_EQ(0, ::flock(HOLDER, LOCK_EX)) << ROW;
      TERMINAL T;
      ASSERT_FALSE(T.SLAVENAME.empty()) << ROW;
      const fs::path ERR = ONTERMINAL ? fs::path(T.SLAVENAME) : S.AT / "err";
      const pid_t PID = START(C.SITE ? S.AT : FOLDER, C.PROGRAM, ARGS, S.AT / "out", ERR);
      if (ONTERMINAL) {
        EXPECT_EQ(C.LINE, T.LINE()) << ROW;
      }
      EXPECT_TRUE(UNTILWAITING(PID)) << ROW;
      // Nothing in the folder has been made or read: not even the settings file or the list.
      EXPECT_TRUE(fs::is_empty(FOLDER)) << ROW;
      if (!ONTERMINAL) {
        EXPECT_EQ("", READWHOLE(ERR)) << ROW;
      }
      ::close(HOLDER);
      EXPECT_EQ(0, WAIT(PID)) << ROW;
      if (!ONTERMINAL) {
        EXPECT_EQ("", READWHOLE(ERR)) << ROW;
      }
      const fs::path PAGES = C.SITE ? FOLDER / "u" : FOLDER;
      for (const char* PAGE : {"index.htm", "TShape.htm"})
        EXPECT_TRUE(fs::is_regular_file(PAGES / PAGE)) << ROW << ": " << PAGE;
    }
  }
}

TEST(LOCKRUNFOLDER, AFolderThatMayBeWrittenButNotReadIsDocumentedUnlockedAndSilently) {
  const ASUSER AS;
  SCRATCH S;
  const fs::path FOLDER = S.AT / "writeonly";
  fs::create_directory(FOLDER);
  PUT(FOLDER / "u.pas", UNIT);
  HANDOVER(FOLDER);
  ::chmod(FOLDER.c_str(), 0300);
  TERMINAL T;
  ASSERT_FALSE(T.SLAVENAME.empty());
  const pid_t PID = START(FOLDER, KAVRIN2A_PROGRAM, {"u.pas"}, S.AT / "out", T.SLAVENAME);
  EXPECT_EQ(0, WAIT(PID));
  EXPECT_FALSE(T.GOTANY());
  ::chmod(FOLDER.c_str(), 0700);
  for (const char* PAGE : PAGES) EXPECT_TRUE(fs::is_regular_file(FOLDER / PAGE)) << PAGE;
  for (const auto& E : fs::directory_iterator(FOLDER))
    EXPECT_FALSE(ISTEMPORARYNAME(E.path().filename().string())) << E.path();
}
