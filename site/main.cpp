// kavrin2a-site: every unit of a project documented into one site.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "config/settings.h"
#include "driver/documentation.h"
#include "model/records.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/posix.h"
#include "runtime/process.h"
#include "runtime/replace.h"
#include "site/manifest.h"
#include "site/options.h"
#include "runtime/folders.h"
#include "site/projectpages.h"
#include "site/shell.h"
#include "site/tree.h"
#include "site/workers.h"

namespace {

POSIXPLATFORM MACHINE;

// Ends the run for a wrong command line or a site that cannot be made: the message on standard
// error and exit status 2.
[[noreturn]] void REFUSE(const std::string& WHY, bool USAGELINE) {
  std::string LINE = std::string(PROGRAMNAME()) + ": " + WHY + "\n";
  if (USAGELINE) LINE += std::string(USAGE, std::string_view(USAGE).find('\n') + 1);
  WRITEERRORLINE(LINE);
  HALT(2);
}

// The bytes of the settings file: FILE, or "kavrin.ini" when there is one (NAME is set to the
// file read, or left empty).
std::string READSETTINGSFILE(const std::string& FILE, std::string& NAME) {
  NAME = FILE.empty() ? "kavrin.ini" : FILE;
  const int FD = ::open(NAME.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (FD < 0 && errno == ENOENT && FILE.empty()) {
    NAME.clear();
    return {};
  }
  if (FD < 0) IOFAILURE("open", NAME, errno);
  std::string BYTES;
  const int ERR = READREST(FD, BYTES);
  ::close(FD);
  if (ERR != 0) IOFAILURE("read", NAME, ERR);
  return BYTES;
}

// The colours of the settings file NAME, none when there is no file.
PAGECOLOURS COLOURSOF(const std::string& NAME) {
  if (NAME.empty()) return {};
  void* AT = NEWZEROED(sizeof(DOCUMENTATION));
  if (AT == nullptr) OUTOFMEMORY();
  auto* D = static_cast<DOCUMENTATION*>(AT);
  READSETTINGSFROM(*D, NAME);
  PAGECOLOURS C{std::string(VIEW(D->MAINBACK)), std::string(VIEW(D->BARBACK)),
                std::string(VIEW(D->BARSELECT)), std::string(VIEW(D->DESCFORE))};
  FREEZEROED(AT, sizeof(DOCUMENTATION));
  return C;
}

// The console lines of a unit: each diagnostic in the compilers' form, or its failure.
void SHOWUNIT(const UNIT& U, const UNITRESULT& R) {
  const std::string PATH = SHOWNNAME(U.PATH);
  const auto LINE = [&](int LINE, std::uint8_t KIND, const std::string& TEXT) {
    TEXTCOLOR(9);
    WRITE(PATH + ":" + std::to_string(LINE) + ": ");
    TEXTCOLOR(KIND == ERRHINT ? 10 : KIND == ERRWARNING ? 14 : 12);
    WRITE(KIND == ERRHINT ? "hint: " : KIND == ERRWARNING ? "warning: " : "fatal: ");
    TEXTCOLOR(15);
    WRITELN(SHOWNNAME(TEXT));
  };
  for (const DIAGNOSTIC& D : R.DIAGNOSTICS) LINE(D.LINE, D.KIND, D.TEXT);
  if (R.AT == OUTCOME::FAILED) LINE(0, ERRFATAL, R.FAILURE);
}

// Stages the file NAME of the site's folder; a failure ends the run.
void STAGE(const std::string& DIR, const std::string& NAME, std::string_view BYTES) {
  std::string_view OPERATION;
  if (int ERR = STAGEFILE(NAME, BYTES, OPERATION)) IOFAILURE(OPERATION, DIR + "/" + NAME, ERR);
}

void PUTINPLACE(const std::string& DIR) {
  std::string FAILED;
  if (int ERR = PUTSTAGEDINPLACE(FAILED)) IOFAILURE("create", DIR + "/" + FAILED, ERR);
}

// Documents the units with JOBS workers, showing each unit's lines in unit order as the results
// come in, and on a terminal (PROGRESS) the progress line.
std::vector<UNITRESULT> DOCUMENTUNITS(const std::vector<UNIT>& UNITS, int JOBS, bool PROGRESS,
                                      const SITEFOLDER& S, const std::string& DIR,
                                      const std::string& SETTINGS) {
  std::vector<UNITRESULT> RESULTS;
  std::vector<bool> ARRIVED(UNITS.size(), false);
  std::size_t SHOWN = 0, FINISHED = 0;
  std::string FAILURE;
  const int STATUS = RUNWORKERS(UNITS, JOBS, S.FD, DIR, SETTINGS, RESULTS, [&](std::size_t I) {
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
  }, FAILURE);
  if (PROGRESS) WRITE("\r\x1b[K");
  // A site that cannot go on, or is interrupted, ends here: the project pages and the files of
  // the earlier list stay as they were.
  if (!FAILURE.empty()) WRITEERRORLINE(std::string(PROGRAMNAME()) + ": cannot " + FAILURE + "\n");
  if (STATUS != 0) HALT(STATUS);
  return RESULTS;
}

// Writes the project pages and the list of every file of the run, then removes the files of the
// earlier list that this run did not write.
void WRITESITE(const FOUND& F, const std::vector<UNITRESULT>& RESULTS, const PAGECOLOURS& COLOURS,
               const SITEFOLDER& S, const std::string& DIR) {
  const std::vector<UNIT>& UNITS = F.UNITS;
  const std::vector<SITEFILE> OWN = MAKESITEFILES(UNITS, RESULTS, COLOURS);
  std::vector<std::string> FILES;
  for (const SITEFILE& P : OWN) FILES.push_back(P.NAME);
  for (std::size_t I = 0; I < UNITS.size(); ++I)
    for (const std::string& NAME : RESULTS[I].FILES) FILES.push_back(UNITS[I].REL + "/" + NAME);
  // The files of folders that could not be looked at stay listed.
  for (const std::string& OLD : S.OLD)
    if (INKEPT(OLD, F.KEPT)) FILES.push_back(OLD);
  const std::set<std::string> NOW(FILES.begin(), FILES.end());
  // Until the old files are gone the list names them too, so that none is left unnamed by a run
  // cut short in between.
  std::vector<std::string> BOTH = FILES;
  for (const std::string& OLD : S.OLD)
    if (NOW.count(OLD) == 0) BOTH.push_back(OLD);
  // The framesets are many: the list names them first, and they are put in place a few at a
  // time, so that their new files never hold more descriptors than a few; the shell and the
  // project pages that link to them come last.
  STAGE(DIR, std::string(MANIFESTNAME), LISTTEXT(BOTH));
  PUTINPLACE(DIR);
  std::string MADE;  // the folder last made for a frameset
  for (std::size_t I = std::size(PROJECTPAGENAMES); I < OWN.size(); ++I) {
    const std::string FOLDER = OWN[I].NAME.substr(0, OWN[I].NAME.rfind('/') + 1);
    if (FOLDER != MADE) {
      if (int ERR = MAKEFOLDERS(S.FD, FOLDER)) IOFAILURE("create", DIR + "/" + FOLDER, ERR);
      MADE = FOLDER;
    }
    STAGE(DIR, OWN[I].NAME, OWN[I].BYTES);
    if ((I + 1) % 64 == 0) PUTINPLACE(DIR);
  }
  for (std::size_t I = 0; I < std::size(PROJECTPAGENAMES); ++I)
    STAGE(DIR, OWN[I].NAME, OWN[I].BYTES);
  STAGE(DIR, std::string(MANIFESTNAME), LISTTEXT(BOTH));
  PUTINPLACE(DIR);
  if (BOTH.size() == FILES.size()) return;
  REMOVEUNLISTED(S, NOW, F.KEPT, DIR);
  STAGE(DIR, std::string(MANIFESTNAME), LISTTEXT(FILES));
  PUTINPLACE(DIR);
}

// The summary line; the exit status: 0 when every unit was documented, else 1.
int SUMMARY(const std::vector<UNITRESULT>& RESULTS) {
  std::size_t DOCUMENTED = 0, HINTS = 0, WARNINGS = 0;
  for (const UNITRESULT& R : RESULTS) {
    DOCUMENTED += R.AT == OUTCOME::COMPLETED;
    HINTS += R.HINTS;
    WARNINGS += R.WARNINGS;
  }
  TEXTCOLOR(15);
  WRITELN(std::to_string(RESULTS.size()) + " units: " + std::to_string(DOCUMENTED) +
          " documented, " + std::to_string(RESULTS.size() - DOCUMENTED) + " failed; " +
          std::to_string(HINTS) + " hints, " + std::to_string(WARNINGS) + " warnings");
  return DOCUMENTED == RESULTS.size() ? 0 : 1;
}

[[noreturn]] void SITE() {
  SETFAILURESTATUS(3);  // a failure of the site's own steps, lack of memory included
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
  const FOUND FOUNDUNITS = FINDUNITS(O.PATHS);
  const std::vector<UNIT>& UNITS = FOUNDUNITS.UNITS;
  const std::string CLASH = FOLDERCLASH(UNITS);
  if (!CLASH.empty()) REFUSE(CLASH, false);
  std::string SETTINGSNAME;
  const std::string SETTINGS = READSETTINGSFILE(O.INI, SETTINGSNAME);
  const PAGECOLOURS COLOURS = COLOURSOF(SETTINGSNAME);

  SITEFOLDER S;
  const std::string REFUSED = OPENSITE(O.DIR, S);
  if (!REFUSED.empty()) REFUSE(REFUSED, false);
  // From here on the site's files are named in its folder, temporary files included.
  MACHINE.FOLDER = S.FD;
  MACHINE.TAKEPROCESS();
  REMOVELEFTOVERS();
  if (!S.LISTED) {  // the folder is the site's from now on, even if this run is cut short
    STAGE(O.DIR, std::string(MANIFESTNAME), LISTTEXT({}));
    PUTINPLACE(O.DIR);
  }
  const int CORES = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
  const std::vector<UNITRESULT> RESULTS =
      DOCUMENTUNITS(UNITS, O.JOBS > 0 ? O.JOBS : std::max(1, CORES),
                    MACHINE.OUTISTERMINAL() && !O.QUIET, S, O.DIR, SETTINGS);
  WRITESITE(FOUNDUNITS, RESULTS, COLOURS, S, O.DIR);
  HALT(SUMMARY(RESULTS));
}

}  // namespace

int main(int argc, char** argv) {
  MACHINE.ARGC = argc;
  MACHINE.ARGV = argv;
  MACHINE.TAKEPROCESS();
  INSTALLPLATFORM(MACHINE);
  SETPROGRAMNAME("kavrin2a-site");
  SITE();
}
