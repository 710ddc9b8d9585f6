// Worker processes: the site sends each the place of a unit through a pipe and reads back the
// unit's result through another, one unit at a time. Before a unit's run creates files it sends
// their names through the second pipe and waits for the site's word through the first that they
// are listed.

#include "site/run/workers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "runtime/console.h"
#include "runtime/platform.h"
#include "runtime/process.h"
#include "runtime/sitesystem.h"
#include "site/run/records.h"
#include "site/run/unitrun.h"

namespace {

// The most workers a site runs.
constexpr int MAXWORKERS = 1024;

struct WORKER {
  WORKERPROCESS P;    // the site writes the place of the next unit to its orders and reads results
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

// Sends a message of KIND with BYTES, in one write where the pipe takes it: 0 or the error number.
int SEND(SITESYSTEM& SYS, int FD, std::uint32_t KIND, const std::string& BYTES) {
  const MESSAGEHEAD HEAD{KIND, static_cast<std::uint32_t>(BYTES.size())};
  std::string ALL(reinterpret_cast<const char*>(&HEAD), sizeof HEAD);
  ALL += BYTES;
  return SYS.WRITEALL(FD, ALL);
}

// Sends the word W.
bool SENDWORD(SITESYSTEM& SYS, int FD, std::uint32_t W) {
  return SYS.WRITEALL(FD, std::string_view(reinterpret_cast<const char*>(&W), sizeof W)) == 0;
}

bool READWORD(SITESYSTEM& SYS, int FD, std::uint32_t& W) {
  return SYS.READALL(FD, reinterpret_cast<char*>(&W), sizeof W);
}

// Reads the next message of a worker: false at the end or on a failure. A worker sends nothing
// more until the site has answered, so one read takes a whole message that fits in it.
bool RECEIVE(SITESYSTEM& SYS, int FD, MESSAGEHEAD& HEAD, std::string& BYTES) {
  char BUF[16384];
  std::size_t HAVE = 0;
  if (SYS.READSOME(FD, BUF, sizeof BUF, HAVE) != 0 || HAVE == 0) return false;
  if (HAVE < sizeof HEAD && !SYS.READALL(FD, BUF + HAVE, sizeof HEAD - HAVE)) return false;
  HAVE = std::max(HAVE, sizeof HEAD);
  std::memcpy(&HEAD, BUF, sizeof HEAD);
  const std::size_t TAKEN = std::min<std::size_t>(HAVE - sizeof HEAD, HEAD.SIZE);
  BYTES.assign(BUF + sizeof HEAD, TAKEN);
  BYTES.resize(HEAD.SIZE);
  return HAVE - sizeof HEAD <= HEAD.SIZE &&
         SYS.READALL(FD, BYTES.data() + TAKEN, HEAD.SIZE - TAKEN);
}

// The life of a worker: units in turn until the site closes its orders; the status it ends with.
// A site that does not answer that the names are listed lets no unit's run go on.
int WORK(SITESYSTEM& SYS, const std::vector<UNIT>& UNITS, int ORDERS, int RESULTS, int SITEFD,
         const std::string& DIR, std::string_view SETTINGS, const INCLUDEROOTS* ROOTS) {
  UNITRUNS RUNS(SYS, ROOTS);
  SYS.HOLDSIGNALS(false);
  const TELLSITE TELL = [&](const std::vector<std::string>& NAMES) {
    std::uint32_t WORD = 0;
    if (const int ERR = SEND(SYS, RESULTS, NAMESMESSAGE, ENCODENAMES(NAMES))) return ERR;
    return READWORD(SYS, ORDERS, WORD) && WORD == LISTEDWORD ? 0 : EPIPE;
  };
  std::uint32_t I;
  while (READWORD(SYS, ORDERS, I) && I < UNITS.size())
    if (SEND(SYS, RESULTS, RESULTMESSAGE, ENCODE(RECORDEDRUN(SYS, UNITS[I].PATH, [&] {
               return RUNS.RUN(UNITS[I], SITEFD, DIR, SETTINGS, TELL);
             }))) != 0)
      return 1;
  return 0;
}

// Gives W the next unit that is not refused, or closes its orders when there is none; false when
// the worker can no longer be given one (it is gone).
bool GIVE(SITESYSTEM& SYS, WORKER& W, const std::vector<UNIT>& UNITS, std::size_t& NEXT) {
  const std::size_t COUNT = UNITS.size();
  while (NEXT < COUNT && !UNITS[NEXT].REFUSED.empty()) ++NEXT;
  if (NEXT < COUNT) {
    const auto I = static_cast<std::uint32_t>(NEXT);
    if (SENDWORD(SYS, W.P.ORDERS, I)) {
      W.BUSY = static_cast<std::int64_t>(NEXT++);
      return true;
    }
  }
  SYS.CLOSE(W.P.ORDERS);
  W.P.ORDERS = -1;
  W.BUSY = -1;
  return NEXT >= COUNT;
}

// Whether a failure of a unit's run comes from what the machine lacks (descriptors, processes,
// memory) rather than from the unit: the site's failure, not the unit's.
bool SHORTAGE(int ERR) { return ERR == EMFILE || ERR == ENFILE || ERR == EAGAIN || ERR == ENOMEM; }

// How the run of the site goes on after a worker ended before its job (JOB says which) was done:
// the status of the site's end, 128 + n for a worker ended by an interruption, else a failure of
// the site; a worker that ended with the status of the site's failures said why itself when
// SAIDITSELF, and FAILURE stays empty.
int LOST(SITESYSTEM& SYS, WORKER& W, const std::string& JOB, std::string& FAILURE,
         bool SAIDITSELF = false) {
  const WORKEREND END = SYS.WAITWORKER(W.P.PID);
  W.P.PID = -1;
  const std::string WHAT = JOB + ": its worker ";
  // A worker's own handler of an interruption ends it with 128 + the signal's number.
  if (END.HOW == WORKEREND::SIGNALLED) {
    if (SYS.ISINTERRUPTION(END.CODE)) return 128 + END.CODE;
    FAILURE = WHAT + "was ended by signal " + std::to_string(END.CODE);
  } else if (END.HOW == WORKEREND::EXITED && END.CODE > 128 &&
             SYS.ISINTERRUPTION(END.CODE - 128)) {
    return END.CODE;
  } else if (END.HOW == WORKEREND::EXITED && SAIDITSELF && END.CODE == SITEFAILED) {
    FAILURE.clear();
  } else if (END.HOW == WORKEREND::EXITED && END.CODE == ENOMEM) {
    // A unit's run that found no memory ends its worker with that error number.
    FAILURE = "allocate memory";
  } else if (END.HOW == WORKEREND::EXITED) {
    FAILURE = WHAT + "ended with status " + std::to_string(END.CODE);
  } else {
    FAILURE = WHAT + "is gone";
  }
  return SITEFAILED;
}

// LOST for the worker of the unit U.
int LOST(SITESYSTEM& SYS, WORKER& W, const UNIT& U, std::string& FAILURE) {
  return LOST(SYS, W, "document \"" + SHOWNNAME(U.PATH) + "\"", FAILURE);
}

// Ends the workers still at work when STATUS says the site cannot go on, and waits for all.
void ENDWORKERS(SITESYSTEM& SYS, std::vector<WORKER>& WORKERS, int STATUS, bool GUARDED) {
  SYS.HOLDSIGNALS(true);
  // A site that cannot go on ends the workers still at work; each removes its temporary files.
  if (STATUS != 0)
    for (const WORKER& W : WORKERS)
      if (W.P.PID > 0) SYS.ENDWORKER(W.P.PID);
  for (WORKER& W : WORKERS) {
    if (W.P.ORDERS >= 0) SYS.CLOSE(W.P.ORDERS);
    SYS.CLOSE(W.P.RESULTS);
  }
  for (const WORKER& W : WORKERS)
    if (W.P.PID > 0) SYS.WAITWORKER(W.P.PID);
  if (GUARDED) SYS.GUARDWORKERS({});
  SYS.HOLDSIGNALS(false);
}

UNITRESULT FAILEDWITH(const std::string& FAILURE) {
  UNITRESULT R;
  R.FAILURE = FAILURE;
  return R;
}

}  // namespace

int RUNWORKERS(SITESYSTEM& SYS, const std::vector<UNIT>& UNITS, int JOBS, int SITEFD,
               const std::string& DIR,
               std::string_view SETTINGS, std::vector<UNITRESULT>& RESULTS,
               const std::function<void(std::size_t)>& ARRIVED,
               const std::function<int(const std::vector<std::string>& PATHS)>& LIST,
               std::string& FAILURE, const INCLUDEROOTS* ROOTS) {
  std::size_t TODO = 0;
  for (const UNIT& U : UNITS) TODO += U.REFUSED.empty();
  const std::size_t COUNT =
      std::min<std::size_t>({TODO, static_cast<std::size_t>(JOBS), MAXWORKERS});
  FLUSHCONSOLE();  // a worker must not inherit console text still to be written
  SYS.HOLDSIGNALS(true);
  std::vector<WORKER> WORKERS;
  std::vector<WORKERPROCESS> STARTED;
  std::vector<int> PIDS;
  const auto WORKERLIFE = [&](int ORDERS, int RESULTS) {
    return WORK(SYS, UNITS, ORDERS, RESULTS, SITEFD, DIR, SETTINGS, ROOTS);
  };
  int STARTERR = 0;
  for (std::size_t K = 0; K < COUNT; ++K) {
    WORKER W{{}, -1};
    STARTERR = SYS.STARTWORKER(WORKERLIFE, STARTED, W.P);
    if (STARTERR != 0) break;
    WORKERS.push_back(W);
    STARTED.push_back(W.P);
    PIDS.push_back(W.P.PID);
  }
  if (!PIDS.empty()) SYS.GUARDWORKERS(PIDS);
  SYS.HOLDSIGNALS(false);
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
      for (const std::string& NAME : FIRSTFILES(static_cast<unsigned>(W->P.PID)))
        PENDING.push_back(UNITS[J].REL + "/" + NAME);
      ++J;
    }
    if (!LISTED(PENDING)) return;
    for (const int ORDERS : TOANSWER)  // a worker gone meanwhile is seen next
      SENDWORD(SYS, ORDERS, LISTEDWORD);
    for (WORKER* W : TOGIVE)
      if (STATUS == 0 && !GIVE(SYS, *W, UNITS, NEXT)) STATUS = LOST(SYS, *W, UNITS[NEXT], FAILURE);
  };
  {
    std::vector<std::string> PENDING;
    std::vector<WORKER*> ALL;
    for (WORKER& W : WORKERS) ALL.push_back(&W);
    if (STATUS == 0) LISTANDGIVE(PENDING, {}, ALL);
  }
  while (STATUS == 0 && DONE < UNITS.size()) {
    std::vector<int> WAITING;
    std::vector<WORKER*> OF;
    for (WORKER& W : WORKERS)
      if (W.BUSY >= 0) {
        WAITING.push_back(W.P.RESULTS);
        OF.push_back(&W);
      }
    if (WAITING.empty()) break;  // every unit is done or the site cannot go on
    std::vector<bool> READY;
    if (const int ERR = SYS.WAITREADABLE(WAITING, READY)) {
      if (ERR == EINTR) continue;
      FAILURE = "wait for the workers: " + THEPLATFORM().ERRORTEXT(ERR);
      STATUS = SITEFAILED;
      break;
    }
    // The names that workers sent are listed together, and only then do they hear that they are.
    std::vector<std::string> PENDING;
    std::vector<int> TOANSWER;
    std::vector<WORKER*> TOGIVE;
    for (std::size_t K = 0; K < WAITING.size() && STATUS == 0; ++K) {
      if (!READY[K]) continue;
      WORKER& W = *OF[K];
      const auto I = static_cast<std::size_t>(W.BUSY);
      MESSAGEHEAD HEAD{};
      std::string BYTES;
      std::vector<std::string> NAMES;
      bool GOT = RECEIVE(SYS, W.P.RESULTS, HEAD, BYTES);
      if (GOT && HEAD.KIND == NAMESMESSAGE && DECODENAMES(BYTES, NAMES)) {
        for (const std::string& NAME : NAMES) PENDING.push_back(UNITS[I].REL + "/" + NAME);
        TOANSWER.push_back(W.P.ORDERS);
        continue;
      }
      GOT = GOT && HEAD.KIND == RESULTMESSAGE && DECODE(BYTES, RESULTS[I]);
      if (!GOT) {
        STATUS = LOST(SYS, W, UNITS[I], FAILURE);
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
  ENDWORKERS(SYS, WORKERS, STATUS, !PIDS.empty());
  return STATUS;
}

int RUNJOBS(SITESYSTEM& SYS, std::size_t COUNT, int JOBS, const std::function<void()>& BEGIN,
            const std::function<void(std::size_t)>& JOB,
            const std::function<std::string(std::size_t)>& WHAT, std::string& FAILURE) {
  const std::size_t N =
      std::min<std::size_t>({COUNT, static_cast<std::size_t>(std::max(JOBS, 1)), MAXWORKERS});
  FLUSHCONSOLE();  // a worker must not inherit console text still to be written
  SYS.HOLDSIGNALS(true);
  const auto LIFE = [&](int ORDERS, int RESULTS) {
    BEGIN();
    SYS.HOLDSIGNALS(false);
    std::uint32_t I;
    while (READWORD(SYS, ORDERS, I) && I < COUNT) {
      JOB(I);
      if (SEND(SYS, RESULTS, RESULTMESSAGE, {}) != 0) return 1;
    }
    return 0;
  };
  std::vector<WORKER> WORKERS;
  std::vector<WORKERPROCESS> STARTED;
  std::vector<int> PIDS;
  int STARTERR = 0;
  for (std::size_t K = 0; K < N; ++K) {
    WORKER W{{}, -1};
    STARTERR = SYS.STARTWORKER(LIFE, STARTED, W.P);
    if (STARTERR != 0) break;
    WORKERS.push_back(W);
    STARTED.push_back(W.P);
    PIDS.push_back(W.P.PID);
  }
  if (!PIDS.empty()) SYS.GUARDWORKERS(PIDS);
  SYS.HOLDSIGNALS(false);
  int STATUS = 0;
  if (COUNT > 0 && WORKERS.empty()) {
    FAILURE = "start a worker: " + THEPLATFORM().ERRORTEXT(STARTERR);
    STATUS = SITEFAILED;
  }
  std::size_t NEXT = 0, DONE = 0;
  // Gives W the next job, or closes its orders when there is none.
  const auto GIVEJOB = [&](WORKER& W) {
    if (NEXT < COUNT && SENDWORD(SYS, W.P.ORDERS, static_cast<std::uint32_t>(NEXT))) {
      W.BUSY = static_cast<std::int64_t>(NEXT++);
      return true;
    }
    SYS.CLOSE(W.P.ORDERS);
    W.P.ORDERS = -1;
    W.BUSY = -1;
    return NEXT >= COUNT;
  };
  // A worker that ended on its own failure said why; any other end is said here.
  const auto LOSTJOB = [&](WORKER& W, std::size_t I) {
    return LOST(SYS, W, WHAT(I), FAILURE, true);
  };
  for (WORKER& W : WORKERS)
    if (STATUS == 0 && !GIVEJOB(W)) STATUS = LOSTJOB(W, NEXT);
  while (STATUS == 0 && DONE < COUNT) {
    std::vector<int> WAITING;
    std::vector<WORKER*> OF;
    for (WORKER& W : WORKERS)
      if (W.BUSY >= 0) {
        WAITING.push_back(W.P.RESULTS);
        OF.push_back(&W);
      }
    if (WAITING.empty()) break;
    std::vector<bool> READY;
    if (const int ERR = SYS.WAITREADABLE(WAITING, READY)) {
      if (ERR == EINTR) continue;
      FAILURE = "wait for the workers: " + THEPLATFORM().ERRORTEXT(ERR);
      STATUS = SITEFAILED;
      break;
    }
    for (std::size_t K = 0; K < WAITING.size() && STATUS == 0; ++K) {
      if (!READY[K]) continue;
      WORKER& W = *OF[K];
      const auto I = static_cast<std::size_t>(W.BUSY);
      MESSAGEHEAD HEAD{};
      std::string BYTES;
      if (!RECEIVE(SYS, W.P.RESULTS, HEAD, BYTES) || HEAD.KIND != RESULTMESSAGE) {
        STATUS = LOSTJOB(W, I);
        break;
      }
      ++DONE;
      if (!GIVEJOB(W)) STATUS = LOSTJOB(W, NEXT);
    }
  }
  ENDWORKERS(SYS, WORKERS, STATUS, !PIDS.empty());
  return STATUS;
}
