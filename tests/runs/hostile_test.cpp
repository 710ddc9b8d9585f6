// The built program as a child process on the real file system, in a scratch folder: links and
// folders in the way of its files, a console that fails or is closed, closed standard
// descriptors, an interruption while pages are written, and a run out of memory.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kavrin2a.h"
#include "runtime/posix.h"
#include "runtime/process.h"
#include "tests/toolbox.h"

namespace fs = std::filesystem;

namespace {

void PUT(const fs::path& P, const std::string& TEXT) { std::ofstream(P, std::ios::binary) << TEXT; }

// A fresh folder with "site" (where the program runs) and "outside" (where nothing may change),
// removed with everything in it at the end of the test.
struct SCRATCH {
  fs::path ROOT, SITE, OUTSIDE;
  SCRATCH() {
    std::string T = (fs::temp_directory_path() / "kavrin2a-hostile-XXXXXX").string();
    if (::mkdtemp(T.data()) == nullptr) std::abort();
    ROOT = T;
    SITE = ROOT / "site";
    OUTSIDE = ROOT / "outside";
    fs::create_directory(SITE);
    fs::create_directory(OUTSIDE);
  }
  ~SCRATCH() { fs::remove_all(ROOT); }
  // The regular files of the site with their bytes; links and folders by kind.
  std::map<std::string, std::string> FILES() const {
    std::map<std::string, std::string> R;
    for (const auto& E : fs::directory_iterator(SITE)) {
      const std::string NAME = E.path().filename().string();
      if (E.is_symlink())
        R[NAME] = "(link)";
      else if (E.is_directory())
        R[NAME] = "(folder)";
      else
        R[NAME] = READWHOLE(E.path());
    }
    return R;
  }
};

// How the child's standard output is set up.
enum class CONSOLE { CAPTURED, FULLDEVICE, PIPEWITHOUTREADER, CLOSED };

struct RESULT {
  int STATUS;  // the exit status, or 128 + the signal that ended it
  std::string OUT;
  std::string ERR;
};

int STATUSOF(int W) { return WIFEXITED(W) ? WEXITSTATUS(W) : 128 + WTERMSIG(W); }

// Runs the built program in S.SITE with ARGS. ERRCLOSED closes standard error as well;
// MEMORY limits the child's address space (bytes, 0 for no limit).
RESULT RUNPROGRAM(const SCRATCH& S, const std::vector<std::string>& ARGS,
                  CONSOLE OUT = CONSOLE::CAPTURED, bool ERRCLOSED = false, rlim_t MEMORY = 0) {
  const fs::path OUTFILE = S.ROOT / "console.out", ERRFILE = S.ROOT / "console.err";
  int PIPE[2] = {-1, -1};
  if (OUT == CONSOLE::PIPEWITHOUTREADER) {
    if (::pipe(PIPE) != 0) std::abort();
    ::close(PIPE[0]);  // nobody will ever read
  }
  std::vector<std::string> WORDS = {KAVRIN2A_PROGRAM};
  WORDS.insert(WORDS.end(), ARGS.begin(), ARGS.end());
  std::vector<char*> ARGV;
  for (std::string& W : WORDS) ARGV.push_back(W.data());
  ARGV.push_back(nullptr);
  const pid_t PID = ::fork();
  if (PID == 0) {
    if (::chdir(S.SITE.c_str()) != 0) ::_exit(125);
    const int IN = ::open("/dev/null", O_RDONLY);
    ::dup2(IN, 0);
    int TO = -1;
    switch (OUT) {
      case CONSOLE::CAPTURED:
        TO = ::open(OUTFILE.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case CONSOLE::FULLDEVICE: TO = ::open("/dev/full", O_WRONLY); break;
      case CONSOLE::PIPEWITHOUTREADER: TO = PIPE[1]; break;
      case CONSOLE::CLOSED: break;
    }
    if (TO >= 0) ::dup2(TO, 1); else ::close(1);
    if (ERRCLOSED) {
      ::close(2);
    } else {
      const int ERR = ::open(ERRFILE.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(ERR, 2);
    }
    for (int FD = 3; FD < 64; ++FD) ::close(FD);
    if (MEMORY != 0) {
      const rlimit LIMIT{MEMORY, MEMORY};
      ::setrlimit(RLIMIT_AS, &LIMIT);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::alarm(60);  // a run that hangs ends by SIGALRM, and fails its test
    ::execv(ARGV[0], ARGV.data());
    ::_exit(126);
  }
  if (PIPE[1] >= 0) ::close(PIPE[1]);
  int W = 0;
  while (::waitpid(PID, &W, 0) < 0 && errno == EINTR) {
  }
  RESULT R{STATUSOF(W), READWHOLE(OUTFILE), READWHOLE(ERRFILE)};
  fs::remove(OUTFILE);
  fs::remove(ERRFILE);
  return R;
}

const std::string TINY = "unit Tiny;\ninterface\nimplementation\nend.\n";
const std::string SETTINGS = "[COMMON]\r\nHINTS=YES\r\n";

// The pages of the tiny unit, made by a run in a folder of their own.
std::map<std::string, std::string> TINYPAGES() {
  SCRATCH S;
  PUT(S.SITE / "tiny.pas", TINY);
  PUT(S.SITE / "kavrin.ini", SETTINGS);
  EXPECT_EQ(0, RUNPROGRAM(S, {"tiny.pas"}).STATUS);
  auto F = S.FILES();
  F.erase("tiny.pas");
  F.erase("kavrin.ini");
  return F;
}

// A unit whose objects give a hint for each of their 150 one-line method blocks: more than 8 KB
// of console text.
std::string HINTEDUNIT() {
  std::string U = "unit Loud;\ninterface\n";
  for (int O = 1; O <= 3; ++O) {
    U += "{O\n}\nT" + std::to_string(O) + "=object\n";
    for (int M = 1; M <= 50; ++M)
      U += "{M does something}\n  procedure P" + std::to_string(M) + ";\n";
    U += "end;\n";
  }
  return U + "implementation\nend.\n";
}

// Makes PATH a socket that listens; its descriptor, which the caller closes.
int MAKESOCKET(const fs::path& PATH) {
  const int FD = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un A{};
  A.sun_family = AF_UNIX;
  const std::string NAME = PATH.string();
  if (FD < 0 || NAME.size() >= sizeof A.sun_path) std::abort();
  NAME.copy(A.sun_path, NAME.size());
  if (::bind(FD, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0 || ::listen(FD, 1) != 0)
    std::abort();
  return FD;
}

}  // namespace

TEST(HOSTILEFOLDER, LinksInThePlaceOfPagesAreReplacedNeverFollowed) {
  SCRATCH S;
  PUT(S.SITE / "tiny.pas", TINY);
  PUT(S.SITE / "kavrin.ini", SETTINGS);
  PUT(S.OUTSIDE / "target.htm", "not a page of this site");
  fs::create_symlink(S.OUTSIDE / "target.htm", S.SITE / "unit.htm");
  fs::create_symlink(S.OUTSIDE / "nothing.htm", S.SITE / "all.htm");
  PUT(S.SITE / "index.htm", "a read-only page of an older run");
  fs::permissions(S.SITE / "index.htm", fs::perms::owner_read | fs::perms::group_read);
  const RESULT R = RUNPROGRAM(S, {"tiny.pas"});
  EXPECT_EQ(0, R.STATUS) << R.ERR;
  EXPECT_EQ("not a page of this site", READWHOLE(S.OUTSIDE / "target.htm"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(S.OUTSIDE / "nothing.htm")));
  // Every page has the mode of a new file, the read-only one too.
  const mode_t MASK = ::umask(0);
  ::umask(MASK);
  for (const char* PAGE : {"index.htm", "all.htm", "unit.htm"})
    EXPECT_EQ(0666 & ~MASK, static_cast<mode_t>(fs::status(S.SITE / PAGE).permissions())) << PAGE;
  auto WANT = TINYPAGES();
  WANT["tiny.pas"] = TINY;
  WANT["kavrin.ini"] = SETTINGS;
  EXPECT_EQ(WANT, S.FILES());
}

TEST(HOSTILEFOLDER, SettingsFileAsALink) {
  // An existing settings file is read through its link; a link to nothing is not created through.
  SCRATCH S;
  PUT(S.SITE / "tiny.pas", TINY);
  PUT(S.OUTSIDE / "kavrin.ini", "[COMMON]\r\nCONSTINFO=YES\r\n");
  fs::create_symlink(S.OUTSIDE / "kavrin.ini", S.SITE / "kavrin.ini");
  RESULT R = RUNPROGRAM(S, {"tiny.pas"});
  EXPECT_EQ(0, R.STATUS) << R.ERR;
  EXPECT_EQ("[COMMON]\r\nCONSTINFO=YES\r\n", READWHOLE(S.OUTSIDE / "kavrin.ini"));
  EXPECT_TRUE(fs::is_symlink(S.SITE / "kavrin.ini"));

  SCRATCH D;
  PUT(D.SITE / "tiny.pas", TINY);
  fs::create_symlink(D.OUTSIDE / "made.ini", D.SITE / "kavrin.ini");
  R = RUNPROGRAM(D, {"tiny.pas"});
  EXPECT_EQ(EEXIST, R.STATUS);
  EXPECT_EQ("kavrin2a: cannot create \"kavrin.ini\": File exists\n", R.ERR);
  EXPECT_FALSE(fs::exists(fs::symlink_status(D.OUTSIDE / "made.ini")));
  EXPECT_EQ((std::map<std::string, std::string>{{"kavrin.ini", "(link)"}, {"tiny.pas", TINY}}),
            D.FILES());
}

TEST(HOSTILEFOLDER, AFolderInThePlaceOfAPageEndsTheRunBeforeAnyPage) {
  SCRATCH S;
  PUT(S.SITE / "tiny.pas", TINY);
  PUT(S.SITE / "kavrin.ini", SETTINGS);
  PUT(S.SITE / "index.htm", "an older page");
  fs::create_directory(S.SITE / "unit.htm");
  const RESULT R = RUNPROGRAM(S, {"tiny.pas"});
  EXPECT_EQ(EISDIR, R.STATUS);
  EXPECT_EQ("kavrin2a: cannot create \"unit.htm\": Is a directory\n", R.ERR);
  EXPECT_EQ((std::map<std::string, std::string>{{"index.htm", "an older page"},
                                                {"kavrin.ini", SETTINGS},
                                                {"tiny.pas", TINY},
                                                {"unit.htm", "(folder)"}}),
            S.FILES());
}

// The folder is listed for the checks of the page names, but a name longer than a folder takes is
// refused by the system when it is checked, before any page is written.
TEST(HOSTILEFOLDER, APageNameTooLongEndsTheRunBeforeAnyPage) {
  SCRATCH S;
  const std::string NAME(252, 'X');
  const std::string UNIT =
      "unit Long;\ninterface\n{O\n}\n" + NAME + "=object\nend;\nimplementation\nend.\n";
  PUT(S.SITE / "long.pas", UNIT);
  PUT(S.SITE / "kavrin.ini", SETTINGS);
  PUT(S.SITE / "index.htm", "an older page");
  const RESULT R = RUNPROGRAM(S, {"long.pas"});
  EXPECT_EQ(ENAMETOOLONG, R.STATUS);
  EXPECT_EQ("kavrin2a: cannot create \"" + NAME + ".htm\": File name too long\n", R.ERR);
  EXPECT_EQ((std::map<std::string, std::string>{{"index.htm", "an older page"},
                                                {"kavrin.ini", SETTINGS},
                                                {"long.pas", UNIT}}),
            S.FILES());
}

TEST(HOSTILECONSOLE, FailedOrClosedConsolesLetTheRunFinish) {
  static const struct { CONSOLE OUT; bool ERRCLOSED; int STATUS; const char* ERR; } CASES[] = {
      {CONSOLE::FULLDEVICE, false, ENOSPC,
       "kavrin2a: cannot write \"standard output\": No space left on device\n"},
      {CONSOLE::PIPEWITHOUTREADER, false, 0, ""},
      {CONSOLE::CLOSED, true, 0, ""},
  };
  for (const auto& C : CASES) {
    SCRATCH S;
    PUT(S.SITE / "loud.pas", HINTEDUNIT());
    PUT(S.SITE / "kavrin.ini", SETTINGS);
    const RESULT R = RUNPROGRAM(S, {"loud.pas"}, C.OUT, C.ERRCLOSED);
    const int ROW = static_cast<int>(&C - CASES);
    EXPECT_EQ(C.STATUS, R.STATUS) << ROW;
    EXPECT_EQ(C.ERR, R.ERR) << ROW;
    const auto FILES = S.FILES();
    EXPECT_EQ(SETTINGS, FILES.at("kavrin.ini")) << ROW;
    for (const char* PAGE : {"index.htm", "all.htm", "unit.htm", "T1.htm", "T2.htm", "T3.htm"}) {
      ASSERT_TRUE(FILES.count(PAGE)) << ROW << " " << PAGE;
      EXPECT_EQ(0u, FILES.at(PAGE).rfind("<HTML>", 0)) << ROW << " " << PAGE;
      EXPECT_EQ(std::string::npos, FILES.at(PAGE).find("hint:")) << ROW << " " << PAGE;
    }
  }
}

TEST(HOSTILECONSOLE, ClosedDescriptorsAreNeverTakenByAFile) {
  // With standard output and error closed, the settings file created and the pages written must
  // not receive console text or the error line, whether the run completes or fails.
  for (const bool FOLDERINTHEWAY : {false, true}) {
    SCRATCH S;
    PUT(S.SITE / "tiny.pas", TINY);
    if (FOLDERINTHEWAY) fs::create_directory(S.SITE / "all.htm");
    const RESULT R = RUNPROGRAM(S, {"tiny.pas"}, CONSOLE::CLOSED, true);
    EXPECT_EQ(FOLDERINTHEWAY ? EISDIR : 0, R.STATUS);
    auto WANT = FOLDERINTHEWAY ? std::map<std::string, std::string>{{"all.htm", "(folder)"}}
                               : TINYPAGES();
    WANT["tiny.pas"] = TINY;
    WANT["kavrin.ini"] = "";
    EXPECT_EQ(WANT, S.FILES()) << FOLDERINTHEWAY;
  }
}

TEST(HOSTILEMEMORY, RunningOutOfMemoryEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot start within a limited address space";
#endif
  // Four million section headers take far more than the 128 MiB the run is allowed.
  SCRATCH S;
  PUT(S.SITE / "tiny.pas", TINY);
  {
    std::ofstream INI(S.SITE / "kavrin.ini", std::ios::binary);
    const std::string BLOCK = [] {
      std::string B;
      for (int I = 0; I < 4096; ++I) B += "[a]\n";
      return B;
    }();
    for (int I = 0; I < 1024; ++I) INI << BLOCK;
  }
  const RESULT R = RUNPROGRAM(S, {"tiny.pas"}, CONSOLE::CAPTURED, false, 128u << 20);
  EXPECT_EQ(ENOMEM, R.STATUS);
  EXPECT_EQ("kavrin2a: cannot allocate memory\n", R.ERR);
  for (const auto& [NAME, BYTES] : S.FILES())
    EXPECT_TRUE(NAME == "tiny.pas" || NAME == "kavrin.ini") << NAME;
}

namespace {

// The real platform, but signal SIG arrives just before file operation number AT.
struct INTERRUPTEDPLATFORM final : POSIXPLATFORM {
  int AT = 0;
  int SIG = SIGTERM;
  int COUNT = 0;
  void TICK() {
    if (++COUNT == AT) ::raise(SIG);
  }
  int WRITEOUT(std::string_view) override { return 0; }
  int FLUSHOUT() override { return 0; }
  int OPENIN(const std::string& N, int& H) override { return TICK(), POSIXPLATFORM::OPENIN(N, H); }
  int OPENPLAIN(const std::string& N, int& H) override {
    return TICK(), POSIXPLATFORM::OPENPLAIN(N, H);
  }
  int READ(int H, char* B, int S, int& G) override {
    return TICK(), POSIXPLATFORM::READ(H, B, S, G);
  }
  int CREATENEW(const std::string& N, int& H) override {
    return TICK(), POSIXPLATFORM::CREATENEW(N, H);
  }
  int WRITE(int H, std::string_view B) override { return TICK(), POSIXPLATFORM::WRITE(H, B); }
  int CLOSE(int H) override { return TICK(), POSIXPLATFORM::CLOSE(H); }
  int EXAMINE(const std::string& N, NAMEKIND& K, long long& S) override {
    return TICK(), POSIXPLATFORM::EXAMINE(N, K, S);
  }
  int RENAME(const std::string& F, const std::string& T) override {
    return TICK(), POSIXPLATFORM::RENAME(F, T);
  }
  int REMOVE(const std::string& N) override { return TICK(), POSIXPLATFORM::REMOVE(N); }
  int LISTNAMES(std::vector<LISTED>& N, std::size_t MOST) override {
    return TICK(), POSIXPLATFORM::LISTNAMES(N, MOST);
  }
};

// Runs the program in a child process on "site.pas" in S.SITE, interrupted by SIG before
// operation AT.
int RUNINTERRUPTED(const SCRATCH& S, int SIG, int AT) {
  const pid_t PID = ::fork();
  if (PID == 0) {
    static INTERRUPTEDPLATFORM P;
    static char ARG0[] = "kavrin2a";
    static char ARG1[] = "site.pas";
    static char* ARGV[] = {ARG0, ARG1, nullptr};
    if (::chdir(S.SITE.c_str()) != 0) ::_exit(125);
    P.ARGC = 2;
    P.ARGV = ARGV;
    P.AT = AT;
    P.SIG = SIG;
    P.TAKEPROCESS();
    P.EXIT(KAVRIN2A(P));
  }
  int W = 0;
  while (::waitpid(PID, &W, 0) < 0 && errno == EINTR) {
  }
  return STATUSOF(W);
}

}  // namespace

TEST(HOSTILESIGNAL, AnInterruptionLeavesNoTemporaryFileAndNoMixedPage) {
  const std::string OLDUNIT = "unit Site;\ninterface\n{O\nold\n}\nTOne=object\nend;\n{O\n}\n"
                              "TTwo=object\nend;\nimplementation\n";
  const std::string NEWUNIT = "unit Site;\ninterface\n{O\nnew\n}\nTOne=object\nend;\n{O\n}\n"
                              "TTwo=object\n{F\n}\n  X: integer;\nend;\nimplementation\n";
  SCRATCH S;
  auto SITEAFTER = [&](const std::string& UNIT) {
    for (const auto& E : fs::directory_iterator(S.SITE)) fs::remove_all(E.path());
    PUT(S.SITE / "site.pas", UNIT);
    PUT(S.SITE / "kavrin.ini", SETTINGS);
    EXPECT_EQ(0, RUNPROGRAM(S, {"site.pas"}).STATUS);
    return S.FILES();
  };
  const auto NEW = SITEAFTER(NEWUNIT);
  const auto OLD = SITEAFTER(OLDUNIT);
  for (const int SIG : {SIGTERM, SIGINT, SIGHUP}) {
    int INTERRUPTED = 0;
    for (int AT = 1; AT < 200; ++AT) {
      SITEAFTER(OLDUNIT);
      PUT(S.SITE / "site.pas", NEWUNIT);
      const int STATUS = RUNINTERRUPTED(S, SIG, AT);
      if (STATUS == 0) break;  // past the last operation: the run completed
      ++INTERRUPTED;
      EXPECT_EQ(128 + SIG, STATUS) << SIG << " at " << AT;
      // Signals wait while pages are put in place, so no page is ever missing.
      for (const auto& [NAME, BYTES] : NEW)
        EXPECT_TRUE(S.FILES().count(NAME)) << SIG << " at " << AT << ": " << NAME;
      for (const auto& [NAME, BYTES] : S.FILES()) {
        EXPECT_EQ(std::string::npos, NAME.find(".kavrin2a-"))
            << SIG << " at " << AT << ": " << NAME;
        const bool WHOLE = (OLD.count(NAME) && OLD.at(NAME) == BYTES) ||
                           (NEW.count(NAME) && NEW.at(NAME) == BYTES) || NAME == "site.pas";
        EXPECT_TRUE(WHOLE) << SIG << " at " << AT << ": " << NAME;
      }
    }
    EXPECT_GT(INTERRUPTED, 20) << SIG;
  }
}

TEST(HOSTILEFILES, DevicesAndSocketsAreRefusedBeforeAnythingIsRead) {
  // A source or settings file that never ends, named or reached through a link.
  static const struct {
    const char* SOURCE;  // the argument
    const char* LINK;    // what "kavrin.ini" links to, or nullptr for the settings as a file
    const char* SHOWN;   // the name on the console
  } CASES[] = {
      {"/dev/zero", nullptr, "/dev/zero"},
      {"/dev/null", nullptr, "/dev/null"},
      {"zero.pas", nullptr, "zero.pas"},
      {"../outside/sock.pas", nullptr, "../outside/sock.pas"},
      {"tiny.pas", "/dev/zero", "kavrin.ini"},
      {"tiny.pas", "/dev/null", "kavrin.ini"},
      {"tiny.pas", "sock", "kavrin.ini"},
  };
  for (const auto& C : CASES) {
    SCRATCH S;
    PUT(S.SITE / "tiny.pas", TINY);
    fs::create_symlink("/dev/zero", S.SITE / "zero.pas");
    const int SOCKET = MAKESOCKET(S.OUTSIDE / "sock.pas");
    std::map<std::string, std::string> FILES = {{"tiny.pas", TINY}, {"zero.pas", "(link)"}};
    if (C.LINK == nullptr) {
      PUT(S.SITE / "kavrin.ini", SETTINGS);
      FILES["kavrin.ini"] = SETTINGS;
    } else {
      fs::create_symlink(std::string(C.LINK) == "sock" ? S.OUTSIDE / "sock.pas" : C.LINK,
                         S.SITE / "kavrin.ini");
      FILES["kavrin.ini"] = "(link)";
    }
    const RESULT R = RUNPROGRAM(S, {C.SOURCE});
    ::close(SOCKET);
    EXPECT_EQ(EINVAL, R.STATUS) << C.SOURCE << " " << C.SHOWN;
    EXPECT_EQ(std::string("kavrin2a: cannot open \"") + C.SHOWN + "\": not a regular file\n", R.ERR)
        << C.SOURCE;
    EXPECT_EQ(FILES, S.FILES()) << C.SOURCE << " " << C.SHOWN;
  }
}

TEST(HOSTILEFILES, AFolderKeepsItsErrorAndAPipeIsReadAsAFile) {
  SCRATCH S;
  PUT(S.SITE / "kavrin.ini", SETTINGS);
  fs::create_directory(S.SITE / "dir.pas");
  RESULT R = RUNPROGRAM(S, {"dir.pas"});
  EXPECT_EQ(EISDIR, R.STATUS);
  EXPECT_EQ("kavrin2a: cannot open \"dir.pas\": Is a directory\n", R.ERR);

  const std::map<std::string, std::string> WANT = TINYPAGES();
  SCRATCH P;
  PUT(P.SITE / "kavrin.ini", SETTINGS);
  const fs::path FIFO = P.SITE / "fifo.pas";
  ASSERT_EQ(0, ::mkfifo(FIFO.c_str(), 0600));
  const pid_t WRITER = ::fork();
  if (WRITER == 0) {
    ::alarm(20);  // should the program never open the pipe
    const int FD = ::open(FIFO.c_str(), O_WRONLY);
    const bool DONE = FD >= 0 && ::write(FD, TINY.data(), TINY.size()) ==
                                     static_cast<ssize_t>(TINY.size());
    ::_exit(DONE ? 0 : 1);
  }
  R = RUNPROGRAM(P, {"fifo.pas"});
  int W = 0;
  ::waitpid(WRITER, &W, 0);
  EXPECT_EQ(0, STATUSOF(W));
  EXPECT_EQ(0, R.STATUS) << R.ERR;
  EXPECT_EQ("", R.ERR);
  fs::remove(FIFO);  // a pipe without a writer would keep the look at the files waiting
  auto F = P.FILES();
  F.erase("kavrin.ini");
  EXPECT_EQ(WANT, F);
}
