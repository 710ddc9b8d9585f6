// kavrin2a-site: every unit of a project documented into one site.

#include "site/main.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "model/records.h"
#include "runtime/console.h"
#include "runtime/posix.h"
#include "runtime/process.h"
#include "runtime/replace.h"
#include "runtime/sitesystem.h"
#include "runtime/textfile.h"
#include "site/pages/apirun.h"
#include "site/run/manifest.h"
#include "site/run/options.h"
#include "site/run/records.h"
#include "site/pages/pageout.h"
#include "site/pages/projectpages.h"
#include "site/pages/search.h"
#include "site/pages/shell.h"
#include "site/run/tree.h"
#include "site/run/workers.h"

namespace {

// The refusal of a wrong command line or a site that cannot be made: the message on standard
// error; gives back the exit status the run ends with, 2.
[[nodiscard]] int REFUSE(const std::string& WHY, bool USAGELINE) {
  std::string LINE = std::string(PROGRAMNAME()) + ": " + WHY + "\n";
  if (USAGELINE) LINE += SYNOPSIS();
  WRITEERRORLINE(LINE);
  return 2;
}

// What ends the site's run short: the failed file operation WHY, which the run's end reports, or
// the exit STATUS of an end whose message is written already.
struct [[nodiscard]] SITESTOP {
  FAILURE WHY;
  int STATUS = 0;
  SITESTOP() = default;
  SITESTOP(FAILURE F) : WHY(std::move(F)) {}  // not explicit: a failure stops the site as it is
  explicit operator bool() const { return WHY || STATUS != 0; }
};

// A stop of the site with STATUS, its message written, or none for 0.
SITESTOP STOPWITH(int STATUS) {
  SITESTOP S;
  S.STATUS = STATUS;
  return S;
}

// The exit status of the stop S: its failed operation's, reported on standard error now, or its
// own.
int ENDOF(const SITESTOP& S) { return S.WHY ? REPORTFAILURE(S.WHY) : S.STATUS; }

// The bytes of the settings file, read once into BYTES: FILE, or "kavrin.ini" when there is one
// (none: no bytes); or the failed operation.
FAILURE READSETTINGSFILE(PLATFORM& MACHINE, const std::string& FILE, std::string& BYTES) {
  const std::string NAME = FILE.empty() ? "kavrin.ini" : FILE;
  std::string_view OPERATION;
  const int ERR = READWHOLEFILE(MACHINE, NAME, BYTES, OPERATION);
  if (ERR == ENOENT && OPERATION == "open" && FILE.empty()) return {};
  if (ERR != 0) return FILEFAILURE(OPERATION, NAME, ERR);
  return {};
}

// A diagnostic line in the compilers' form, PATH as SHOWNNAME writes it.
void SHOWLINE(const std::string& PATH, int LINE, std::uint8_t KIND, const std::string& TEXT) {
  const KINDSHOWN SHOWN = SHOWNKIND(KIND);
  TEXTCOLOR(DIAGNOSTICPLACECOLOUR);
  WRITE(PATH + ":" + std::to_string(LINE) + ": ");
  TEXTCOLOR(SHOWN.COLOUR);
  WRITE(SHOWN.WORD);
  TEXTCOLOR(DIAGNOSTICTEXTCOLOUR);
  WRITELN(SHOWNNAME(TEXT));
}

// The console lines of a unit: each diagnostic in the compilers' form, or its failure.
void SHOWUNIT(const UNIT& U, const UNITRESULT& R) {
  const std::string PATH = SHOWNNAME(U.PATH);
  for (const DIAGNOSTIC& D : R.DIAGNOSTICS) SHOWLINE(PATH, D.LINE, D.KIND, D.TEXT);
  if (R.AT == OUTCOME::FAILED) SHOWLINE(PATH, 0, ERRFATAL, R.FAILURE);
}

// A warning line for each folder of the tree that could not be looked into.
void SHOWUNREADABLE(const FOUND& F) {
  for (const UNREADABLEFOLDER& U : F.UNREADABLE)
    SHOWLINE(SHOWNNAME(U.PATH), 0, ERRWARNING,
             "cannot open folder \"" + U.PATH + "\": " + U.REASON);
}

// Stages the file NAME of the site's folder with FILES; gives back the failed operation.
FAILURE STAGESITEFILE(STAGER& FILES, const std::string& DIR, const std::string& NAME,
                      std::string_view BYTES) {
  std::string_view OPERATION;
  if (int ERR = FILES.STAGEFILE(NAME, BYTES, OPERATION))
    return FILEFAILURE(OPERATION, DIR + "/" + NAME, ERR);
  return {};
}

// Stages the file NAME of the site's own with FILES, written in pieces as it is made; gives back
// the failed operation.
FAILURE STAGEOWNFILE(STAGER& FILES, const std::string& DIR, const std::string& NAME,
                     const std::function<void(PAGEOUT&)>& WRITE) {
  std::string_view OPERATION;
  const int ERR = FILES.STAGEPIECES(
      NAME,
      [&](const STAGER::PIECE& TAKE) {
        PAGEOUT OUT(TAKE);
        WRITE(OUT);
      },
      OPERATION);
  if (ERR != 0) return FILEFAILURE(OPERATION, DIR + "/" + NAME, ERR);
  return {};
}

// Puts what FILES staged in place; gives back the failed operation.
FAILURE PUTSITEINPLACE(STAGER& FILES, const std::string& DIR) {
  std::string FAILED;
  if (int ERR = FILES.PUTSTAGEDINPLACE(FAILED))
    return FILEFAILURE("create", DIR + "/" + FAILED, ERR);
  return {};
}

// Puts what FILES staged in place when COUNT, the number of files staged so far, is a multiple of
// 64, so that new files never hold more descriptors than a few; gives back the failed operation.
FAILURE PUTAFEW(STAGER& FILES, const std::string& DIR, std::size_t COUNT) {
  return COUNT % 64 == 0 ? PUTSITEINPLACE(FILES, DIR) : FAILURE{};
}

// Stages the site's list of BYTES with FILES and puts it in place with what FILES staged before
// it; gives back the failed operation.
FAILURE PUTLIST(STAGER& FILES, const std::string& DIR, std::string_view BYTES) {
  if (auto WHY = STAGESITEFILE(FILES, DIR, std::string(MANIFESTNAME), BYTES); WHY) return WHY;
  return PUTSITEINPLACE(FILES, DIR);
}

// Makes the folder of the site's file NAME unless it is MADE, the folder last made, which it
// then is; gives back the failed operation.
FAILURE MAKEFOLDEROF(const SITEFOLDER& S, const std::string& DIR, const std::string& NAME,
                     std::string& MADE) {
  const std::string FOLDER = NAME.substr(0, NAME.rfind('/') + 1);
  if (FOLDER == MADE) return {};
  const int MADEFD = S.SYS->OPENMADEPATH(S.FD, FOLDER);
  if (MADEFD < 0) return FILEFAILURE("create", DIR + "/" + FOLDER, -MADEFD);
  if (MADEFD != S.FD) S.SYS->CLOSE(MADEFD);
  MADE = FOLDER;
  return {};
}

// A job of the round that writes the site's pages after the units' runs: the files of PART of
// the unit UNIT's API share, or (UNIT npos) the project files MORE[FROM] to MORE[TO - 1].
struct PAGEJOB {
  std::size_t UNIT;
  APIPART PART;
  std::size_t FROM, TO;
};

// The jobs of that round: a unit of many declarations is two jobs, its API page and its other
// files, and the largest go first, so that no worker is left with one long job at the end; then
// the other units; then the project files, MORE of them, a few to a job. Only the units that
// WANTED marks have their files written.
std::vector<PAGEJOB> PAGEJOBS(const APISITE& API, const std::vector<UNITRESULT>& RESULTS,
                              std::size_t MORE, const std::vector<bool>& WANTED) {
  constexpr std::size_t MANY = 5000, FEW = 8;
  std::vector<PAGEJOB> JOBS;
  for (std::size_t I = 0; I < RESULTS.size(); ++I)
    if (API.HASPAGE(I) && WANTED[I] && RESULTS[I].API.size() >= MANY)
      for (const APIPART P : {APIPART::PAGE, APIPART::OTHERS}) JOBS.push_back({I, P, 0, 0});
  std::stable_sort(JOBS.begin(), JOBS.end(), [&](const PAGEJOB& A, const PAGEJOB& B) {
    return RESULTS[A.UNIT].API.size() > RESULTS[B.UNIT].API.size();
  });
  for (std::size_t I = 0; I < RESULTS.size(); ++I)
    if (API.HASPAGE(I) && WANTED[I] && RESULTS[I].API.size() < MANY) JOBS.push_back({I, APIPART::ALL, 0, 0});
  for (std::size_t K = 0; K < MORE; K += FEW)
    JOBS.push_back({std::string::npos, APIPART::ALL, K, std::min(MORE, K + FEW)});
  return JOBS;
}

// The API pages, source pages and the units' index files, and the project files MORE (the names
// and coverage pages and the search's parts), listed already, of the units that WANTED marks,
// written by JOBS workers of MACHINE,
// each worker with the site's tables as this process holds them, and put in place a few at a
// time. A worker that fails to write a file ends with the failed operation on standard error.
// Gives back 0, or the status of a site that cannot go on, or is interrupted, its message written.
int WRITEAPIPAGES(APISITE& API, const std::vector<UNIT>& UNITS,
                  const std::vector<UNITRESULT>& RESULTS, const std::vector<PROJECTFILE>& MORE,
                  const PAGECOLOURS& COLOURS, const SITEFOLDER& S, const std::string& DIR,
                  POSIXPLATFORM& MACHINE, int JOBS, const std::vector<bool>& WANTED) {
  const std::vector<PAGEJOB> WORK = PAGEJOBS(API, RESULTS, MORE.size(), WANTED);
  std::string FAILURE;
  const int STATUS = RUNJOBS(
      *S.SYS, MACHINE, WORK.size(), JOBS,
      [&] {
        // Temporary names and interruptions of the worker's own.
        INSTALLPLATFORM(MACHINE);
        MACHINE.TAKEPROCESS();
      },
      [&](std::size_t K) {
        STAGER PAGES(MACHINE);
        std::string FOLDER;  // the folder last made for a file
        std::size_t STAGED = 0;
        ::FAILURE WHY;  // the first failure: no file after it is written
        const auto STAGE = [&](const std::string& NAME,
                               const std::function<void(PAGEOUT&)>& WRITE) {
          if (!WHY) WHY = MAKEFOLDEROF(S, DIR, NAME, FOLDER);
          if (!WHY) WHY = STAGEOWNFILE(PAGES, DIR, NAME, WRITE);
          if (!WHY) WHY = PUTAFEW(PAGES, DIR, ++STAGED);
        };
        const PAGEJOB& J = WORK[K];
        if (J.UNIT != std::string::npos)
          if (const ::FAILURE READ = WRITEAPI(API, J.UNIT, COLOURS, STAGE, J.PART); READ)
            return READ;
        for (std::size_t M = J.FROM; M < J.TO && !WHY; ++M) STAGE(MORE[M].NAME, MORE[M].WRITE);
        if (WHY) return WHY;
        return PUTSITEINPLACE(PAGES, DIR);
      },
      [&](std::size_t K) {
        const PAGEJOB& J = WORK[K];
        if (J.UNIT == std::string::npos)
          return "write \"" + SHOWNNAME(DIR + "/" + MORE[J.FROM].NAME) + "\"";
        return "write the pages of \"" + SHOWNNAME(UNITS[J.UNIT].PATH) + "\"";
      },
      FAILURE);
  if (!FAILURE.empty()) WRITEERRORLINE(std::string(PROGRAMNAME()) + ": cannot " + FAILURE + "\n");
  return STATUS;
}

// Documents the units that REDO marks with JOBS workers, the others keeping their RESULTS,
// showing each unit's lines in unit order as the results come in, and on a terminal (PROGRESS)
// the progress line. The names of the files each unit's run may create are added to the site's
// list before they are created. Gives back 0, or the exit status of a site that cannot go on, or
// is interrupted, its message written.
[[nodiscard]] int DOCUMENTUNITS(const std::vector<UNIT>& UNITS, int JOBS, bool PROGRESS,
                                const SITEFOLDER& S, const std::string& DIR,
                                const std::string& SETTINGS, const READING& HOW,
                                PLATFORM& MACHINE, const std::vector<bool>& REDO,
                                std::vector<UNITRESULT>& RESULTS) {
  std::vector<bool> ARRIVED(UNITS.size(), false);
  std::size_t SHOWN = 0, FINISHED = 0;
  std::string FAILURE;
  std::vector<UNIT> SOME;  // the units documented again, and the place of each in UNITS
  std::vector<std::size_t> PLACE;
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (REDO[I]) {
      SOME.push_back(UNITS[I]);
      PLACE.push_back(I);
    } else {
      ARRIVED[I] = true;
      ++FINISHED;
    }
  const auto SHOWREADY = [&] {
    for (; SHOWN < UNITS.size() && ARRIVED[SHOWN]; ++SHOWN) SHOWUNIT(UNITS[SHOWN], RESULTS[SHOWN]);
  };
  SHOWREADY();
  std::vector<UNITRESULT> GOT;
  const auto SHOWARRIVED = [&](std::size_t K) {
    const std::size_t I = PLACE[K];
    RESULTS[I] = std::move(GOT[K]);
    ARRIVED[I] = true;
    ++FINISHED;
    if (PROGRESS) WRITE("\r\x1b[K");
    SHOWREADY();
    if (PROGRESS) {
      TEXTCOLOR(7);
      WRITE("[" + std::to_string(FINISHED) + "/" + std::to_string(UNITS.size()) + "] " +
            SHOWNNAME(UNITS[I].PATH));
      FLUSHCONSOLE();
    }
  };
  const int STATUS = RUNWORKERS(
      *S.SYS, MACHINE, SOME, JOBS, S.FD, DIR, SETTINGS, GOT, SHOWARRIVED,
      [&](const std::vector<std::string>& PATHS) { return ADDTOLIST(S, PATHS); }, FAILURE,
      &HOW.ROOTS);
  if (PROGRESS) WRITE("\r\x1b[K");
  // A site that cannot go on, or is interrupted, stops here: the project pages and the files of
  // the earlier list stay as they were.
  if (!FAILURE.empty()) WRITEERRORLINE(std::string(PROGRAMNAME()) + ": cannot " + FAILURE + "\n");
  return STATUS;
}

// Of the project files MORE of P and PARTS, those that may have changed since they were made
// from the results before the units CHANGED changed: every one without CHANGED.
std::vector<PROJECTFILE> MOREAGAIN(const std::vector<PROJECTFILE>& MORE, const PROJECTDATA& P,
                                   const std::vector<SEARCHPART>& PARTS,
                                   const std::vector<CHANGEDRESULT>* CHANGED) {
  if (CHANGED == nullptr) return MORE;
  const std::vector<bool> AGAIN = FILESAGAIN(P, PARTS, *CHANGED);
  std::vector<PROJECTFILE> SOME;
  for (std::size_t K = 0; K < MORE.size(); ++K)
    if (AGAIN[K]) SOME.push_back(MORE[K]);
  return SOME;
}

// Writes the project pages and the list of every file of the run, then removes the files of the
// earlier list that this run did not write; WRITTEN gets the files that the list names, and
// LEFTOVERS whether some of them could not be removed. Gives back the failed operation that
// stopped it. The pages of the site's own of the units that APIWANTED marks are written by JOBS
// workers of MACHINE; a site that cannot go on while they write, or is interrupted, stops there
// with its status, its message written. The names are in ORDER (NAMEORDER). Of the names and
// coverage pages and the search's parts only those that the units CHANGED may change are made,
// when CHANGED is given.
SITESTOP WRITESITE(const FOUND& F, const std::vector<UNITRESULT>& RESULTS,
                   const PAGECOLOURS& COLOURS, SITEFOLDER& S, const std::string& DIR,
                   const READING& HOW, POSIXPLATFORM& MACHINE, int JOBS,
                   const std::vector<bool>& APIWANTED, std::vector<std::string>& WRITTEN,
                   bool& LEFTOVERS, std::vector<NAMEREF> ORDER,
                   const std::vector<CHANGEDRESULT>* CHANGED) {
  const std::vector<UNIT>& UNITS = F.UNITS;
  const std::vector<SITEFILE> FRAMESETS = MAKEFRAMESETS(UNITS, RESULTS);
  APISITE API(*S.SYS, UNITS, RESULTS, HOW);
  const PROJECTDATA PROJECT = MAKEPROJECT(UNITS, RESULTS, std::move(ORDER));
  const std::vector<SEARCHPART> PARTS = SEARCHPARTS(PROJECT);
  const std::vector<PROJECTFILE> MORE = MOREOWNFILES(PROJECT, PARTS, COLOURS);
  std::vector<std::string> FILES(std::begin(PROJECTPAGENAMES), std::end(PROJECTPAGENAMES));
  for (const SITEFILE& P : FRAMESETS) FILES.push_back(P.NAME);
  for (const PROJECTFILE& P : MORE) FILES.push_back(P.NAME);
  for (std::string& NAME : API.FILES()) FILES.push_back(std::move(NAME));
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    for (const std::string& NAME : RESULTS[I].FILES) FILES.push_back(UNITS[I].REL + "/" + NAME);
  NEWLIST L = PLANLIST(S, std::move(FILES), F.KEPT);
  // Until the old files are gone the list names them too, so that none is left unnamed by a run
  // cut short in between. The framesets are many: the list names them first, and they are put in
  // place a few at a time, so that their new files never hold more descriptors than a few; the
  // shell and the project pages that link to them come last.
  if (auto WHY = PUTLIST(S.FILES, DIR, LISTTEXT(L.FILES, L.GONE)); WHY) return WHY;
  std::string MADE;  // the folder last made for a file of a folder of the site's own
  std::size_t STAGED = std::size(PROJECTPAGENAMES) + 1;
  for (const SITEFILE& F : FRAMESETS) {
    if (auto WHY = MAKEFOLDEROF(S, DIR, F.NAME, MADE); WHY) return WHY;
    if (auto WHY = STAGESITEFILE(S.FILES, DIR, F.NAME, F.BYTES); WHY) return WHY;
    if (auto WHY = PUTAFEW(S.FILES, DIR, ++STAGED); WHY) return WHY;
  }
  if (auto WHY = PUTSITEINPLACE(S.FILES, DIR); WHY) return WHY;
  // The units' pages of the site's own, and the names and coverage pages and the search's parts,
  // which the project pages and the shell lead to.
  if (const int STATUS = WRITEAPIPAGES(API, UNITS, RESULTS,
                                       MOREAGAIN(MORE, PROJECT, PARTS, CHANGED), COLOURS, S, DIR,
                                       MACHINE, JOBS, APIWANTED))
    return STOPWITH(STATUS);
  for (const char* NAME : PROJECTPAGENAMES)
    if (auto WHY = STAGEOWNFILE(
            S.FILES, DIR, NAME,
            [&](PAGEOUT& OUT) { WRITEOWNFILE(NAME, PROJECT, PARTS, COLOURS, OUT); });
        WHY)
      return WHY;
  if (auto WHY = PUTSITEINPLACE(S.FILES, DIR); WHY) return WHY;
  if (!L.GONE.empty()) {
    REMOVEGONE(S, L);
    if (auto WHY = PUTLIST(S.FILES, DIR, LISTTEXT(L.FILES)); WHY) return WHY;
  }
  WARNLIST(*S.SYS, L, DIR);
  WRITTEN = std::move(L.FILES);
  LEFTOVERS = L.UNREMOVED > 0;
  return {};
}

// The pages of the site's own of the units that APIWANTED marks, when nothing else of the site
// changes: written as WRITESITE writes them, and the list, which names the same files as before
// (WRITTEN), written anew for the names the units' runs added to it. Gives back the failed
// operation.
SITESTOP WRITEUNITPAGES(const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                        const PAGECOLOURS& COLOURS, SITEFOLDER& S, const std::string& DIR,
                        const READING& HOW, POSIXPLATFORM& MACHINE, int JOBS,
                        const std::vector<bool>& APIWANTED, std::vector<std::string>& WRITTEN) {
  APISITE API(*S.SYS, UNITS, RESULTS, HOW);
  if (const int STATUS =
          WRITEAPIPAGES(API, UNITS, RESULTS, {}, COLOURS, S, DIR, MACHINE, JOBS, APIWANTED))
    return STOPWITH(STATUS);
  WRITTEN = S.OLD;
  return PUTLIST(S.FILES, DIR, LISTTEXT(WRITTEN));
}

// The names' order of PLAN's results: the recorded one with the rows of the units documented
// again sorted in, where the units are those recorded, else sorted whole; PLAN keeps it for the
// records.
std::vector<NAMEREF> ORDEROF(RERUN& PLAN, const std::vector<UNIT>& UNITS) {
  std::vector<NAMEREF> ORDER = PLAN.FOUND && !PLAN.SETCHANGED
                                   ? NAMEORDER(UNITS, PLAN.RESULTS, PLAN.OLDORDER, PLAN.REDO)
                                   : NAMEORDER(UNITS, PLAN.RESULTS);
  std::string().swap(PLAN.OLDORDER);  // no longer wanted
  PLAN.NEWORDER = PACKEDORDER(ORDER);
  return ORDER;
}

// Writes what PLAN, once its units have their results, says may have changed of the site (the
// whole site or the units' pages of the site's own; nothing when nothing changed), then the
// records of the run. Gives back what stopped it.
SITESTOP WRITECHANGES(RERUN& PLAN, const FOUND& F, const PAGECOLOURS& COLOURS, SITEFOLDER& S,
                     const std::string& DIR, const READING& HOW, POSIXPLATFORM& MACHINE,
                     int JOBS) {
  std::vector<UNITRESULT>& RESULTS = PLAN.RESULTS;
  if (!SETTLERERUN(PLAN, F.UNITS, RESULTS)) return {};
  std::vector<std::string> WRITTEN;
  bool LEFTOVERS = false;
  std::vector<CHANGEDRESULT> CHANGED;  // the results changed, unless the project's files are
                                       // all made again
  for (const std::size_t I : PLAN.CHANGED)
    if (!PLAN.WHOLE) CHANGED.push_back({I, &PLAN.OLDRESULTS.at(I)});
  if (auto STOP = PLAN.PROJECTAGAIN ? WRITESITE(F, RESULTS, COLOURS, S, DIR, HOW, MACHINE, JOBS,
                                                PLAN.APIAGAIN, WRITTEN, LEFTOVERS,
                                                ORDEROF(PLAN, F.UNITS),
                                                PLAN.WHOLE ? nullptr : &CHANGED)
                                    : WRITEUNITPAGES(F.UNITS, RESULTS, COLOURS, S, DIR, HOW,
                                                     MACHINE, JOBS, PLAN.APIAGAIN, WRITTEN);
      STOP)
    return STOP;
  return WRITERECORDS(S, DIR, PLAN.KEY, F.UNITS, RESULTS, F.KEPT, WRITTEN, LEFTOVERS, PLAN);
}

// The summary line, with the folders that were UNREADABLE, then the PROGRAMS left out, then the
// includes that were not found, and the project's share of documented declarations with one
// decimal; the exit status: 4 when that share is below the bound of "--fail-under", else 0 when
// every unit was documented and every folder could be looked into, else 1. Programs left out and
// includes not found do not change it.
int SUMMARY(const std::vector<UNITRESULT>& RESULTS, std::size_t UNREADABLE, std::size_t PROGRAMS,
            const OPTIONS& O) {
  std::size_t DOCUMENTED = 0, HINTS = 0, WARNINGS = 0, NOTFOUND = 0;
  for (const UNITRESULT& R : RESULTS) {
    NOTFOUND += R.NOTFOUND;
    DOCUMENTED += R.AT == OUTCOME::COMPLETED;
    HINTS += R.HINTS;
    WARNINGS += R.WARNINGS;
  }
  const SHARE TOTAL = SHAREOF(RESULTS);
  TEXTCOLOR(15);
  WRITELN(std::to_string(RESULTS.size()) + " units: " + std::to_string(DOCUMENTED) +
          " documented, " + std::to_string(RESULTS.size() - DOCUMENTED) + " failed; " +
          std::to_string(HINTS) + " hints, " + std::to_string(WARNINGS) + " warnings" +
          (UNREADABLE == 0   ? ""
           : UNREADABLE == 1 ? ", 1 folder unreadable"
                             : ", " + std::to_string(UNREADABLE) + " folders unreadable") +
          (PROGRAMS == 0   ? ""
           : PROGRAMS == 1 ? ", 1 program left out"
                           : ", " + std::to_string(PROGRAMS) + " programs left out") +
          (NOTFOUND == 0   ? ""
           : NOTFOUND == 1 ? ", 1 include not found"
                           : ", " + std::to_string(NOTFOUND) + " includes not found") +
          ", " + PERCENTTEXT(TOTAL) + " documented");
  if (O.FAILUNDER && BELOW(TOTAL.DOCUMENTED, TOTAL.DECLARED, O.FAILBOUND)) {
    // and why, on standard error
    WRITEERRORLINE(std::string(PROGRAMNAME()) + ": " +
                   FAILTEXT(TOTAL, O.FAILBOUND, O.FAILWRITTEN) + "\n");
    return 4;
  }
  return DOCUMENTED == RESULTS.size() && UNREADABLE == 0 ? 0 : 1;
}

// The site's folder's mark of temporary names shared by the site's process and its page workers
// while the run lasts; once it is over, and no worker can hold a temporary file, the mark goes
// with whatever temporary files a worker cut short left, as a later run would take them away.
class SHAREDMARKSCOPE {
 public:
  explicit SHAREDMARKSCOPE(POSIXPLATFORM& M) : MACHINE(M) { MACHINE.SHAREDMARK = true; }
  ~SHAREDMARKSCOPE() {
    MACHINE.SHAREDMARK = false;
    REMOVELEFTOVERS(MACHINE);
  }
  SHAREDMARKSCOPE(const SHAREDMARKSCOPE&) = delete;
  SHAREDMARKSCOPE& operator=(const SHAREDMARKSCOPE&) = delete;

 private:
  POSIXPLATFORM& MACHINE;
};

// The run of a site with the options O, from the search of its tree to the summary line: the exit
// status the process ends with, the message of a run that stops short written.
int MAKESITE(POSIXPLATFORM& MACHINE, SITESYSTEM& SYSTEM, const OPTIONS& O) {
  READING HOW;
  HOW.ROOTS = INCLUDEROOTSOF(SYSTEM, O.PATHS, O.INCLUDEPATH);
  const FOUND FOUNDUNITS = FINDUNITS(SYSTEM, O.PATHS, O.EXCLUDE);
  if (FOUNDUNITS.WHY) return REPORTFAILURE(FOUNDUNITS.WHY);
  HOW.UNITPATH = O.UNITPATH;
  HOW.NOSOURCE = O.NOSOURCE;
  const std::vector<UNIT>& UNITS = FOUNDUNITS.UNITS;
  const std::string CLASH = FOLDERCLASH(UNITS);
  if (!CLASH.empty()) return REFUSE(CLASH, false);
  // The units and the project pages take the same bytes.
  std::string SETTINGS;
  if (auto WHY = READSETTINGSFILE(MACHINE, O.INI, SETTINGS); WHY) return REPORTFAILURE(WHY);
  const PAGECOLOURS COLOURS = COLOURSOF(SETTINGS);

  // The site's folder is locked from here until the process ends; a second run waits in
  // OPENSITE, and only then are the list read and leftovers removed.
  SITEFOLDER S;
  std::string REFUSED;
  if (auto WHY = OPENSITE(MACHINE, SYSTEM, O.DIR, S, REFUSED); WHY) return REPORTFAILURE(WHY);
  if (!REFUSED.empty()) return REFUSE(REFUSED, false);
  // From here on the site's files are named in its folder, temporary files included.
  MACHINE.FOLDER = S.FD;
  MACHINE.TAKEPROCESS();
  REMOVELEFTOVERS(MACHINE);
  const SHAREDMARKSCOPE MARK(MACHINE);
  // The folder is the site's from now on.
  if (auto WHY = READYLIST(S, O.DIR); WHY) return REPORTFAILURE(WHY);
  SHOWUNREADABLE(FOUNDUNITS);
  const int JOBS = O.JOBS > 0 ? O.JOBS : SYSTEM.CORES();
  // What the last run's records let this one take over.
  RERUN PLAN = PLANRERUN(S, RUNKEY(SYSTEM, O, SETTINGS), UNITS, FOUNDUNITS.KEPT);
  std::vector<UNITRESULT>& RESULTS = PLAN.RESULTS;
  if (const int STATUS = DOCUMENTUNITS(UNITS, JOBS, MACHINE.OUTISTERMINAL() && !O.QUIET, S, O.DIR,
                                       SETTINGS, HOW, MACHINE, PLAN.REDO, RESULTS))
    return STATUS;
  CLOSELIST(S);
  if (auto STOP = WRITECHANGES(PLAN, FOUNDUNITS, COLOURS, S, O.DIR, HOW, MACHINE, JOBS); STOP)
    return ENDOF(STOP);
  if (O.UNDOCUMENTED) SHOWUNDOCUMENTED(UNITS, RESULTS);
  return SUMMARY(RESULTS, FOUNDUNITS.UNREADABLE.size(), FOUNDUNITS.PROGRAMS, O);
}

}  // namespace

int SITE(POSIXPLATFORM& MACHINE, SITESYSTEM& SYSTEM) {
  SETFAILURESTATUS(SITEFAILED);  // a failure of the site's own steps, lack of memory included
  std::set_new_handler(OUTOFMEMORY);
  OPTIONS O;
  const std::string WRONG = READOPTIONS(MACHINE, O);
  if (!WRONG.empty()) return REFUSE(WRONG, true);
  if (O.HELP) {
    WRITE(USAGE);
    return 0;
  }
  if (O.VERSION) {
    WRITELN("kavrin2a-site " KAVRIN2A_VERSION);
    return 0;
  }
  for (const std::string& FOLDER : O.INCLUDEPATH) {
    NAMEKIND KIND;
    if (SYSTEM.PATHKIND(FOLDER, KIND, nullptr) != 0 || KIND != NAMEKIND::DIRECTORY)
      return REFUSE("\"--include-path\" wants a folder, not \"" + SHOWNNAME(FOLDER) + "\"", true);
  }
  return MAKESITE(MACHINE, SYSTEM, O);
}
