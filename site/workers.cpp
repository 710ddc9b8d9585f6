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

struct WORKER {
  pid_t PID;
  int ORDERS;         // the site writes the place of the next unit here
  int RESULTS;        // and reads each result from here
  std::int64_t BUSY;  // the place of the unit it documents, or -1
  std::vector<std::string> LISTED;  // the names listed for that unit so far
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

// Ends every worker that runs, as an interruption does, for a run that cannot go on.
void ENDRUNNING() {
  HOLD(true);
  for (int I = 0; I < RUNNINGCOUNT; ++I) ::kill(RUNNING[I], SIGTERM);
  for (int I = 0; I < RUNNINGCOUNT; ++I) ::waitpid(RUNNING[I], nullptr, 0);
  RUNNINGCOUNT = 0;
  for (int K = 0; K < 3; ++K) ::sigaction(CAUGHT[K], &FORMER[K], nullptr);
  HOLD(false);
}

// Starts a worker; its pipes are kept in W.
bool START(WORKER& W, const std::vector<WORKER>& OTHERS, const std::vector<UNIT>& UNITS, int SITEFD,
           const std::string& DIR, std::string_view SETTINGS) {
  int ORDERS[2], RESULTS[2];
  if (::pipe(ORDERS) != 0) return false;
  if (::pipe(RESULTS) != 0) {
    ::close(ORDERS[0]);
    ::close(ORDERS[1]);
    return false;
  }
  W.PID = ::fork();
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
    return false;
  }
  return true;
}

// Lists PATHS, files that units' runs may create, before any of them is created, and empties it;
// a list that cannot be written ends every worker and the run.
using LISTER = std::function<void(std::vector<std::string>& PATHS)>;

// How many units' first files are listed in one go, ahead of the units given to workers.
constexpr std::size_t LISTAHEAD = 64;

// Gives W the next unit that is not refused, or closes its orders when there is none. The files
// that the runs of the units up to LISTEDUPTO create first are listed; those of the next units
// are listed before the worker learns of the unit.
void GIVE(WORKER& W, const std::vector<UNIT>& UNITS, std::size_t& NEXT, std::size_t& LISTEDUPTO,
          const LISTER& LISTED) {
  static const std::vector<std::string> FIRST = FIRSTFILES();
  const std::size_t COUNT = UNITS.size();
  while (NEXT < COUNT && !UNITS[NEXT].REFUSED.empty()) ++NEXT;
  if (NEXT < COUNT) {
    if (NEXT >= LISTEDUPTO) {
      std::vector<std::string> PATHS;
      LISTEDUPTO = std::min(COUNT, NEXT + LISTAHEAD);
      for (std::size_t J = NEXT; J < LISTEDUPTO; ++J)
        if (UNITS[J].REFUSED.empty())
          for (const std::string& NAME : FIRST) PATHS.push_back(UNITS[J].REL + "/" + NAME);
      LISTED(PATHS);
    }
    W.LISTED = FIRST;
    const auto I = static_cast<std::uint32_t>(NEXT);
    if (WRITEALL(W.ORDERS, &I, sizeof I)) {
      W.BUSY = static_cast<std::int64_t>(NEXT++);
      return;
    }
  }
  ::close(W.ORDERS);
  W.ORDERS = -1;
  W.BUSY = -1;
}

UNITRESULT FAILEDWITH(const std::string& FAILURE) {
  UNITRESULT R;
  R.FAILURE = FAILURE;
  return R;
}

UNITRESULT WORKERLOST() { return FAILEDWITH("the worker documenting it ended before it was done"); }

}  // namespace

void RUNWORKERS(const std::vector<UNIT>& UNITS, int JOBS, int SITEFD, const std::string& DIR,
                std::string_view SETTINGS, std::vector<UNITRESULT>& RESULTS,
                const std::function<void(std::size_t)>& ARRIVED,
                const std::function<int(const std::vector<std::string>& PATHS)>& LIST) {
  std::size_t TODO = 0;
  for (const UNIT& U : UNITS) TODO += U.REFUSED.empty();
  const std::size_t COUNT =
      std::min<std::size_t>({TODO, static_cast<std::size_t>(JOBS), MAXWORKERS});
  FLUSHCONSOLE();  // a worker must not inherit console text still to be written
  HOLD(true);
  std::vector<WORKER> WORKERS;
  for (std::size_t K = 0; K < COUNT; ++K) {
    WORKER W{};
    if (!START(W, WORKERS, UNITS, SITEFD, DIR, SETTINGS)) break;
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

  std::size_t DONE = 0;
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (!UNITS[I].REFUSED.empty()) {
      RESULTS[I] = FAILEDWITH(UNITS[I].REFUSED);
      ++DONE;
      ARRIVED(I);
    }
  const LISTER LISTED = [&](std::vector<std::string>& PATHS) {
    if (PATHS.empty()) return;
    if (int ERR = LIST(PATHS)) {
      ENDRUNNING();
      IOFAILURE("write", DIR + "/" + std::string(MANIFESTNAME), ERR);
    }
    PATHS.clear();
  };
  std::size_t NEXT = 0, LISTEDUPTO = 0;
  for (WORKER& W : WORKERS) GIVE(W, UNITS, NEXT, LISTEDUPTO, LISTED);
  while (DONE < UNITS.size()) {
    std::vector<pollfd> WAITING;
    std::vector<WORKER*> OF;
    for (WORKER& W : WORKERS)
      if (W.BUSY >= 0) {
        WAITING.push_back(pollfd{W.RESULTS, POLLIN, 0});
        OF.push_back(&W);
      }
    if (WAITING.empty()) {
      // No worker is left to take the rest: they fail.
      for (; NEXT < UNITS.size(); ++NEXT)
        if (UNITS[NEXT].REFUSED.empty()) {
          RESULTS[NEXT] = WORKERLOST();
          ARRIVED(NEXT);
        }
      break;
    }
    if (::poll(WAITING.data(), WAITING.size(), -1) < 0) continue;
    // The names that workers sent are listed together, and only then do they hear that they are.
    std::vector<std::string> PENDING;
    std::vector<int> WAITINGWORD;
    for (std::size_t K = 0; K < WAITING.size(); ++K) {
      if (WAITING[K].revents == 0) continue;
      WORKER& W = *OF[K];
      const auto I = static_cast<std::size_t>(W.BUSY);
      MESSAGEHEAD HEAD{};
      std::string BYTES;
      bool GOT = RECEIVE(W.RESULTS, HEAD, BYTES);
      std::vector<std::string> NAMES;
      if (GOT && HEAD.KIND == NAMESMESSAGE && DECODENAMES(BYTES, NAMES)) {
        for (const std::string& NAME : NAMES) PENDING.push_back(UNITS[I].REL + "/" + NAME);
        W.LISTED.insert(W.LISTED.end(), NAMES.begin(), NAMES.end());
        WAITINGWORD.push_back(W.ORDERS);
        continue;
      }
      GOT = GOT && HEAD.KIND == RESULTMESSAGE && DECODE(BYTES, RESULTS[I]);
      ++DONE;
      if (!GOT) {
        RESULTS[I] = WORKERLOST();
        // What it may have left in the unit's folder stays listed.
        RESULTS[I].FILES = std::move(W.LISTED);
        if (W.ORDERS >= 0) ::close(W.ORDERS);
        W.ORDERS = -1;
        W.BUSY = -1;
      } else {
        GIVE(W, UNITS, NEXT, LISTEDUPTO, LISTED);
      }
      ARRIVED(I);
    }
    LISTED(PENDING);
    for (const int ORDERS : WAITINGWORD)  // a worker gone meanwhile is seen next
      WRITEALL(ORDERS, &LISTEDWORD, sizeof LISTEDWORD);
  }
  for (WORKER& W : WORKERS) {
    if (W.ORDERS >= 0) ::close(W.ORDERS);
    ::close(W.RESULTS);
  }
  HOLD(true);
  for (const WORKER& W : WORKERS) ::waitpid(W.PID, nullptr, 0);
  RUNNINGCOUNT = 0;
  for (int K = 0; K < 3; ++K) ::sigaction(CAUGHT[K], &FORMER[K], nullptr);
  HOLD(false);
}
