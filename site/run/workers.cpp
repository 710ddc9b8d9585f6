// Worker processes: a pool of them, the site sending each the number of its next job through a
// pipe and reading back its answer through another, one job at a time; and two uses of it. The
// units' runs answer with a unit's result, and before a unit's run creates files it sends their
// names through the second pipe and waits for the site's word through the first that they are
// listed; the units' pages answer with an empty result.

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
  WORKERPROCESS P;    // the site writes the number of the next job to its orders, reads results
  std::int64_t BUSY;  // the number of the job it does, or -1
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

// Whether a failure of a unit's run comes from what the machine lacks (descriptors, processes,
// memory) rather than from the unit: the site's failure, not the unit's.
bool SHORTAGE(int ERR) { return ERR == EMFILE || ERR == ENFILE || ERR == EAGAIN || ERR == ENOMEM; }

// Worker processes of SYS, each a fork of this process that takes job after job by its number
// through its orders and answers each through its results: their start, the jobs given, the wait
// for the busy ones, how a worker lost before its job was done ends the site, and their end.
// MACHINE tells the reasons of the system's errors.
class WORKERPOOL {
 public:
  using LIFE = std::function<int(int ORDERS, int RESULTS)>;
  WORKERPOOL(SITESYSTEM& S, PLATFORM& M) : SYS(S), MACHINE(M) {}

  // Starts up to N workers (MAXWORKERS at most), each living L, with interruptions held while
  // they start; from then on an interruption of this process ends each of them first. A worker
  // that cannot be started leaves the jobs to those that did start: answers 0, or, with N > 0 and
  // none started, SITEFAILED with FAILURE saying why.
  int START(std::size_t N, const LIFE& L, std::string& FAILURE) {
    FLUSHCONSOLE();  // a worker must not inherit console text still to be written
    SYS.HOLDSIGNALS(true);
    std::vector<WORKERPROCESS> STARTED;
    std::vector<int> PIDS;
    int ERR = 0;
    for (std::size_t K = 0; K < std::min<std::size_t>(N, MAXWORKERS); ++K) {
      WORKER W{{}, -1};
      if ((ERR = SYS.STARTWORKER(L, STARTED, W.P)) != 0) break;
      WORKERS.push_back(W);
      STARTED.push_back(W.P);
      PIDS.push_back(W.P.PID);
    }
    GUARDED = !PIDS.empty();
    if (GUARDED) SYS.GUARDWORKERS(PIDS);
    SYS.HOLDSIGNALS(false);
    if (N == 0 || !WORKERS.empty()) return 0;
    FAILURE = "start a worker: " + MACHINE.ERRORTEXT(ERR);
    return SITEFAILED;
  }

  // Gives W the job NEXT below COUNT and moves NEXT on, or, with none left, closes its orders, so
  // that it ends: false when it could not be given the job (it is gone, its orders closed).
  bool GIVE(WORKER& W, std::size_t& NEXT, std::size_t COUNT) {
    if (NEXT < COUNT && SENDWORD(SYS, W.P.ORDERS, static_cast<std::uint32_t>(NEXT))) {
      W.BUSY = static_cast<std::int64_t>(NEXT++);
      return true;
    }
    SYS.CLOSE(W.P.ORDERS);
    W.P.ORDERS = -1;
    W.BUSY = -1;
    return NEXT >= COUNT;
  }

  // Waits until a busy worker has something to read (or is at its end): READY gets those that
  // have, in the order of their start, and stays empty when none is busy. Answers 0, or
  // SITEFAILED with FAILURE saying why the wait failed; an interruption of the wait is waited
  // through.
  int WAIT(std::vector<WORKER*>& READY, std::string& FAILURE) {
    READY.clear();
    std::vector<int> WAITING;
    std::vector<WORKER*> OF;
    for (WORKER& W : WORKERS)
      if (W.BUSY >= 0) {
        WAITING.push_back(W.P.RESULTS);
        OF.push_back(&W);
      }
    while (!WAITING.empty() && READY.empty()) {
      std::vector<bool> HAS;
      if (const int ERR = SYS.WAITREADABLE(WAITING, HAS); ERR == EINTR) {
        continue;
      } else if (ERR != 0) {
        FAILURE = "wait for the workers: " + MACHINE.ERRORTEXT(ERR);
        return SITEFAILED;
      }
      for (std::size_t K = 0; K < OF.size(); ++K)
        if (HAS[K]) READY.push_back(OF[K]);
    }
    return 0;
  }

  // Sends WORD, a word that is no job's number, to the orders ORDERS of a worker.
  void ANSWER(int ORDERS, std::uint32_t WORD) { SENDWORD(SYS, ORDERS, WORD); }

  // Reads the next message of W.
  bool RECEIVEFROM(const WORKER& W, MESSAGEHEAD& HEAD, std::string& BYTES) {
    return RECEIVE(SYS, W.P.RESULTS, HEAD, BYTES);
  }

  // How the run of the site goes on after W ended before its job (JOB says which) was done: the
  // status of the site's end, 128 + n for a worker ended by an interruption, else a failure of
  // the site, FAILURE saying why; a worker that ended with the status of the site's failures
  // said why itself when SAIDITSELF, and FAILURE stays empty.
  int LOST(WORKER& W, const std::string& JOB, std::string& FAILURE, bool SAIDITSELF) {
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

  // Ends the workers still at work when STATUS says the site cannot go on, each removing its
  // temporary files, and waits for all; interruptions are handled as before the start again.
  void END(int STATUS) {
    SYS.HOLDSIGNALS(true);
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

  // The error text of ERR.
  std::string REASON(int ERR) { return MACHINE.ERRORTEXT(ERR); }

  std::vector<WORKER> WORKERS;

 private:
  SITESYSTEM& SYS;
  PLATFORM& MACHINE;
  bool GUARDED = false;
};

// The life of a worker of the units: units in turn until the site closes its orders; the status
// it ends with. A site that does not answer that the names are listed lets no unit's run go on.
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

UNITRESULT FAILEDWITH(const std::string& FAILURE) {
  UNITRESULT R;
  R.FAILURE = FAILURE;
  return R;
}

// The scheduling of the units over the workers of a pool: the next unit that is not refused to
// each worker that is free, the names that the units' runs may create listed before they are
// created, the results taken as they come in, and a unit that failed for want of what the
// machine has taken as a failure of the site. STATUS and FAILURE are what RUNWORKERS answers.
struct UNITSCHEDULE {
  WORKERPOOL& POOL;
  const std::vector<UNIT>& UNITS;
  const std::string& DIR;
  std::vector<UNITRESULT>& RESULTS;
  const std::function<void(std::size_t)>& ARRIVED;
  const std::function<int(const std::vector<std::string>& PATHS)>& LIST;
  std::string& FAILURE;
  int STATUS = 0;
  std::size_t NEXT = 0;  // the next unit to give
  std::size_t DONE = 0;  // the units with their results

  // The first unit from J on that is not refused, or the count of units.
  std::size_t TODOFROM(std::size_t J) const {
    while (J < UNITS.size() && !UNITS[J].REFUSED.empty()) ++J;
    return J;
  }

  // The refused units, failed with their REFUSED texts.
  void REFUSE() {
    for (std::size_t I = 0; I < UNITS.size(); ++I)
      if (!UNITS[I].REFUSED.empty()) {
        RESULTS[I] = FAILEDWITH(UNITS[I].REFUSED);
        ++DONE;
        ARRIVED(I);
      }
  }

  // Lists PATHS, files that units' runs may create, before any of them is created; a list that
  // cannot be written is a failure of the site.
  bool LISTED(const std::vector<std::string>& PATHS) {
    const int ERR = PATHS.empty() ? 0 : LIST(PATHS);
    if (ERR != 0) {
      FAILURE = "write \"" + SHOWNNAME(DIR + "/" + std::string(MANIFESTNAME)) +
                "\": " + POOL.REASON(ERR);
      STATUS = SITEFAILED;
    }
    return ERR == 0;
  }

  // Gives each worker of TOGIVE its next unit, once the paths of PENDING and the files that those
  // units' runs create first are listed; the workers of TOANSWER then hear that their names are.
  // One write of the list serves them all.
  void LISTANDGIVE(std::vector<std::string>& PENDING, const std::vector<int>& TOANSWER,
                   const std::vector<WORKER*>& TOGIVE) {
    std::size_t J = NEXT;  // the units that GIVE takes, in turn
    for (const WORKER* W : TOGIVE) {
      if ((J = TODOFROM(J)) == UNITS.size()) break;
      for (const std::string& NAME : FIRSTFILES(static_cast<unsigned>(W->P.PID)))
        PENDING.push_back(UNITS[J].REL + "/" + NAME);
      ++J;
    }
    if (!LISTED(PENDING)) return;
    for (const int ORDERS : TOANSWER)  // a worker gone meanwhile is seen next
      POOL.ANSWER(ORDERS, LISTEDWORD);
    for (WORKER* W : TOGIVE) {
      if (STATUS != 0) break;
      NEXT = TODOFROM(NEXT);
      if (!POOL.GIVE(*W, NEXT, UNITS.size())) STATUS = LOSTUNIT(*W, UNITS[NEXT]);
    }
  }

  int LOSTUNIT(WORKER& W, const UNIT& U) {
    return POOL.LOST(W, "document \"" + SHOWNNAME(U.PATH) + "\"", FAILURE, false);
  }

  // Takes the message of W, busy with unit I: names to list go to PENDING, W to TOANSWER; a
  // result is the unit's, and W goes to TOGIVE. False when the site cannot go on.
  bool TAKE(WORKER& W, std::vector<std::string>& PENDING, std::vector<int>& TOANSWER,
            std::vector<WORKER*>& TOGIVE) {
    const auto I = static_cast<std::size_t>(W.BUSY);
    MESSAGEHEAD HEAD{};
    std::string BYTES;
    std::vector<std::string> NAMES;
    bool GOT = POOL.RECEIVEFROM(W, HEAD, BYTES);
    if (GOT && HEAD.KIND == NAMESMESSAGE && DECODENAMES(BYTES, NAMES)) {
      for (const std::string& NAME : NAMES) PENDING.push_back(UNITS[I].REL + "/" + NAME);
      TOANSWER.push_back(W.P.ORDERS);
      return true;
    }
    if (!(GOT && HEAD.KIND == RESULTMESSAGE && DECODE(BYTES, RESULTS[I]))) {
      STATUS = LOSTUNIT(W, UNITS[I]);
      return false;
    }
    // A unit that failed for want of descriptors, processes or memory did not fail by itself.
    if (RESULTS[I].AT == OUTCOME::FAILED && SHORTAGE(RESULTS[I].ERR)) {
      constexpr std::string_view CANNOT = "cannot ";
      const std::string& WHY = RESULTS[I].FAILURE;
      FAILURE = WHY.compare(0, CANNOT.size(), CANNOT) == 0 ? WHY.substr(CANNOT.size()) : WHY;
      STATUS = SITEFAILED;
      return false;
    }
    ++DONE;
    ARRIVED(I);
    TOGIVE.push_back(&W);
    return true;
  }

  // Gives the workers their first units, then takes what they send until every unit has its
  // result or the site cannot go on. The names that workers sent are listed together, and only
  // then do they hear that they are.
  void RUN() {
    std::vector<std::string> PENDING;
    std::vector<WORKER*> ALL;
    for (WORKER& W : POOL.WORKERS) ALL.push_back(&W);
    if (STATUS == 0) LISTANDGIVE(PENDING, {}, ALL);
    std::vector<WORKER*> READY;
    while (STATUS == 0 && DONE < UNITS.size()) {
      if ((STATUS = POOL.WAIT(READY, FAILURE)) != 0 || READY.empty()) break;
      PENDING.clear();
      std::vector<int> TOANSWER;
      std::vector<WORKER*> TOGIVE;
      for (WORKER* W : READY)
        if (!TAKE(*W, PENDING, TOANSWER, TOGIVE)) break;
      if (STATUS == 0) LISTANDGIVE(PENDING, TOANSWER, TOGIVE);
    }
  }
};

}  // namespace

int RUNWORKERS(SITESYSTEM& SYS, PLATFORM& MACHINE, const std::vector<UNIT>& UNITS, int JOBS,
               int SITEFD, const std::string& DIR, std::string_view SETTINGS,
               std::vector<UNITRESULT>& RESULTS, const std::function<void(std::size_t)>& ARRIVED,
               const std::function<int(const std::vector<std::string>& PATHS)>& LIST,
               std::string& FAILURE, const INCLUDEROOTS* ROOTS) {
  std::size_t TODO = 0;
  for (const UNIT& U : UNITS) TODO += U.REFUSED.empty();
  WORKERPOOL POOL(SYS, MACHINE);
  const int STATUS = POOL.START(
      std::min(TODO, static_cast<std::size_t>(std::max(JOBS, 0))),
      [&](int ORDERS, int RESULTS) {
        return WORK(SYS, UNITS, ORDERS, RESULTS, SITEFD, DIR, SETTINGS, ROOTS);
      },
      FAILURE);
  // The results take room only in this process, not in the workers.
  RESULTS.assign(UNITS.size(), UNITRESULT{});
  UNITSCHEDULE S{POOL, UNITS, DIR, RESULTS, ARRIVED, LIST, FAILURE};
  S.STATUS = STATUS;
  S.REFUSE();
  S.RUN();
  POOL.END(S.STATUS);
  return S.STATUS;
}

int RUNJOBS(SITESYSTEM& SYS, PLATFORM& MACHINE, std::size_t COUNT, int JOBS,
            const std::function<void()>& BEGIN, const std::function<FAILURE(std::size_t)>& JOB,
            const std::function<std::string(std::size_t)>& WHAT, std::string& FAILURE) {
  WORKERPOOL POOL(SYS, MACHINE);
  int STATUS = POOL.START(
      std::min(COUNT, static_cast<std::size_t>(std::max(JOBS, 1))),
      [&](int ORDERS, int RESULTS) {
        BEGIN();
        SYS.HOLDSIGNALS(false);
        std::uint32_t I;
        while (READWORD(SYS, ORDERS, I) && I < COUNT) {
          // The job's failure is said here, and ends the worker as a failure of the site.
          if (const ::FAILURE WHY = JOB(I); WHY) return LEAVE(REPORTFAILURE(WHY));
          if (SEND(SYS, RESULTS, RESULTMESSAGE, {}) != 0) return 1;
        }
        return 0;
      },
      FAILURE);
  std::size_t NEXT = 0, DONE = 0;
  // A worker that ended on its own failure said why; any other end is said here.
  const auto LOSTJOB = [&](WORKER& W, std::size_t I) {
    return POOL.LOST(W, WHAT(I), FAILURE, true);
  };
  for (WORKER& W : POOL.WORKERS)
    if (STATUS == 0 && !POOL.GIVE(W, NEXT, COUNT)) STATUS = LOSTJOB(W, NEXT);
  std::vector<WORKER*> READY;
  while (STATUS == 0 && DONE < COUNT) {
    if ((STATUS = POOL.WAIT(READY, FAILURE)) != 0 || READY.empty()) break;
    for (WORKER* W : READY) {
      MESSAGEHEAD HEAD{};
      std::string BYTES;
      if (!POOL.RECEIVEFROM(*W, HEAD, BYTES) || HEAD.KIND != RESULTMESSAGE) {
        STATUS = LOSTJOB(*W, static_cast<std::size_t>(W->BUSY));
        break;
      }
      ++DONE;
      if (!POOL.GIVE(*W, NEXT, COUNT)) {
        STATUS = LOSTJOB(*W, NEXT);
        break;
      }
    }
  }
  POOL.END(STATUS);
  return STATUS;
}
