// Worker processes: the site sends each the place of a unit through a pipe and reads back the
// unit's result through another, one unit at a time. Before a unit's run creates files it sends
// their names through the second pipe and waits for the site's word through the first that they
// are listed.

#include "site/workers.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "runtime/console.h"
#include "runtime/platform.h"
#include "runtime/process.h"
#include "site/unitrun.h"

namespace {

constexpr int CAUGHT[] = {SIGINT, SIGTERM, SIGHUP};

// The running workers, for the signal handler, and the handler it hands over to.
constexpr int MAXWORKERS = 1024;
pid_t RUNNING[MAXWORKERS];
volatile std::sig_atomic_t RUNNINGCOUNT = 0;
struct sigaction FORMER[3];

extern "C" void ENDWORKERS(int SIG) {
  for (int I = 0; I < RUNNINGCOUNT; ++I) ::kill(RUNNING[I], SIGTERM);
  for (int I = 0; I < RUNNINGCOUNT; ++I) ::waitpid(RUNNING[I], nullptr, 0);
  for (int K = 0; K < 3; ++K)
    if (CAUGHT[K] == SIG && FORMER[K].sa_handler != SIG_DFL && FORMER[K].sa_handler != SIG_IGN)
      FORMER[K].sa_handler(SIG);
  ::_exit(128 + SIG);
}

void HOLD(bool ON) {
  sigset_t SET;
  sigemptyset(&SET);
  for (const int SIG : CAUGHT) sigaddset(&SET, SIG);
  ::sigprocmask(ON ? SIG_BLOCK : SIG_UNBLOCK, &SET, nullptr);
}

// Reads (or, WRITING, writes) all N bytes, going on after interruptions; false at the end or on a
// failure.
bool TRANSFER(int FD, char* P, std::size_t N, bool WRITING) {
  while (N > 0) {
    const ssize_t DONE = WRITING ? ::write(FD, P, N) : ::read(FD, P, N);
    if (DONE < 0 && errno == EINTR) continue;
    if (DONE <= 0) return false;
    P += DONE;
    N -= static_cast<std::size_t>(DONE);
  }
  return true;
}

bool READALL(int FD, void* BUF, std::size_t N) {
  return TRANSFER(FD, static_cast<char*>(BUF), N, false);
}

bool WRITEALL(int FD, const void* BUF, std::size_t N) {
  return TRANSFER(FD, static_cast<char*>(const_cast<void*>(BUF)), N, true);
}

// The status of a site that cannot go on.
constexpr int SITEFAILED = 3;

struct WORKER {
  pid_t PID;
  int ORDERS;         // the site writes the place of the next unit here
  int RESULTS;        // and reads each result from here
  std::int64_t BUSY;  // the place of the unit it documents, or -1
};

// What a worker sends: a head of the message's kind and its length, then its bytes.
enum : std::uint32_t { RESULTMESSAGE, NAMESMESSAGE };
struct MESSAGEHEAD {
  std::uint32_t KIND;
  std::uint32_t SIZE;
};
// The site's word to a worker that the names it sent are listed; any other word is a unit's place.
constexpr std::uint32_t LISTEDWORD = 0xFFFFFFFF;

// Sends a message of KIND with BYTES, in one write where the pipe takes it.
bool SEND(int FD, std::uint32_t KIND, const std::string& BYTES) {
  const MESSAGEHEAD HEAD{KIND, static_cast<std::uint32_t>(BYTES.size())};
  std::string ALL(reinterpret_cast<const char*>(&HEAD), sizeof HEAD);
  ALL += BYTES;
  return WRITEALL(FD, ALL.data(), ALL.size());
}

// Reads the next message of a worker: false at the end or on a failure. A worker sends nothing
// more until the site has answered, so one read takes a whole message that fits in it.
bool RECEIVE(int FD, MESSAGEHEAD& HEAD, std::string& BYTES) {
  char BUF[16384];
  ssize_t GOT;
  do GOT = ::read(FD, BUF, sizeof BUF);
  while (GOT < 0 && errno == EINTR);
  if (GOT <= 0) return false;
  auto HAVE = static_cast<std::size_t>(GOT);
  if (HAVE < sizeof HEAD && !READALL(FD, BUF + HAVE, sizeof HEAD - HAVE)) return false;
  HAVE = std::max(HAVE, sizeof HEAD);
  std::memcpy(&HEAD, BUF, sizeof HEAD);
  const std::size_t TAKEN = std::min<std::size_t>(HAVE - sizeof HEAD, HEAD.SIZE);
  BYTES.assign(BUF + sizeof HEAD, TAKEN);
  BYTES.resize(HEAD.SIZE);
  return HAVE - sizeof HEAD <= HEAD.SIZE &&
         READALL(FD, BYTES.data() + TAKEN, HEAD.SIZE - TAKEN);
}

// The life of a worker: units in turn until the site closes its orders. A site that does not
// answer that the names are listed lets no unit's run go on.
[[noreturn]] void WORK(const std::vector<UNIT>& UNITS, int ORDERS, int RESULTS, int SITEFD,
                       const std::string& DIR, std::string_view SETTINGS) {
  STARTUNITRUNS();
  HOLD(false);
  const TELLSITE TELL = [&](const std::vector<std::string>& NAMES) {
    std::uint32_t WORD = 0;
    if (!SEND(RESULTS, NAMESMESSAGE, ENCODENAMES(NAMES))) return errno != 0 ? errno : EPIPE;
    return READALL(ORDERS, &WORD, sizeof WORD) && WORD == LISTEDWORD ? 0 : EPIPE;
  };
  std::uint32_t I;
  while (READALL(ORDERS, &I, sizeof I) && I < UNITS.size())
    if (!SEND(RESULTS, RESULTMESSAGE, ENCODE(RUNUNIT(UNITS[I], SITEFD, DIR, SETTINGS, TELL))))
      ::_exit(1);
  ::_exit(0);
}

// Starts a worker, its pipes kept in W: 0 or the error number of the call that failed.
int START(WORKER& W, const std::vector<WORKER>& OTHERS, const std::vector<UNIT>& UNITS, int SITEFD,
          const std::string& DIR, std::string_view SETTINGS) {
  int ORDERS[2], RESULTS[2];
  if (::pipe(ORDERS) != 0) return errno;
  if (::pipe(RESULTS) != 0) {
    const int ERR = errno;
    ::close(ORDERS[0]);
    ::close(ORDERS[1]);
    return ERR;
  }
  W.PID = ::fork();
  const int FORKERR = errno;
  if (W.PID == 0) {
    // Only its own pipes stay open, so that each worker sees the end of its orders.
    for (const WORKER& O : OTHERS) {
      ::close(O.ORDERS);
      ::close(O.RESULTS);
    }
    ::close(ORDERS[1]);
    ::close(RESULTS[0]);
    WORK(UNITS, ORDERS[0], RESULTS[1], SITEFD, DIR, SETTINGS);
  }
  ::close(ORDERS[0]);
  ::close(RESULTS[1]);
  W.ORDERS = ORDERS[1];
  W.RESULTS = RESULTS[0];
  W.BUSY = -1;
  if (W.PID < 0) {
    ::close(W.ORDERS);
    ::close(W.RESULTS);
    return FORKERR;
  }
  return 0;
}

// Gives W the next unit that is not refused, or closes its orders when there is none; false when
// the worker can no longer be given one (it is gone).
bool GIVE(WORKER& W, const std::vector<UNIT>& UNITS, std::size_t& NEXT) {
  const std::size_t COUNT = UNITS.size();
  while (NEXT < COUNT && !UNITS[NEXT].REFUSED.empty()) ++NEXT;
  if (NEXT < COUNT) {
    const auto I = static_cast<std::uint32_t>(NEXT);
    if (WRITEALL(W.ORDERS, &I, sizeof I)) {
      W.BUSY = static_cast<std::int64_t>(NEXT++);
      return true;
    }
  }
  ::close(W.ORDERS);
  W.ORDERS = -1;
  W.BUSY = -1;
  return NEXT >= COUNT;
}

// Whether a failure of a unit's run comes from what the machine lacks (descriptors, processes,
// memory) rather than from the unit: the site's failure, not the unit's.
bool SHORTAGE(int ERR) { return ERR == EMFILE || ERR == ENFILE || ERR == EAGAIN || ERR == ENOMEM; }

// How the run of the site goes on after a worker ended before its unit was done: the status of the
// site's end, 128 + n for a worker ended by an interruption, else a failure of the site.
int LOST(WORKER& W, const UNIT& U, std::string& FAILURE) {
  int STATUS = 0;
  pid_t GOT;
  do GOT = ::waitpid(W.PID, &STATUS, 0);
  while (GOT < 0 && errno == EINTR);
  W.PID = -1;
  const std::string WHAT = "document \"" + SHOWNNAME(U.PATH) + "\": its worker ";
  // A worker's own handler of an interruption ends it with 128 + the signal's number.
  const auto INTERRUPTION = [](int SIG) {
    return SIG == SIGINT || SIG == SIGTERM || SIG == SIGHUP;
  };
  if (GOT > 0 && WIFSIGNALED(STATUS)) {
    const int SIG = WTERMSIG(STATUS);
    if (INTERRUPTION(SIG)) return 128 + SIG;
    FAILURE = WHAT + "was ended by signal " + std::to_string(SIG);
  } else if (GOT > 0 && WIFEXITED(STATUS) && WEXITSTATUS(STATUS) > 128 &&
             INTERRUPTION(WEXITSTATUS(STATUS) - 128)) {
    return WEXITSTATUS(STATUS);
  } else if (GOT > 0 && WIFEXITED(STATUS)) {
    FAILURE = WHAT + "ended with status " + std::to_string(WEXITSTATUS(STATUS));
  } else {
    FAILURE = WHAT + "is gone";
  }
  return SITEFAILED;
}

UNITRESULT FAILEDWITH(const std::string& FAILURE) {
  UNITRESULT R;
  R.FAILURE = FAILURE;
  return R;
}

}  // namespace

int RUNWORKERS(const std::vector<UNIT>& UNITS, int JOBS, int SITEFD, const std::string& DIR,
               std::string_view SETTINGS, std::vector<UNITRESULT>& RESULTS,
               const std::function<void(std::size_t)>& ARRIVED,
               const std::function<int(const std::vector<std::string>& PATHS)>& LIST,
               std::string& FAILURE) {
  std::size_t TODO = 0;
  for (const UNIT& U : UNITS) TODO += U.REFUSED.empty();
  const std::size_t COUNT =
      std::min<std::size_t>({TODO, static_cast<std::size_t>(JOBS), MAXWORKERS});
  FLUSHCONSOLE();  // a worker must not inherit console text still to be written
  HOLD(true);
  std::vector<WORKER> WORKERS;
  int STARTERR = 0;
  for (std::size_t K = 0; K < COUNT && STARTERR == 0; ++K) {
    WORKER W{};
    STARTERR = START(W, WORKERS, UNITS, SITEFD, DIR, SETTINGS);
    if (STARTERR != 0) break;
    WORKERS.push_back(W);
    RUNNING[RUNNINGCOUNT] = W.PID;
    RUNNINGCOUNT = RUNNINGCOUNT + 1;
  }
  struct sigaction SA;
  std::memset(&SA, 0, sizeof SA);
  SA.sa_handler = ENDWORKERS;
  sigemptyset(&SA.sa_mask);
  for (const int SIG : CAUGHT) sigaddset(&SA.sa_mask, SIG);
  for (int K = 0; K < 3; ++K) ::sigaction(CAUGHT[K], &SA, &FORMER[K]);
  HOLD(false);
  // The results take room only in this process, not in the workers.
  RESULTS.assign(UNITS.size(), UNITRESULT{});

  int STATUS = 0;
  // A worker that cannot be started leaves the units to those that did start; with none, the site
  // cannot go on.
  if (TODO > 0 && WORKERS.empty()) {
    FAILURE = "start a worker: " + THEPLATFORM().ERRORTEXT(STARTERR);
    STATUS = SITEFAILED;
  }
  std::size_t DONE = 0;
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (!UNITS[I].REFUSED.empty()) {
      RESULTS[I] = FAILEDWITH(UNITS[I].REFUSED);
      ++DONE;
      ARRIVED(I);
    }
  // Lists PATHS, files that units' runs may create, before any of them is created; a list that
  // cannot be written is a failure of the site.
  const auto LISTED = [&](const std::vector<std::string>& PATHS) {
    const int ERR = PATHS.empty() ? 0 : LIST(PATHS);
    if (ERR != 0) {
      FAILURE = "write \"" + SHOWNNAME(DIR + "/" + std::string(MANIFESTNAME)) +
                "\": " + THEPLATFORM().ERRORTEXT(ERR);
      STATUS = SITEFAILED;
    }
    return ERR == 0;
  };
  std::size_t NEXT = 0;
  // Gives each worker of TOGIVE its next unit, once the paths of PENDING and the files that those
  // units' runs create first are listed; the workers of TOANSWER then hear that their names are.
  // One write of the list serves them all.
  const auto LISTANDGIVE = [&](std::vector<std::string>& PENDING, const std::vector<int>& TOANSWER,
                               const std::vector<WORKER*>& TOGIVE) {
    std::size_t J = NEXT;  // the units that GIVE takes, in turn
    for (const WORKER* W : TOGIVE) {
      while (J < UNITS.size() && !UNITS[J].REFUSED.empty()) ++J;
      if (J == UNITS.size()) break;
      for (const std::string& NAME : FIRSTFILES(static_cast<unsigned>(W->PID)))
        PENDING.push_back(UNITS[J].REL + "/" + NAME);
      ++J;
    }
    if (!LISTED(PENDING)) return;
    for (const int ORDERS : TOANSWER)  // a worker gone meanwhile is seen next
      WRITEALL(ORDERS, &LISTEDWORD, sizeof LISTEDWORD);
    for (WORKER* W : TOGIVE)
      if (STATUS == 0 && !GIVE(*W, UNITS, NEXT)) STATUS = LOST(*W, UNITS[NEXT], FAILURE);
  };
  {
    std::vector<std::string> PENDING;
    std::vector<WORKER*> ALL;
    for (WORKER& W : WORKERS) ALL.push_back(&W);
    if (STATUS == 0) LISTANDGIVE(PENDING, {}, ALL);
  }
  while (STATUS == 0 && DONE < UNITS.size()) {
    std::vector<pollfd> WAITING;
    std::vector<WORKER*> OF;
    for (WORKER& W : WORKERS)
      if (W.BUSY >= 0) {
        WAITING.push_back(pollfd{W.RESULTS, POLLIN, 0});
        OF.push_back(&W);
      }
    if (WAITING.empty()) break;  // every unit is done or the site cannot go on
    if (::poll(WAITING.data(), WAITING.size(), -1) < 0) {
      if (errno == EINTR) continue;
      FAILURE = "wait for the workers: " + THEPLATFORM().ERRORTEXT(errno);
      STATUS = SITEFAILED;
      break;
    }
    // The names that workers sent are listed together, and only then do they hear that they are.
    std::vector<std::string> PENDING;
    std::vector<int> TOANSWER;
    std::vector<WORKER*> TOGIVE;
    for (std::size_t K = 0; K < WAITING.size() && STATUS == 0; ++K) {
      if (WAITING[K].revents == 0) continue;
      WORKER& W = *OF[K];
      const auto I = static_cast<std::size_t>(W.BUSY);
      MESSAGEHEAD HEAD{};
      std::string BYTES;
      std::vector<std::string> NAMES;
      bool GOT = RECEIVE(W.RESULTS, HEAD, BYTES);
      if (GOT && HEAD.KIND == NAMESMESSAGE && DECODENAMES(BYTES, NAMES)) {
        for (const std::string& NAME : NAMES) PENDING.push_back(UNITS[I].REL + "/" + NAME);
        TOANSWER.push_back(W.ORDERS);
        continue;
      }
      GOT = GOT && HEAD.KIND == RESULTMESSAGE && DECODE(BYTES, RESULTS[I]);
      if (!GOT) {
        STATUS = LOST(W, UNITS[I], FAILURE);
        break;
      }
      // A unit that failed for want of descriptors, processes or memory did not fail by itself.
      if (RESULTS[I].AT == OUTCOME::FAILED && SHORTAGE(RESULTS[I].ERR)) {
        constexpr std::string_view CANNOT = "cannot ";
        const std::string& WHY = RESULTS[I].FAILURE;
        FAILURE = WHY.compare(0, CANNOT.size(), CANNOT) == 0 ? WHY.substr(CANNOT.size()) : WHY;
        STATUS = SITEFAILED;
        break;
      }
      ++DONE;
      ARRIVED(I);
      TOGIVE.push_back(&W);
    }
    if (STATUS == 0) LISTANDGIVE(PENDING, TOANSWER, TOGIVE);
  }
  HOLD(true);
  // A site that cannot go on ends the workers still at work; each removes its temporary files.
  if (STATUS != 0)
    for (const WORKER& W : WORKERS)
      if (W.PID > 0) ::kill(W.PID, SIGTERM);
  for (WORKER& W : WORKERS) {
    if (W.ORDERS >= 0) ::close(W.ORDERS);
    ::close(W.RESULTS);
  }
  for (const WORKER& W : WORKERS)
    if (W.PID > 0) ::waitpid(W.PID, nullptr, 0);
  RUNNINGCOUNT = 0;
  for (int K = 0; K < 3; ++K) ::sigaction(CAUGHT[K], &FORMER[K], nullptr);
  HOLD(false);
  return STATUS;
}
