// The site's calls on the machine: folders by descriptor, worker processes and their pipes.

#include "runtime/sitesystem.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "runtime/append.h"
#include "runtime/erase.h"
#include "runtime/folders.h"
#include "runtime/signals.h"
#include "runtime/slots.h"
#include "runtime/transfer.h"

namespace {

// The running workers are kept in the slot table for the signal handler, with the handlers it
// hands over to.
constexpr int MAXGUARDED = std::extent_v<decltype(PROCESSSLOTS::GUARDED)>;
static_assert(std::is_same_v<pid_t, int>, "a worker's process is kept as an int");

// Every worker is signalled before any is waited for, so they wind down side by side. The former
// handler runs after that, once the workers have been waited for. When there is none, or it
// returns, the process ends with the status a shell gives for a death by signal: SIGINT, 2, gives
// 130.
extern "C" void ENDWORKERS(int SIG) {
  const int COUNT = SLOTS.GUARDEDCOUNT;
  for (int I = 0; I < COUNT; ++I) ::kill(SLOTS.GUARDED[I], SIGTERM);
  for (int I = 0; I < COUNT; ++I) ::waitpid(SLOTS.GUARDED[I], nullptr, 0);
  if (SLOTS.FORMER != nullptr) CALLFORMER(*SLOTS.FORMER, SIG);
  ::_exit(128 + SIG);
}

// c_str() ends at the first NUL for the system, so a name of "a", NUL, "b" would reach the file
// "a"; callers turn such a name away before any system call.
bool HASNUL(const std::string& NAME) { return NAME.find('\0') != std::string::npos; }

// The call is repeated when a signal cuts it short. O_CLOEXEC shuts the descriptor on an exec but
// not on a fork, so a forked worker still has it.
int OPENAT(int AT, const std::string& NAME, int FLAGS) {
  int FD;
  do FD = ::openat(AT, NAME.c_str(), FLAGS | O_CLOEXEC);
  while (FD < 0 && errno == EINTR);
  return FD;
}

// The system's own number for the current folder is AT_FDCWD; CURRENT, passed on as it is, would
// be refused as a bad descriptor.
int AT(int FOLDER) { return FOLDER == SITESYSTEM::CURRENT ? AT_FDCWD : FOLDER; }

}  // namespace

// A pipe may hand over fewer bytes than asked for, so reading goes on from where the last piece
// ended. On false, BUF may already hold the first part. With N 0 nothing is read and the answer is
// true.
bool SITESYSTEM::READALL(int HANDLE, char* BUF, std::size_t N) {
  while (N > 0) {
    std::size_t GOT = 0;
    if (READSOME(HANDLE, BUF, N, GOT) != 0 || GOT == 0) return false;
    BUF += GOT;
    N -= GOT;
  }
  return true;
}

int POSIXSITESYSTEM::OPENFOLDER(const std::string& PATH, int& HANDLE) {
  if (HASNUL(PATH)) return EINVAL;
  const int FD = OPENAT(AT_FDCWD, PATH, O_RDONLY | O_DIRECTORY);
  if (FD < 0) return errno;
  HANDLE = FD;
  return 0;
}

int POSIXSITESYSTEM::MAKEFOLDER(const std::string& PATH) {
  if (HASNUL(PATH)) return EINVAL;
  return ::mkdir(PATH.c_str(), 0777) != 0 ? errno : 0;
}

// For "a//b" the parts are "a", "" and "b": the empty one is skipped, and "b" is made below "a".
// FROM ends one past the size, which stops the loop.
int SITESYSTEM::OPENMADEPATH(int FOLDER, const std::string& PATH) {
  int HERE = FOLDER;
  std::size_t FROM = 0;
  while (FROM <= PATH.size()) {
    std::size_t TO = PATH.find('/', FROM);
    if (TO == std::string::npos) TO = PATH.size();
    const std::string PART = PATH.substr(FROM, TO - FROM);
    FROM = TO + 1;
    if (PART.empty()) continue;
    int NEXT = -1;
    const int ERR = MAKEBELOW(HERE, PART, NEXT);
    // The folder just left is closed before ERR is looked at, so a failure leaks no descriptor.
    // FOLDER belongs to the caller and stays open.
    if (HERE != FOLDER) CLOSE(HERE);
    if (ERR != 0) return -ERR;
    HERE = NEXT;
  }
  return HERE;
}

// Making comes first and EEXIST is let through, so two processes making the same folder both
// succeed. Whatever stands there is then judged by the open, which refuses a plain file or a link.
int POSIXSITESYSTEM::MAKEBELOW(int FOLDER, const std::string& NAME, int& HANDLE) {
  if (HASNUL(NAME)) return EINVAL;
  if (::mkdirat(AT(FOLDER), NAME.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  const int FD = OPENAT(AT(FOLDER), NAME, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (FD < 0) return errno;
  HANDLE = FD;
  return 0;
}

int POSIXSITESYSTEM::ENTERFOLDER(int FOLDER) { return ::fchdir(FOLDER) != 0 ? errno : 0; }

int POSIXSITESYSTEM::LISTFOLDER(int FOLDER, std::vector<LISTED>& NAMES, std::size_t MOST) {
  return ::LISTFOLDER(FOLDER, NAMES, MOST);
}

int POSIXSITESYSTEM::READREGULAR(int FOLDER, const std::string& NAME, std::string& BYTES,
                                 bool& FOUND) {
  FOUND = false;
  if (HASNUL(NAME)) return 0;
  // Without O_NONBLOCK, opening a named pipe that has no writer would hang here.
  const int F = OPENAT(AT(FOLDER), NAME, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (F < 0) return 0;
  struct stat ST;
  // The kind is asked of the open descriptor, not of the name, so the file checked is the file
  // read even if the name is replaced in between.
  if (::fstat(F, &ST) != 0 || !S_ISREG(ST.st_mode)) {
    ::close(F);
    return 0;
  }
  FOUND = true;
  const int ERR = READREST(F, BYTES);
  ::close(F);
  return ERR;
}

int POSIXSITESYSTEM::OPENAPPEND(int FOLDER, const std::string& NAME, int& HANDLE) {
  return ::OPENAPPEND(FOLDER, NAME, HANDLE);
}

int POSIXSITESYSTEM::WRITEALL(int HANDLE, std::string_view BYTES) {
  return ::WRITEALL(HANDLE, BYTES);
}

int POSIXSITESYSTEM::ERASE(int FOLDER, std::span<const std::string> PARTS) {
  return ERASEBELOW(FOLDER, PARTS);
}

void POSIXSITESYSTEM::CLOSE(int HANDLE) { ::close(HANDLE); }

int POSIXSITESYSTEM::OPENSOURCE(int FOLDER, const std::string& PATH, int& HANDLE) {
  return OPENREGULAR(AT(FOLDER), PATH, HANDLE);
}

std::string POSIXSITESYSTEM::ERRORTEXT(int ERR) { return UNITFILES.ERRORTEXT(ERR); }

PLATFORM& POSIXSITESYSTEM::TAKEUNITFILES() {
  UNITFILES.TAKEPROCESS();
  return UNITFILES;
}

int POSIXSITESYSTEM::STARTWORKER(const std::function<int(int ORDERS, int RESULTS)>& WORK,
                                 const std::vector<WORKERPROCESS>& OTHERS, WORKERPROCESS& W) {
  int ORDERS[2], RESULTS[2];
  if (::pipe(ORDERS) != 0) return errno;
  if (::pipe(RESULTS) != 0) {
    const int ERR = errno;
    ::close(ORDERS[0]);
    ::close(ORDERS[1]);
    return ERR;
  }
  const pid_t PID = ::fork();
  // Kept at once, since the closes below may change errno before a failed fork is reported.
  const int FORKERR = errno;
  if (PID == 0) {
    // Only its own pipes stay open, so that each worker sees the end of its orders.
    for (const WORKERPROCESS& O : OTHERS) {
      if (O.ORDERS >= 0) ::close(O.ORDERS);
      if (O.RESULTS >= 0) ::close(O.RESULTS);
    }
    ::close(ORDERS[1]);
    ::close(RESULTS[0]);
    ::_exit(WORK(ORDERS[0], RESULTS[1]));
  }
  ::close(ORDERS[0]);
  ::close(RESULTS[1]);
  if (PID < 0) {
    ::close(ORDERS[1]);
    ::close(RESULTS[0]);
    return FORKERR;
  }
  W.PID = PID;
  W.ORDERS = ORDERS[1];
  W.RESULTS = RESULTS[0];
  return 0;
}

// The wait has no time limit. Any event counts as ready, not just POLLIN: when a worker has ended,
// its pipe may report only a hang-up, and the read that follows then finds the end. READY is left
// untouched on an error.
int POSIXSITESYSTEM::WAITREADABLE(const std::vector<int>& HANDLES, std::vector<bool>& READY) {
  std::vector<pollfd> WAITING;
  for (const int H : HANDLES) WAITING.push_back(pollfd{H, POLLIN, 0});
  if (::poll(WAITING.data(), WAITING.size(), -1) < 0) return errno;
  READY.assign(HANDLES.size(), false);
  for (std::size_t K = 0; K < WAITING.size(); ++K) READY[K] = WAITING[K].revents != 0;
  return 0;
}

int POSIXSITESYSTEM::READSOME(int HANDLE, char* BUF, std::size_t SIZE, std::size_t& GOT) {
  return ::READSOME(HANDLE, BUF, SIZE, GOT);
}

WORKEREND POSIXSITESYSTEM::WAITWORKER(int PID) {
  int STATUS = 0;
  pid_t GOT;
  do GOT = ::waitpid(PID, &STATUS, 0);
  while (GOT < 0 && errno == EINTR);
  if (GOT > 0 && WIFSIGNALED(STATUS)) return {WORKEREND::SIGNALLED, WTERMSIG(STATUS)};
  if (GOT > 0 && WIFEXITED(STATUS)) return {WORKEREND::EXITED, WEXITSTATUS(STATUS)};
  // Reached when waitpid fails for good, as for a process already waited for.
  return {WORKEREND::GONE, 0};
}

void POSIXSITESYSTEM::ENDWORKER(int PID) { ::kill(PID, SIGTERM); }

bool POSIXSITESYSTEM::ISINTERRUPTION(int SIG) { return ::ISINTERRUPTION(SIG); }

void POSIXSITESYSTEM::HOLDSIGNALS(bool HOLD) { HOLDINTERRUPTIONS(HOLD); }

POSIXSITESYSTEM::POSIXSITESYSTEM() : FORMER(std::make_unique<FORMERHANDLERS>()) {}

POSIXSITESYSTEM::~POSIXSITESYSTEM() {
  // The table must not keep pointing at handlers about to be freed; a pointer set by another
  // instance is left alone.
  if (SLOTS.FORMER == FORMER.get()) SLOTS.FORMER = nullptr;
}

void POSIXSITESYSTEM::GUARDWORKERS(std::span<const int> PIDS) {
  if (PIDS.empty()) {
    // Cleared before the handlers go back: an interruption in between still reaches ENDWORKERS,
    // which must not signal process numbers that may by now belong to others.
    SLOTS.GUARDEDCOUNT = 0;
    RESTOREINTERRUPTIONS(*FORMER);
    return;
  }
  const auto COUNT = static_cast<int>(std::min<std::size_t>(PIDS.size(), MAXGUARDED));
  for (int I = 0; I < COUNT; ++I) SLOTS.GUARDED[I] = PIDS[static_cast<std::size_t>(I)];
  // Set after the slots are filled, so the handler finds a process number in each slot it counts.
  // Of 1500 workers, the first 1024 are guarded.
  SLOTS.GUARDEDCOUNT = COUNT;
  SLOTS.FORMER = FORMER.get();  // before the handler can be taken
  CATCHINTERRUPTIONS(ENDWORKERS, FORMER.get());
}

int POSIXSITESYSTEM::CORES() {
  // sysconf answers -1 when it cannot tell, which becomes 1.
  return std::max(1, static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
}

namespace {

// The machine's walk through a tree of folders.
struct POSIXWALK : SITEWALK {
  FOLDERWALK W;
  int OPEN(const std::string& PATH) override { return W.OPEN(PATH); }
  int LIST(std::vector<LISTED>& NAMES) override { return W.LIST(NAMES); }
  int LOOK(const std::string& NAME, bool FOLLOW, NAMEKIND& KIND, FILEID* ID) override {
    return W.LOOK(NAME, FOLLOW, KIND, ID);
  }
  int DOWN(const std::string& NAME) override { return W.DOWN(NAME); }
  int UP() override { return W.UP(); }
};

}  // namespace

std::unique_ptr<SITEWALK> POSIXSITESYSTEM::STARTWALK() { return std::make_unique<POSIXWALK>(); }

int POSIXSITESYSTEM::PATHKIND(const std::string& PATH, NAMEKIND& KIND, FILEID* ID) {
  return ::PATHKIND(PATH, KIND, ID);
}

int POSIXSITESYSTEM::RESOLVEPATH(const std::string& PATH, std::string& RESOLVED) {
  if (HASNUL(PATH)) return EINVAL;
  char* R = ::realpath(PATH.c_str(), nullptr);
  if (R == nullptr) return errno;
  RESOLVED = R;
  // realpath allocated this text itself because it was given no buffer, so it is freed once
  // copied.
  std::free(R);
  return 0;
}

namespace {

FILESTAMP STAMPOF(const struct stat& ST) {
  FILESTAMP S;
  S.SIZE = static_cast<std::uint64_t>(ST.st_size);
  // Seconds are widened to 64 bits before multiplying, so the product does not overflow a narrower
  // time type. 2 s and 5 ns become 2000000005.
  S.MTIME = std::int64_t{ST.st_mtim.tv_sec} * 1000000000 + ST.st_mtim.tv_nsec;
  S.CTIME = std::int64_t{ST.st_ctim.tv_sec} * 1000000000 + ST.st_ctim.tv_nsec;
  S.DEV = ST.st_dev;
  S.INO = ST.st_ino;
  S.REGULAR = S_ISREG(ST.st_mode);
  return S;
}

}  // namespace

int POSIXSITESYSTEM::STAMP(int FOLDER, const std::string& PATH, bool FOLLOW, FILESTAMP& S) {
  if (HASNUL(PATH)) return EINVAL;
  struct stat ST;
  if (::fstatat(FOLDER == CURRENT ? AT_FDCWD : FOLDER, PATH.c_str(), &ST,
                FOLLOW ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
    return errno;
  S = STAMPOF(ST);
  return 0;
}

int POSIXSITESYSTEM::PROGRAMSTAMP(FILESTAMP& S) {
  // This name is a link to the program's file, so it has to be followed; otherwise the stamp would
  // be the link's own.
  return STAMP(CURRENT, "/proc/self/exe", true, S);
}

std::int64_t POSIXSITESYSTEM::NOW() {
  struct timespec T {};
  ::clock_gettime(CLOCK_REALTIME, &T);
  return std::int64_t{T.tv_sec} * 1000000000 + T.tv_nsec;
}
