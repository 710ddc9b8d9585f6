// kavrin2a-site: every unit of a project documented into one site.

#include "site/main.h"

#include <algorithm>
#include <cerrno>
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
#include "site/apirun.h"
#include "site/manifest.h"
#include "site/options.h"
#include "site/pageout.h"
#include "site/projectpages.h"
#include "site/shell.h"
#include "site/tree.h"
#include "site/workers.h"

namespace {

// Ends the run for a wrong command line or a site that cannot be made: the message on standard
// error and exit status 2.
[[noreturn]] void REFUSE(const std::string& WHY, bool USAGELINE) {
  std::string LINE = std::string(PROGRAMNAME()) + ": " + WHY + "\n";
  if (USAGELINE) LINE += SYNOPSIS();
  WRITEERRORLINE(LINE);
  HALT(2);
}

// The bytes of the settings file, read once: FILE, or "kavrin.ini" when there is one (none:
// no bytes).
std::string READSETTINGSFILE(const std::string& FILE) {
  const std::string NAME = FILE.empty() ? "kavrin.ini" : FILE;
  std::string BYTES;
  std::string_view OPERATION;
  const int ERR = READWHOLEFILE(NAME, BYTES, OPERATION);
  if (ERR == ENOENT && OPERATION == "open" && FILE.empty()) return {};
  if (ERR != 0) IOFAILURE(OPERATION, NAME, ERR);
  return BYTES;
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

// Stages the file NAME of the site's folder with FILES; a failure ends the run.
void STAGESITEFILE(STAGER& FILES, const std::string& DIR, const std::string& NAME,
                   std::string_view BYTES) {
  std::string_view OPERATION;
  if (int ERR = FILES.STAGEFILE(NAME, BYTES, OPERATION))
    IOFAILURE(OPERATION, DIR + "/" + NAME, ERR);
}

// Stages the file NAME of the site's own with FILES, written in pieces as it is made; a failure
// ends the run.
void STAGEOWNFILE(STAGER& FILES, const std::string& DIR, const std::string& NAME,
                  const std::vector<UNIT>& UNITS, const std::vector<UNITRESULT>& RESULTS,
                  const PAGECOLOURS& COLOURS) {
  std::string_view OPERATION;
  const int ERR = FILES.STAGEPIECES(
      NAME,
      [&](const STAGER::PIECE& TAKE) {
        PAGEOUT OUT(TAKE);
        WRITEOWNFILE(NAME, UNITS, RESULTS, COLOURS, OUT);
      },
      OPERATION);
  if (ERR != 0) IOFAILURE(OPERATION, DIR + "/" + NAME, ERR);
}

// Puts what FILES staged in place; a failure ends the run.
void PUTSITEINPLACE(STAGER& FILES, const std::string& DIR) {
  std::string FAILED;
  if (int ERR = FILES.PUTSTAGEDINPLACE(FAILED)) IOFAILURE("create", DIR + "/" + FAILED, ERR);
}

// Makes the folder of the site's file NAME unless it is MADE, the folder last made, which it
// then is; a failure ends the run.
void MAKEFOLDEROF(const SITEFOLDER& S, const std::string& DIR, const std::string& NAME,
                  std::string& MADE) {
  const std::string FOLDER = NAME.substr(0, NAME.rfind('/') + 1);
  if (FOLDER == MADE) return;
  const int MADEFD = S.SYS->OPENMADEPATH(S.FD, FOLDER);
  if (MADEFD < 0) IOFAILURE("create", DIR + "/" + FOLDER, -MADEFD);
  if (MADEFD != S.FD) S.SYS->CLOSE(MADEFD);
  MADE = FOLDER;
}

// Documents the units with JOBS workers, showing each unit's lines in unit order as the results
// come in, and on a terminal (PROGRESS) the progress line. The names of the files each unit's run
// may create are added to the site's list before they are created.
std::vector<UNITRESULT> DOCUMENTUNITS(const std::vector<UNIT>& UNITS, int JOBS, bool PROGRESS,
                                      const SITEFOLDER& S, const std::string& DIR,
                                      const std::string& SETTINGS, const READING& HOW) {
  std::vector<UNITRESULT> RESULTS;
  std::vector<bool> ARRIVED(UNITS.size(), false);
  std::size_t SHOWN = 0, FINISHED = 0;
  std::string FAILURE;
  const auto SHOWARRIVED = [&](std::size_t I) {
    ARRIVED[I] = true;
    ++FINISHED;
    if (PROGRESS) WRITE("\r\x1b[K");
    for (; SHOWN < UNITS.size() && ARRIVED[SHOWN]; ++SHOWN) SHOWUNIT(UNITS[SHOWN], RESULTS[SHOWN]);
    if (PROGRESS) {
      TEXTCOLOR(7);
      WRITE("[" + std::to_string(FINISHED) + "/" + std::to_string(UNITS.size()) + "] " +
            SHOWNNAME(UNITS[I].PATH));
      FLUSHCONSOLE();
    }
  };
  const int STATUS = RUNWORKERS(
      *S.SYS, UNITS, JOBS, S.FD, DIR, SETTINGS, RESULTS, SHOWARRIVED,
      [&](const std::vector<std::string>& PATHS) { return ADDTOLIST(S, PATHS); }, FAILURE,
      &HOW.ROOTS);
  if (PROGRESS) WRITE("\r\x1b[K");
  // A site that cannot go on, or is interrupted, ends here: the project pages and the files of
  // the earlier list stay as they were.
  if (!FAILURE.empty()) WRITEERRORLINE(std::string(PROGRAMNAME()) + ": cannot " + FAILURE + "\n");
  if (STATUS != 0) HALT(STATUS);
  return RESULTS;
}

// Writes the project pages and the list of every file of the run, then removes the files of the
// earlier list that this run did not write. The units' pages of the site's own are written by
// JOBS workers of MACHINE.
void WRITESITE(const FOUND& F, const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& COLOURS,
               SITEFOLDER& S, const std::string& DIR, const READING& HOW, POSIXPLATFORM& MACHINE,
               int JOBS) {
  const std::vector<UNIT>& UNITS = F.UNITS;
  const std::vector<SITEFILE> FRAMESETS = MAKEFRAMESETS(UNITS, RESULTS);
  APISITE API(*S.SYS, UNITS, RESULTS, HOW);
  std::vector<std::string> FILES(std::begin(PROJECTPAGENAMES), std::end(PROJECTPAGENAMES));
  for (const SITEFILE& P : FRAMESETS) FILES.push_back(P.NAME);
  for (std::string& NAME : API.FILES()) FILES.push_back(std::move(NAME));
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    for (const std::string& NAME : RESULTS[I].FILES) FILES.push_back(UNITS[I].REL + "/" + NAME);
  NEWLIST L = PLANLIST(S, std::move(FILES), F.KEPT);
  // Until the old files are gone the list names them too, so that none is left unnamed by a run
  // cut short in between. The framesets are many: the list names them first, and they are put in
  // place a few at a time, so that their new files never hold more descriptors than a few; the
  // shell and the project pages that link to them come last.
  STAGESITEFILE(S.FILES, DIR, std::string(MANIFESTNAME), LISTTEXT(L.FILES, L.GONE));
  PUTSITEINPLACE(S.FILES, DIR);
  std::string MADE;  // the folder last made for a file of a folder of the site's own
  for (std::size_t I = 0; I < FRAMESETS.size(); ++I) {
    MAKEFOLDEROF(S, DIR, FRAMESETS[I].NAME, MADE);
    STAGESITEFILE(S.FILES, DIR, FRAMESETS[I].NAME, FRAMESETS[I].BYTES);
    if ((I + std::size(PROJECTPAGENAMES) + 1) % 64 == 0) PUTSITEINPLACE(S.FILES, DIR);
  }
  PUTSITEINPLACE(S.FILES, DIR);
  // The API pages, source pages and the units' index files, listed already, are written by
  // workers, unit by unit, each worker with the site's tables as this process holds them, and
  // put in place a few at a time as well.
  // A unit of many declarations is two jobs, its API page and its other files, and the largest
  // go first, so that no worker is left with one long job at the end.
  constexpr std::size_t MANY = 5000;
  std::vector<std::pair<std::size_t, APIPART>> PARTS;
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (API.HASPAGE(I) && RESULTS[I].API.size() >= MANY)
      for (const APIPART P : {APIPART::PAGE, APIPART::OTHERS}) PARTS.emplace_back(I, P);
  std::stable_sort(PARTS.begin(), PARTS.end(), [&](const auto& A, const auto& B) {
    return RESULTS[A.first].API.size() > RESULTS[B.first].API.size();
  });
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    if (API.HASPAGE(I) && RESULTS[I].API.size() < MANY) PARTS.emplace_back(I, APIPART::ALL);
  std::string FAILURE;
  const int STATUS = RUNJOBS(
      *S.SYS, PARTS.size(), JOBS,
      [&] {
        // Temporary names and interruptions of the worker's own.
        INSTALLPLATFORM(MACHINE);
        MACHINE.TAKEPROCESS();
      },
      [&](std::size_t K) {
        STAGER PAGES;
        std::string FOLDER;  // the folder last made for a file
        std::size_t STAGED = 0;
        WRITEAPI(API, PARTS[K].first, COLOURS,
                 [&](const std::string& NAME, const std::function<void(PAGEOUT&)>& WRITE) {
                   MAKEFOLDEROF(S, DIR, NAME, FOLDER);
                   std::string_view OPERATION;
                   const int ERR = PAGES.STAGEPIECES(
                       NAME,
                       [&](const STAGER::PIECE& TAKE) {
                         PAGEOUT OUT(TAKE);
                         WRITE(OUT);
                       },
                       OPERATION);
                   if (ERR != 0) IOFAILURE(OPERATION, DIR + "/" + NAME, ERR);
                   if (++STAGED % 64 == 0) PUTSITEINPLACE(PAGES, DIR);
                 },
                 PARTS[K].second);
        PUTSITEINPLACE(PAGES, DIR);
      },
      [&](std::size_t K) {
        return "write the pages of \"" + SHOWNNAME(UNITS[PARTS[K].first].PATH) + "\"";
      },
      FAILURE);
  if (!FAILURE.empty()) WRITEERRORLINE(std::string(PROGRAMNAME()) + ": cannot " + FAILURE + "\n");
  if (STATUS != 0) HALT(STATUS);
  for (const char* NAME : PROJECTPAGENAMES)
    STAGEOWNFILE(S.FILES, DIR, NAME, UNITS, RESULTS, COLOURS);
  PUTSITEINPLACE(S.FILES, DIR);
  if (!L.GONE.empty()) {
    REMOVEGONE(S, L);
    STAGESITEFILE(S.FILES, DIR, std::string(MANIFESTNAME), LISTTEXT(L.FILES));
    PUTSITEINPLACE(S.FILES, DIR);
  }
  WARNLIST(L, DIR);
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

}  // namespace

void SITE(POSIXPLATFORM& MACHINE, SITESYSTEM& SYSTEM) {
  SETFAILURESTATUS(SITEFAILED);  // a failure of the site's own steps, lack of memory included
  std::set_new_handler(OUTOFMEMORY);
  OPTIONS O;
  const std::string WRONG = READOPTIONS(O);
  if (!WRONG.empty()) REFUSE(WRONG, true);
  if (O.HELP) {
    WRITE(USAGE);
    HALT(0);
  }
  if (O.VERSION) {
    WRITELN("kavrin2a-site " KAVRIN2A_VERSION);
    HALT(0);
  }
  for (const std::string& FOLDER : O.INCLUDEPATH) {
    NAMEKIND KIND;
    if (SYSTEM.PATHKIND(FOLDER, KIND, nullptr) != 0 || KIND != NAMEKIND::DIRECTORY)
      REFUSE("\"--include-path\" wants a folder, not \"" + SHOWNNAME(FOLDER) + "\"", true);
  }
  READING HOW;
  HOW.ROOTS = INCLUDEROOTSOF(SYSTEM, O.PATHS, O.INCLUDEPATH);
  const FOUND FOUNDUNITS = FINDUNITS(SYSTEM, O.PATHS, O.EXCLUDE);
  HOW.UNITPATH = O.UNITPATH;
  HOW.NOSOURCE = O.NOSOURCE;
  const std::vector<UNIT>& UNITS = FOUNDUNITS.UNITS;
  const std::string CLASH = FOLDERCLASH(UNITS);
  if (!CLASH.empty()) REFUSE(CLASH, false);
  // The units and the project pages take the same bytes.
  const std::string SETTINGS = READSETTINGSFILE(O.INI);
  const PAGECOLOURS COLOURS = COLOURSOF(SETTINGS);

  // The site's folder is locked from here until the process ends; a second run waits in
  // OPENSITE, and only then are the list read and leftovers removed.
  SITEFOLDER S;
  const std::string REFUSED = OPENSITE(SYSTEM, O.DIR, S);
  if (!REFUSED.empty()) REFUSE(REFUSED, false);
  // From here on the site's files are named in its folder, temporary files included.
  MACHINE.FOLDER = S.FD;
  MACHINE.TAKEPROCESS();
  REMOVELEFTOVERS();
  READYLIST(S, O.DIR);  // the folder is the site's from now on
  SHOWUNREADABLE(FOUNDUNITS);
  const int JOBS = O.JOBS > 0 ? O.JOBS : SYSTEM.CORES();
  const std::vector<UNITRESULT> RESULTS =
      DOCUMENTUNITS(UNITS, JOBS, MACHINE.OUTISTERMINAL() && !O.QUIET, S, O.DIR, SETTINGS, HOW);
  CLOSELIST(S);
  WRITESITE(FOUNDUNITS, RESULTS, COLOURS, S, O.DIR, HOW, MACHINE, JOBS);
  if (O.UNDOCUMENTED) SHOWUNDOCUMENTED(UNITS, RESULTS);
  HALT(SUMMARY(RESULTS, FOUNDUNITS.UNREADABLE.size(), FOUNDUNITS.PROGRAMS, O));
}
