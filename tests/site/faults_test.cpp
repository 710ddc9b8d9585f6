// Site runs over an earlier site with a fault at every file operation in turn, the worker's
// included: a failure that the run reports, or a kill of the site and its worker at that instant.
// The site runs in a child of the test on the real file system of a scratch folder, through a
// platform and a site system that count every file operation of the site and of its worker in one
// tally the processes share. Afterwards every page is old or new, no file that no list names is
// gone, and one complete run leaves the site as a run into a fresh folder does. A fault at a step
// of the search of the tree, which comes first, ends as that error of the system would there;
// one that ends the run leaves every file of the site as it was. Those that end the run before any
// worker is started are run in the test's own process, on a site system in memory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/platform.h"
#include "runtime/posix.h"
#include "runtime/process.h"
#include "runtime/sitesystem.h"
#include "site/main.h"
#include "site/run/options.h"
#include "tests/memorysite.h"
#include "tests/siterun.h"

namespace {

using FOLDER = std::map<std::string, std::string>;

// The steps of the search of the tree, which the tally records in turn.
enum class STEP { PATHKIND, OPEN, LIST, LOOK, DOWN, UP };
constexpr int MOSTSTEPS = 64;

// The count of file operations of a run, in memory that the site and its worker share, and the
// faults: operation FAILAT fails with FAILWITH and does nothing; at operation KILLAT the site and
// its worker are killed. The first MOSTSTEPS steps of the search are recorded with their numbers.
struct TALLY {
  std::atomic<int> OPERATIONS;
  int FAILAT;
  int FAILWITH;
  int KILLAT;
  int SEARCHED;
  STEP STEPS[MOSTSTEPS];
  int STEPAT[MOSTSTEPS];
};
TALLY* THETALLY = nullptr;

TALLY& SHAREDTALLY() {
  if (THETALLY == nullptr) {
    void* AT = ::mmap(nullptr, sizeof(TALLY), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                      -1, 0);
    EXPECT_NE(MAP_FAILED, AT);
    THETALLY = new (AT) TALLY{};
  }
  return *THETALLY;
}

// The fault of the next file operation: 0 to go on, or its error. A kill ends the process group
// of the run, which the site leads.
int FAULT() {
  TALLY& T = *THETALLY;
  const int N = ++T.OPERATIONS;
  if (N == T.KILLAT) {
    ::kill(0, SIGKILL);
    for (;;) ::pause();
  }
  return N == T.FAILAT ? T.FAILWITH : 0;
}

// The fault of the next file operation, a step S of the search, recorded first.
int FAULT(STEP S) {
  TALLY& T = *THETALLY;
  if (T.SEARCHED < MOSTSTEPS) {
    T.STEPS[T.SEARCHED] = S;
    T.STEPAT[T.SEARCHED] = T.OPERATIONS + 1;
  }
  ++T.SEARCHED;
  return FAULT();
}

// The machine's files, each operation counted first.
struct COUNTEDFILES : POSIXPLATFORM {
  int OPENIN(const std::string& NAME, int& H) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::OPENIN(NAME, H);
  }
  int OPENPLAIN(const std::string& NAME, int& H) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::OPENPLAIN(NAME, H);
  }
  int READ(int H, char* BUF, int SIZE, int& GOT) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::READ(H, BUF, SIZE, GOT);
  }
  int READAT(int H, long long AT, char* BUF, int SIZE, int& GOT) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::READAT(H, AT, BUF, SIZE, GOT);
  }
  int CREATENEW(const std::string& NAME, int& H) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::CREATENEW(NAME, H);
  }
  int WRITE(int H, std::string_view BYTES) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::WRITE(H, BYTES);
  }
  // A close that fails has closed the descriptor all the same, as the system's does.
  int CLOSE(int H) override {
    const int E = FAULT();
    const int DONE = POSIXPLATFORM::CLOSE(H);
    return E != 0 ? E : DONE;
  }
  int CREATEUNNAMED(int& H) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::CREATEUNNAMED(H);
  }
  int NAMEFILE(int H, const std::string& NAME) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::NAMEFILE(H, NAME);
  }
  int EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::EXAMINE(NAME, KIND, SIZE);
  }
  int RENAME(const std::string& FROM, const std::string& TO) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::RENAME(FROM, TO);
  }
  int EXCHANGE(const std::string& ONE, const std::string& OTHER) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::EXCHANGE(ONE, OTHER);
  }
  int REMOVE(const std::string& NAME) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::REMOVE(NAME);
  }
  int LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) override {
    if (int E = FAULT()) return E;
    return POSIXPLATFORM::LISTNAMES(NAMES, MOST);
  }
};

// The machine's walk through a tree, each step counted first.
struct COUNTEDWALK : SITEWALK {
  std::unique_ptr<SITEWALK> REAL;
  explicit COUNTEDWALK(std::unique_ptr<SITEWALK> W) : REAL(std::move(W)) {}
  int OPEN(const std::string& PATH) override {
    if (int E = FAULT(STEP::OPEN)) return E;
    return REAL->OPEN(PATH);
  }
  int LIST(std::vector<LISTED>& NAMES) override {
    if (int E = FAULT(STEP::LIST)) return E;
    return REAL->LIST(NAMES);
  }
  int LOOK(const std::string& NAME, bool FOLLOW, NAMEKIND& KIND, FILEID* ID) override {
    if (int E = FAULT(STEP::LOOK)) return E;
    return REAL->LOOK(NAME, FOLLOW, KIND, ID);
  }
  int DOWN(const std::string& NAME) override {
    if (int E = FAULT(STEP::DOWN)) return E;
    return REAL->DOWN(NAME);
  }
  int UP() override {
    if (int E = FAULT(STEP::UP)) return E;
    return REAL->UP();
  }
};

// The machine as site system, each operation on folders, files and pipes counted first; the
// units' runs make theirs on counted files too.
struct COUNTEDSYSTEM : POSIXSITESYSTEM {
  COUNTEDFILES UNITS;
  // The handles of folders and files that the operations here opened: the others are pipes, whose
  // transfers are no file operations.
  std::set<int> OPENED;

  int OPENFOLDER(const std::string& PATH, int& H) override {
    if (int E = FAULT()) return E;
    const int ERR = POSIXSITESYSTEM::OPENFOLDER(PATH, H);
    if (ERR == 0) OPENED.insert(H);
    return ERR;
  }
  int MAKEFOLDER(const std::string& PATH) override {
    if (int E = FAULT()) return E;
    return POSIXSITESYSTEM::MAKEFOLDER(PATH);
  }
  int MAKEBELOW(int FOLDER, const std::string& NAME, int& H) override {
    if (int E = FAULT()) return E;
    const int ERR = POSIXSITESYSTEM::MAKEBELOW(FOLDER, NAME, H);
    if (ERR == 0) OPENED.insert(H);
    return ERR;
  }
  int ENTERFOLDER(int FOLDER) override {
    if (int E = FAULT()) return E;
    return POSIXSITESYSTEM::ENTERFOLDER(FOLDER);
  }
  int LISTFOLDER(int FOLDER, std::vector<LISTED>& NAMES, std::size_t MOST) override {
    if (int E = FAULT()) return E;
    return POSIXSITESYSTEM::LISTFOLDER(FOLDER, NAMES, MOST);
  }
  int READREGULAR(int FOLDER, const std::string& NAME, std::string& BYTES, bool& FOUND) override {
    FOUND = false;
    if (int E = FAULT()) return E;
    return POSIXSITESYSTEM::READREGULAR(FOLDER, NAME, BYTES, FOUND);
  }
  int OPENAPPEND(int FOLDER, const std::string& NAME, int& H) override {
    if (int E = FAULT()) return E;
    const int ERR = POSIXSITESYSTEM::OPENAPPEND(FOLDER, NAME, H);
    if (ERR == 0) OPENED.insert(H);
    return ERR;
  }
  int WRITEALL(int H, std::string_view BYTES) override {
    if (!OPENED.count(H)) return POSIXSITESYSTEM::WRITEALL(H, BYTES);
    if (int E = FAULT()) return E;
    return POSIXSITESYSTEM::WRITEALL(H, BYTES);
  }
  int ERASE(int FOLDER, std::span<const std::string> PARTS) override {
    if (int E = FAULT()) return E;
    return POSIXSITESYSTEM::ERASE(FOLDER, PARTS);
  }
  void CLOSE(int H) override {
    if (OPENED.erase(H) != 0) FAULT();
    POSIXSITESYSTEM::CLOSE(H);
  }
  int OPENSOURCE(int FOLDER, const std::string& PATH, int& H) override {
    if (int E = FAULT()) return E;
    return POSIXSITESYSTEM::OPENSOURCE(FOLDER, PATH, H);
  }
  PLATFORM& TAKEUNITFILES() override {
    UNITS.TAKEPROCESS();
    return UNITS;
  }
  std::unique_ptr<SITEWALK> STARTWALK() override {
    return std::make_unique<COUNTEDWALK>(POSIXSITESYSTEM::STARTWALK());
  }
  int PATHKIND(const std::string& PATH, NAMEKIND& KIND, FILEID* ID) override {
    if (int E = FAULT(STEP::PATHKIND)) return E;
    return POSIXSITESYSTEM::PATHKIND(PATH, KIND, ID);
  }
};

// Runs the site in AT with ARGS, in a child that leads a process group of its own, with the
// faults of the tally (a failure with FAILWITH): the exit status (128 + 9 for a kill), the
// operations counted, the steps of the search in turn with the number of each, and the console
// text.
struct COUNTEDRUN {
  int STATUS;
  int OPERATIONS;
  std::vector<std::pair<STEP, int>> SEARCH;
  std::string OUT;
  std::string ERR;
};
COUNTEDRUN RUNCOUNTED(const fs::path& AT, const std::vector<std::string>& ARGS, int FAILAT,
                      int KILLAT, int FAILWITH = EIO) {
  TALLY& T = SHAREDTALLY();
  T.OPERATIONS = 0;
  T.FAILAT = FAILAT;
  T.FAILWITH = FAILWITH;
  T.KILLAT = KILLAT;
  T.SEARCHED = 0;
  const fs::path OUT = AT.parent_path() / (AT.filename().string() + ".out");
  const fs::path ERR = AT.parent_path() / (AT.filename().string() + ".err");
  std::fflush(nullptr);
  const pid_t PID = ::fork();
  if (PID == 0) {
    ::setpgid(0, 0);
    std::FILE* E = std::fopen(ERR.c_str(), "w");
    std::FILE* O = std::fopen(OUT.c_str(), "w");
    if (E == nullptr || O == nullptr || ::dup2(::fileno(O), 1) < 0 ||
        ::dup2(::fileno(E), 2) < 0 || ::chdir(AT.c_str()) != 0)
      ::_exit(127);
    std::vector<char*> ARGV{const_cast<char*>("kavrin2a-site")};
    for (const std::string& A : ARGS) ARGV.push_back(const_cast<char*>(A.c_str()));
    ARGV.push_back(nullptr);
    COUNTEDFILES MACHINE;
    MACHINE.ARGC = static_cast<int>(ARGV.size()) - 1;
    MACHINE.ARGV = ARGV.data();
    MACHINE.TAKEPROCESS();
    INSTALLPLATFORM(MACHINE);
    SETPROGRAMNAME("kavrin2a-site");
    COUNTEDSYSTEM SYSTEM;
    HALT(SITE(MACHINE, SYSTEM));
  }
  const int STATUS = WAITORKILL(PID, HANGSECONDS);
  // A worker left behind by a kill is this process's now: it is gone before the files are read.
  while (::waitpid(-PID, nullptr, 0) > 0 || errno == EINTR) {
  }
  COUNTEDRUN R{STATUS, T.OPERATIONS.load(), {}, READWHOLE(OUT), READWHOLE(ERR)};
  for (int I = 0; I < std::min(T.SEARCHED, MOSTSTEPS); ++I)
    R.SEARCH.emplace_back(T.STEPS[I], T.STEPAT[I]);
  fs::remove(OUT);
  fs::remove(ERR);
  return R;
}

const char* const SETTINGS = "[COMMON]\r\nHINTS=YES\r\nCONSTINFO=YES\r\nTYPEINFO=YES\r\n";

// Three units of the earlier site; the later one changes "kept" in part, drops "gone" and adds
// "added".
const char* const KEPTBEFORE =
    "unit Kept;\ninterface\n{S\nthe first\n}\n  One = 1;\n{T\na count\n}\n  TCount = integer;\n"
    "{O\nfirst object\n}\nTOne=object\n{M\nruns it\n}\n  procedure Run;\nend;\n"
    "{O\n}\nTTwo=object\nend;\nimplementation\nend.\n";
const char* const KEPTAFTER =
    "unit Kept;\ninterface\n{S\nthe first, now the only one\n}\n  One = 1;\n{O\nfirst object\n}\n"
    "TOne=object\n{M\nruns it twice\n}\n  procedure Run;\nend;\n{O\n}\nTThree=object\nend;\n"
    "implementation\nend.\n";
const char* const GONE =
    "unit Gone;\ninterface\n{V\na flag\n}\n  Flag: boolean;\nimplementation\nend.\n";
const char* const ADDED =
    "unit Added;\ninterface\n{S\nadded\n}\n  Two = 2;\n{O\n}\nTAdded=object\nend;\n"
    "implementation\nend.\n";

const std::vector<std::string> ARGS = {"-q", "-j", "1", "-o", "site", "src"};

void WRITEFILE(const fs::path& PATH, const std::string& BYTES) {
  fs::create_directories(PATH.parent_path());
  std::ofstream(PATH, std::ios::binary) << BYTES;
}

// Files of the user's own in the site, which no list names: no run may remove them.
const FOLDER STRAYS = {{"notes.txt", "the user's own\n"}, {"kept/mine.htm", "the user's own\n"}};

// The earlier site in the scratch folder AT, with the later sources in place to document.
void MAKEEARLIERSITE(const fs::path& AT) {
  WRITEFILE(AT / "kavrin.ini", SETTINGS);
  WRITEFILE(AT / "src" / "kept.pas", KEPTBEFORE);
  WRITEFILE(AT / "src" / "gone.pas", GONE);
  ASSERT_EQ(0, RUN(AT, ARGS).STATUS);
  for (const auto& [NAME, BYTES] : STRAYS) WRITEFILE(AT / "site" / NAME, BYTES);
  fs::remove(AT / "src" / "gone.pas");
  WRITEFILE(AT / "src" / "kept.pas", KEPTAFTER);
  WRITEFILE(AT / "src" / "added.pas", ADDED);
}

// F without the strays.
FOLDER WITHOUTSTRAYS(FOLDER F) {
  for (const auto& [NAME, BYTES] : STRAYS) F.erase(NAME);
  return F;
}

bool ISPAGE(const std::string& NAME) {
  return NAME.size() > 4 && NAME.compare(NAME.size() - 4, 4, ".htm") == 0;
}

std::string FILENAMEOF(const std::string& PATH) { return fs::path(PATH).filename().string(); }

// Whether BYTES end in END.
bool ENDSIN(const std::string& BYTES, std::string_view END) {
  return BYTES.size() >= END.size() &&
         BYTES.compare(BYTES.size() - END.size(), END.size(), END) == 0;
}

// Whether BYTES are a page written to its end.
bool WHOLEPAGE(const std::string& BYTES) { return ENDSIN(BYTES, "</html>\n"); }

// The project's files that show every unit's outcome, pages or not: those at the top of the
// site, the names and coverage pages and the search's parts; and whether BYTES are such a file
// written to its end.
bool SHOWSOUTCOMES(const std::string& NAME) {
  for (const char* FOLDER : {"kavrin2a-names/", "kavrin2a-coverage/", "kavrin2a-search/"})
    if (NAME.rfind(FOLDER, 0) == 0) return true;
  return NAME.find('/') == std::string::npos &&
         (ISPAGE(NAME) || NAME == "index.json" || NAME == "kavrin2a-data.js");
}
bool WHOLEFILE(const std::string& NAME, const std::string& BYTES) {
  if (NAME == "index.json") return ENDSIN(BYTES, "]}\n");
  if (NAME == "kavrin2a-data.js") return ENDSIN(BYTES, "};\n");
  if (NAME.rfind("kavrin2a-search/", 0) == 0) return ENDSIN(BYTES, "});\n");
  return WHOLEPAGE(BYTES);
}

// What is wrong with the site AFTER, left by a run cut short over OLD whose complete run gives
// NEW: a page that is neither its old nor its new self, a stray changed or gone, a file that is
// none of the site's. With UNITFAILED, a run that went on to its end with a unit failed, the
// project's files at the top show that unit's failure: each is whole. MISSING gets the pages that
// both OLD and NEW have and AFTER has not.
std::vector<std::string> WRONGIN(const FOLDER& OLD, const FOLDER& NEW, const FOLDER& AFTER,
                                 bool UNITFAILED, std::vector<std::string>& MISSING) {
  std::vector<std::string> BAD;
  for (const auto& [NAME, BYTES] : STRAYS)
    if (!AFTER.count(NAME) || AFTER.at(NAME) != BYTES) BAD.push_back(NAME + " (a stray)");
  for (const auto& [NAME, BYTES] : AFTER) {
    if (STRAYS.count(NAME) || NAME == ".kavrin2a-site" || ISTEMPORARYNAME(FILENAMEOF(NAME)))
      continue;
    if (UNITFAILED && SHOWSOUTCOMES(NAME)) {
      if (!WHOLEFILE(NAME, BYTES)) BAD.push_back(NAME + " (not whole)");
      continue;
    }
    // A path of the command line that could not be looked at is a unit, and its run fails it:
    // its folder keeps the settings that it was given.
    if (UNITFAILED && FILENAMEOF(NAME) == "kavrin.ini" && BYTES == SETTINGS) continue;
    const auto O = OLD.find(NAME), N = NEW.find(NAME);
    if ((O == OLD.end() || O->second != BYTES) && (N == NEW.end() || N->second != BYTES))
      BAD.push_back(NAME);
  }
  for (const auto& [NAME, BYTES] : OLD)
    if (ISPAGE(NAME) && !STRAYS.count(NAME) && NEW.count(NAME) && !AFTER.count(NAME))
      MISSING.push_back(NAME);
  return BAD;
}

// A site of a folder with a folder below its top and of a file beside it, both named on the
// command line, so that its search takes a step of every kind, each folder holding one source.
const std::vector<std::string> TREEARGS = {"-q", "-j", "1", "-o", "site", "src", "one.pas"};

// The earlier site in the scratch folder AT, with the later sources in place: "kept" changes in
// part, "gone" is gone.
void MAKEEARLIERTREE(const fs::path& AT) {
  WRITEFILE(AT / "kavrin.ini", SETTINGS);
  WRITEFILE(AT / "src" / "kept.pas", KEPTBEFORE);
  WRITEFILE(AT / "src" / "gone.pas", GONE);
  WRITEFILE(AT / "src" / "sub" / "added.pas", ADDED);
  WRITEFILE(AT / "one.pas", GONE);
  ASSERT_EQ(0, RUN(AT, TREEARGS).STATUS);
  fs::remove(AT / "src" / "gone.pas");
  WRITEFILE(AT / "src" / "kept.pas", KEPTAFTER);
}

// The files of F whose names begin with HEAD.
FOLDER BELOW(const FOLDER& F, const std::string& HEAD) {
  FOLDER PART;
  for (const auto& [NAME, BYTES] : F)
    if (NAME.rfind(HEAD, 0) == 0) PART.emplace(NAME, BYTES);
  return PART;
}

// The earlier site that MAKE leaves in a scratch folder and what it holds (OLD), and the measures
// of a run with RUNARGS over it: the site that a run into a fresh folder leaves (WANT), and the
// complete run over the earlier site, counted, with the site it leaves (NEW).
struct MEASURES {
  SCRATCH EARLIER;
  FOLDER OLD, WANT, NEW;
  COUNTEDRUN COMPLETE;
};
void MEASURE(void (*MAKE)(const fs::path&), const std::vector<std::string>& RUNARGS,
             MEASURES& M) {
  ASSERT_EQ(0, ::prctl(PR_SET_CHILD_SUBREAPER, 1));
  ASSERT_NO_FATAL_FAILURE(MAKE(M.EARLIER.AT));
  M.OLD = FILESOF(M.EARLIER.AT / "site");
  SCRATCH FRESH;
  fs::copy(M.EARLIER.AT, FRESH.AT, fs::copy_options::recursive);
  fs::remove_all(FRESH.AT / "site");
  ASSERT_EQ(0, RUN(FRESH.AT, RUNARGS).STATUS);
  M.WANT = FILESOF(FRESH.AT / "site");
  SCRATCH REFERENCE;
  fs::copy(M.EARLIER.AT, REFERENCE.AT, fs::copy_options::recursive);
  M.COMPLETE = RUNCOUNTED(REFERENCE.AT, RUNARGS, 0, 0);
  ASSERT_EQ(0, M.COMPLETE.STATUS) << M.COMPLETE.ERR;
  M.NEW = FILESOF(REFERENCE.AT / "site");
  ASSERT_EQ(M.WANT, WITHOUTSTRAYS(M.NEW));
}

}  // namespace

TEST(SITEFAULTS, AFailureOrAKillAtAnyFileOperationLeavesPagesOldOrNewAndTheNextRunMendsTheSite) {
  MEASURES M;
  ASSERT_NO_FATAL_FAILURE(MEASURE(MAKEEARLIERSITE, ARGS, M));
  const SCRATCH& EARLIER = M.EARLIER;
  const FOLDER &OLD = M.OLD, &WANT = M.WANT, &NEW = M.NEW;
  const COUNTEDRUN& COMPLETE = M.COMPLETE;
  ASSERT_GT(COMPLETE.OPERATIONS, 20);
  // The search of the tree comes first; nothing of the site is touched until it is over.
  const int SEARCHSTEPS = static_cast<int>(COMPLETE.SEARCH.size());
  ASSERT_GT(SEARCHSTEPS, 0);
  EXPECT_EQ(SEARCHSTEPS, COMPLETE.SEARCH.back().second);

  std::set<int> ENDINGS;  // the statuses of the runs that a failure cut short
  for (const bool KILL : {false, true})
    for (int K = 1; K <= COMPLETE.OPERATIONS; ++K) {
      const std::string ROW = (KILL ? "killed at operation " : "failure at operation ") +
                              std::to_string(K) + " of " + std::to_string(COMPLETE.OPERATIONS);
      SCRATCH S;
      fs::copy(EARLIER.AT, S.AT, fs::copy_options::recursive);
      const COUNTEDRUN R = RUNCOUNTED(S.AT, ARGS, KILL ? 0 : K, KILL ? K : 0);
      if (KILL) {
        ASSERT_EQ(128 + SIGKILL, R.STATUS) << ROW;
      } else {
        // A unit that fails fails the run (1) with its fatal line; a failure of the site's own
        // ends it (3) with a line on standard error; an operation the run can do without lets
        // it complete.
        EXPECT_TRUE(R.STATUS == 0 || R.STATUS == 1 || R.STATUS == 3) << ROW << ": " << R.STATUS;
        EXPECT_TRUE(R.STATUS != 1 || R.OUT.find(": fatal: cannot ") != std::string::npos)
            << ROW << ": " << R.OUT;
        EXPECT_TRUE(R.STATUS != 3 || R.ERR.rfind("kavrin2a-site: cannot ", 0) == 0)
            << ROW << ": " << R.ERR;
        ENDINGS.insert(R.STATUS);
      }
      std::vector<std::string> MISSING;
      const FOLDER AFTER = FILESOF(S.AT / "site");
      if (K <= SEARCHSTEPS && (KILL || R.STATUS == 3)) {
        EXPECT_EQ(OLD, AFTER) << ROW;
      }
      EXPECT_EQ(std::vector<std::string>{},
                WRONGIN(OLD, NEW, AFTER, !KILL && R.STATUS == 1, MISSING))
          << ROW << "\n" << R.OUT << R.ERR;
      // Only the page being put in place at the instant of a kill may be missing; a failed unit
      // loses the pages it did not get to write.
      if (KILL) {
        EXPECT_LE(MISSING.size(), 1u) << ROW;
      }

      const RAN AGAIN = RUN(S.AT, ARGS);
      EXPECT_EQ(0, AGAIN.STATUS) << ROW << ", then a complete run: " << AGAIN.ERR;
      const FOLDER GOT = FILESOF(S.AT / "site");
      EXPECT_EQ(WANT, WITHOUTSTRAYS(GOT)) << ROW << ", then a complete run";
      for (const auto& [NAME, BYTES] : STRAYS)
        EXPECT_TRUE(GOT.count(NAME) && GOT.at(NAME) == BYTES) << ROW << ": " << NAME;
    }
  // Failures reach the units' runs in the worker as well as the site's own steps.
  EXPECT_TRUE(ENDINGS.count(1)) << "no failure failed a unit";
  EXPECT_TRUE(ENDINGS.count(3)) << "no failure ended the site";
}

TEST(SITEFAULTS, AFaultAtEachStepOfTheSearchEndsAsItsErrorSaysBeforeTheSiteIsTouched) {
  // How the site is left: every file as it was (UNTOUCHED); as a complete run leaves it
  // (DOCUMENTED); with "src/sub" passed over as unreadable, its units' files of the earlier run
  // kept and the others new (PASSEDOVER).
  enum SITEAFTER { UNTOUCHED, DOCUMENTED, PASSEDOVER };
  struct ENDING {
    SITEAFTER SITE;
    int STATUS;
    const char* LINE;  // on standard error for a failure of the site, else on standard output
  };
  // The steps of the search in turn, and how a failure of each with EIO and with EACCES ends: a
  // step that only tells which file a name holds can be done without; a folder below the top that
  // may not be opened or read is passed over; any other failure, a look at a path of the command
  // line included, ends the run as a failure of the site.
  static const struct {
    STEP WHAT;
    const char* OF;
    ENDING WITHEIO, WITHEACCES;
  } STEPS[] = {
      {STEP::PATHKIND, "src",
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"src\": Input/output error\n"},
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"src\": Permission denied\n"}},
      {STEP::OPEN, "src",
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"src\": Input/output error\n"},
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"src\": Permission denied\n"}},
      {STEP::LIST, "src",
       {UNTOUCHED, 3, "kavrin2a-site: cannot read \"src\": Input/output error\n"},
       {UNTOUCHED, 3, "kavrin2a-site: cannot read \"src\": Permission denied\n"}},
      {STEP::LOOK, "src/kept.pas", {DOCUMENTED, 0, ""}, {DOCUMENTED, 0, ""}},
      {STEP::DOWN, "src/sub",
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"src/sub\": Input/output error\n"},
       {PASSEDOVER, 1, "src/sub:0: warning: cannot open folder \"src/sub\": Permission denied\n"}},
      {STEP::LIST, "src/sub",
       {UNTOUCHED, 3, "kavrin2a-site: cannot read \"src/sub\": Input/output error\n"},
       {PASSEDOVER, 1, "src/sub:0: warning: cannot open folder \"src/sub\": Permission denied\n"}},
      {STEP::LOOK, "src/sub/added.pas", {DOCUMENTED, 0, ""}, {DOCUMENTED, 0, ""}},
      {STEP::UP, "src/sub",
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"src\": Input/output error\n"},
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"src\": Permission denied\n"}},
      {STEP::PATHKIND, "one.pas",
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"one.pas\": Input/output error\n"},
       {UNTOUCHED, 3, "kavrin2a-site: cannot open \"one.pas\": Permission denied\n"}},
  };
  MEASURES M;
  ASSERT_NO_FATAL_FAILURE(MEASURE(MAKEEARLIERTREE, TREEARGS, M));
  const SCRATCH& EARLIER = M.EARLIER;
  const FOLDER &OLD = M.OLD, &WANT = M.WANT, &NEW = M.NEW;
  const COUNTEDRUN& COMPLETE = M.COMPLETE;
  // The search comes first, step by step as the table has it.
  ASSERT_EQ(std::size(STEPS), COMPLETE.SEARCH.size());
  for (std::size_t I = 0; I < std::size(STEPS); ++I) {
    EXPECT_EQ(STEPS[I].WHAT, COMPLETE.SEARCH[I].first) << "step " << I + 1 << " of " << STEPS[I].OF;
    EXPECT_EQ(static_cast<int>(I) + 1, COMPLETE.SEARCH[I].second) << STEPS[I].OF;
  }

  for (const int FAULTWITH : {EIO, EACCES, 0})
    for (std::size_t I = 0; I < std::size(STEPS); ++I) {
      const int K = static_cast<int>(I) + 1;
      const std::string ROW = (FAULTWITH == 0 ? "killed at step " : "failure at step ") +
                              std::to_string(K) + " (of " + STEPS[I].OF + ")" +
                              (FAULTWITH == 0 ? "" : " with " + std::string(strerror(FAULTWITH)));
      const ENDING WANTED = FAULTWITH == EIO      ? STEPS[I].WITHEIO
                            : FAULTWITH == EACCES ? STEPS[I].WITHEACCES
                                                  : ENDING{UNTOUCHED, 128 + SIGKILL, ""};
      // A failure that ends the run in its search is no matter of processes: the test below
      // runs it in this process.
      if (FAULTWITH != 0 && WANTED.STATUS == 3) continue;
      SCRATCH S;
      fs::copy(EARLIER.AT, S.AT, fs::copy_options::recursive);
      const COUNTEDRUN R =
          RUNCOUNTED(S.AT, TREEARGS, FAULTWITH == 0 ? 0 : K, FAULTWITH == 0 ? K : 0, FAULTWITH);
      EXPECT_EQ(WANTED.STATUS, R.STATUS) << ROW << "\n" << R.OUT << R.ERR;
      if (WANTED.STATUS == 3) {
        EXPECT_EQ(WANTED.LINE, R.ERR) << ROW;
        EXPECT_EQ("", R.OUT) << ROW;
      } else if (FAULTWITH != 0) {
        EXPECT_NE(std::string::npos, R.OUT.find(WANTED.LINE)) << ROW << "\n" << R.OUT;
        EXPECT_EQ("", R.ERR) << ROW;
      }
      const FOLDER AFTER = FILESOF(S.AT / "site");
      switch (WANTED.SITE) {
        case UNTOUCHED:
          EXPECT_EQ(OLD, AFTER) << ROW;
          break;
        case DOCUMENTED:
          EXPECT_EQ(NEW, AFTER) << ROW;
          break;
        case PASSEDOVER:
          EXPECT_NE(std::string::npos, R.OUT.find(", 1 folder unreadable, ")) << ROW;
          EXPECT_EQ(BELOW(OLD, "sub/"), BELOW(AFTER, "sub/")) << ROW;
          EXPECT_EQ(BELOW(NEW, "kept/"), BELOW(AFTER, "kept/")) << ROW;
          EXPECT_EQ(BELOW(NEW, "one/"), BELOW(AFTER, "one/")) << ROW;
          break;
      }
      const RAN AGAIN = RUN(S.AT, TREEARGS);
      EXPECT_EQ(0, AGAIN.STATUS) << ROW << ", then a complete run: " << AGAIN.ERR;
      EXPECT_EQ(WANT, FILESOF(S.AT / "site")) << ROW << ", then a complete run";
    }
}

namespace {

// The machine, its console text taken into strings, for a site run in the test's own process.
struct CAPTUREDMACHINE : POSIXPLATFORM {
  std::string OUT, ERR;
  int WRITEOUT(std::string_view B) override {
    OUT += B;
    return 0;
  }
  int FLUSHOUT() override { return 0; }
  void WRITEERR(std::string_view B) override { ERR += B; }
  bool OUTISTERMINAL() override { return false; }
  bool ERRISTERMINAL() override { return false; }
};

// Runs the site with ARGS in this process, on SYSTEM, up to the end of the process that its entry
// would make (LEAVE): its exit status, its console text in M. The process's state that the site
// sets is set back afterwards.
int RUNINPROCESS(CAPTUREDMACHINE& M, MEMORYSITESYSTEM& SYSTEM,
                 const std::vector<std::string>& ARGS) {
  std::vector<char*> ARGV{const_cast<char*>("kavrin2a-site")};
  for (const std::string& A : ARGS) ARGV.push_back(const_cast<char*>(A.c_str()));
  ARGV.push_back(nullptr);
  M.ARGC = static_cast<int>(ARGV.size()) - 1;
  M.ARGV = ARGV.data();
  int STATUS;
  PLATFORM* const BEFORE = INSTALLEDPLATFORM();
  INSTALLPLATFORM(M);
  SETPROGRAMNAME("kavrin2a-site");
  STATUS = LEAVE(SITE(M, SYSTEM));
  // The slot must not be left with M, which goes with this call.
  static POSIXPLATFORM IDLE;
  INSTALLPLATFORM(BEFORE != nullptr ? *BEFORE : IDLE);
  SETFAILURESTATUS(0);
  std::set_new_handler(nullptr);
  SETPROGRAMNAME("kavrin2a");
  return STATUS;
}

// The earlier site of "kept", "gone" and "other", their sources and settings an hour old so that
// a rerun takes over what its records let it; then "kept" changes in part, "gone" is gone and
// "other" stays as it was.
void MAKERECORDEDSITE(const fs::path& AT) {
  WRITEFILE(AT / "kavrin.ini", SETTINGS);
  WRITEFILE(AT / "src" / "kept.pas", KEPTBEFORE);
  WRITEFILE(AT / "src" / "gone.pas", GONE);
  WRITEFILE(AT / "src" / "other.pas", ADDED);
  const auto HOURAGO = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* NAME : {"kavrin.ini", "src/kept.pas", "src/gone.pas", "src/other.pas"})
    fs::last_write_time(AT / NAME, HOURAGO);
  ASSERT_EQ(0, RUN(AT, ARGS).STATUS);
  fs::remove(AT / "src" / "gone.pas");
  WRITEFILE(AT / "src" / "kept.pas", KEPTAFTER);
  fs::last_write_time(AT / "src" / "kept.pas", HOURAGO);
}

}  // namespace

TEST(SITEFAULTS, AFaultOfTheSearchThatEndsTheRunComesBackToTheEntryWithTheSiteUntouched) {
  // The tree and the command line of the search table above; each step that fails with ERR ends
  // the run with status 3 and LINE on standard error, before anything of the site is touched.
  static const struct {
    const char* STEP;
    int COUNT;
    int ERR;
    const char* LINE;
  } CASES[] = {
      {"PATHKIND", 1, EIO, "kavrin2a-site: cannot open \"src\": Input/output error\n"},
      {"PATHKIND", 1, EACCES, "kavrin2a-site: cannot open \"src\": Permission denied\n"},
      {"WALKOPEN", 1, EIO, "kavrin2a-site: cannot open \"src\": Input/output error\n"},
      {"WALKOPEN", 1, EACCES, "kavrin2a-site: cannot open \"src\": Permission denied\n"},
      {"WALKLIST", 1, EIO, "kavrin2a-site: cannot read \"src\": Input/output error\n"},
      {"WALKLIST", 1, EACCES, "kavrin2a-site: cannot read \"src\": Permission denied\n"},
      {"WALKDOWN", 1, EIO, "kavrin2a-site: cannot open \"src/sub\": Input/output error\n"},
      {"WALKLIST", 2, EIO, "kavrin2a-site: cannot read \"src/sub\": Input/output error\n"},
      {"WALKUP", 1, EIO, "kavrin2a-site: cannot open \"src\": Input/output error\n"},
      {"WALKUP", 1, EACCES, "kavrin2a-site: cannot open \"src\": Permission denied\n"},
      {"PATHKIND", 2, EIO, "kavrin2a-site: cannot open \"one.pas\": Input/output error\n"},
      {"PATHKIND", 2, EACCES, "kavrin2a-site: cannot open \"one.pas\": Permission denied\n"},
  };
  for (const auto& C : CASES) {
    const std::string ROW = std::string(C.STEP) + " " + std::to_string(C.COUNT) + " with " +
                            std::string(strerror(C.ERR));
    MEMORYSITESYSTEM SYSTEM;
    SYSTEM.PUT("kavrin.ini", SETTINGS);
    SYSTEM.PUT("src/kept.pas", KEPTAFTER);
    SYSTEM.PUT("src/sub/added.pas", ADDED);
    SYSTEM.PUT("one.pas", GONE);
    SYSTEM.PUT("site/.kavrin2a-site", "kavrin2a-site: files of the site\nindex.htm\n");
    SYSTEM.PUT("site/index.htm", "<html></html>\n");
    const MEMORYTREE BEFORE = SYSTEM.T;
    SYSTEM.T.FAILOP = C.STEP;
    SYSTEM.T.FAILCOUNT = C.COUNT;
    SYSTEM.T.FAILERR = C.ERR;
    CAPTUREDMACHINE M;
    EXPECT_EQ(3, RUNINPROCESS(M, SYSTEM, TREEARGS)) << ROW;
    EXPECT_EQ(C.LINE, M.ERR) << ROW;
    EXPECT_EQ("", M.OUT) << ROW;
    EXPECT_EQ(BEFORE.FILES, SYSTEM.T.FILES) << ROW;
    EXPECT_EQ(BEFORE.FOLDERS, SYSTEM.T.FOLDERS) << ROW;
    // Nothing but the search was done: no folder of the site opened, no worker asked for.
    for (const std::string& OP : SYSTEM.T.DONE)
      EXPECT_TRUE(OP.starts_with("PATHKIND ") || OP.starts_with("WALK")) << ROW << ": " << OP;
  }
}

// The ends of a run that come before its search come back to the entry as well, with their
// status and their lines, and nothing of the tree is touched: a wrong command line, an include
// folder that is none, "--version".
TEST(SITEFAULTS, AnEndBeforeTheSearchComesBackToTheEntry) {
  const std::string USAGELINES(SYNOPSIS());
  const struct {
    std::vector<std::string> ARGS;
    int STATUS;
    std::string OUT, ERR;
  } CASES[] = {
      {{"-qq", "src"}, 2, "", "kavrin2a-site: unknown option \"-qq\"\n" + USAGELINES},
      {{"--include-path", "one.pas", "src"},
       2,
       "",
       "kavrin2a-site: \"--include-path\" wants a folder, not \"one.pas\"\n" + USAGELINES},
      {{"--version"}, 0, "kavrin2a-site " KAVRIN2A_VERSION "\n", ""},
  };
  for (const auto& C : CASES) {
    MEMORYSITESYSTEM SYSTEM;
    SYSTEM.PUT("src/kept.pas", KEPTAFTER);
    SYSTEM.PUT("one.pas", GONE);
    const MEMORYTREE BEFORE = SYSTEM.T;
    CAPTUREDMACHINE M;
    EXPECT_EQ(C.STATUS, RUNINPROCESS(M, SYSTEM, C.ARGS)) << C.ARGS[0];
    EXPECT_EQ(C.OUT, M.OUT) << C.ARGS[0];
    EXPECT_EQ(C.ERR, M.ERR) << C.ARGS[0];
    EXPECT_EQ(BEFORE.FILES, SYSTEM.T.FILES) << C.ARGS[0];
    EXPECT_EQ(BEFORE.FOLDERS, SYSTEM.T.FOLDERS) << C.ARGS[0];
  }
}

TEST(SITEFAULTS, AKillAtAnyFileOperationOfARerunLeavesWhatTheNextRunMakesAFreshRunsSite) {
  ASSERT_EQ(0, ::prctl(PR_SET_CHILD_SUBREAPER, 1));
  SCRATCH FRESH;
  ASSERT_NO_FATAL_FAILURE(MAKERECORDEDSITE(FRESH.AT));
  fs::remove_all(FRESH.AT / "site");
  const RAN WANTRUN = RUN(FRESH.AT, ARGS);
  ASSERT_EQ(0, WANTRUN.STATUS);
  const FOLDER WANT = FILESOF(FRESH.AT / "site");
  SCRATCH REFERENCE;
  ASSERT_NO_FATAL_FAILURE(MAKERECORDEDSITE(REFERENCE.AT));
  const COUNTEDRUN COMPLETE = RUNCOUNTED(REFERENCE.AT, ARGS, 0, 0);
  ASSERT_EQ(0, COMPLETE.STATUS) << COMPLETE.ERR;
  ASSERT_EQ(WANT, FILESOF(REFERENCE.AT / "site"));
  ASSERT_GT(COMPLETE.OPERATIONS, 20);
  // Each earlier site is made anew: a copy would be a site of other files and another folder.
  const int STEP = std::max(1, COMPLETE.OPERATIONS / 40);
  for (int K = 1; K <= COMPLETE.OPERATIONS; K += STEP) {
    const std::string ROW =
        "killed at operation " + std::to_string(K) + " of " + std::to_string(COMPLETE.OPERATIONS);
    SCRATCH S;
    ASSERT_NO_FATAL_FAILURE(MAKERECORDEDSITE(S.AT));
    ASSERT_EQ(128 + SIGKILL, RUNCOUNTED(S.AT, ARGS, 0, K).STATUS) << ROW;
    const RAN AGAIN = RUN(S.AT, ARGS);
    EXPECT_EQ(0, AGAIN.STATUS) << ROW << ": " << AGAIN.ERR;
    EXPECT_EQ(WANTRUN.OUT, AGAIN.OUT) << ROW;
    EXPECT_EQ(WANT, FILESOF(S.AT / "site")) << ROW;
  }
}
