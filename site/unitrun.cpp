// A unit's run in-process: its folder, its settings, a fresh document on a platform of its own,
// and what the document holds when the run has ended.

#include "site/unitrun.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include "config/settings.h"
#include "driver/documentation.h"
#include "html/blocks.h"
#include "html/createhtml.h"
#include "runtime/ascii.h"
#include "runtime/heap.h"
#include "runtime/process.h"
#include "runtime/replace.h"
#include "runtime/sitesystem.h"

namespace {

// How a unit's run left the core: the exit status it asked for.
struct UNITENDED {
  int STATUS;
};

// The file operations of the site system's platform for units, with console text dropped and
// standard error kept; the source is opened from the folder the paths start from, every other
// name from the unit's folder.
struct UNITPLATFORM : PLATFORM {
  PLATFORM* FILES = nullptr;
  SITESYSTEM* SYS = nullptr;
  int ORIGIN = -1;
  int ORIGINERR = 0;  // why the folder the paths start from could not be opened
  std::string SOURCE;
  std::string ERRORS;

  int WRITEOUT(std::string_view) override { return 0; }
  int FLUSHOUT() override { return 0; }
  void WRITEERR(std::string_view BYTES) override { ERRORS += BYTES; }
  bool OUTISTERMINAL() override { return false; }
  bool ERRISTERMINAL() override { return FILES->ERRISTERMINAL(); }
  bool UTF8CONSOLE() override { return false; }
  void CONSOLECOLOURED() override {}
  int ARGCOUNT() override { return 0; }
  std::string ARG(int) override { return {}; }
  // The source is read only when it is a regular file, and may lie deeper than one path takes.
  int OPENIN(const std::string& NAME, int& HANDLE) override {
    if (NAME != SOURCE) return FILES->OPENIN(NAME, HANDLE);
    return SYS->OPENSOURCE(ORIGIN, NAME, HANDLE);
  }
  int OPENPLAIN(const std::string& NAME, int& HANDLE) override {
    return FILES->OPENPLAIN(NAME, HANDLE);
  }
  int READ(int HANDLE, char* BUF, int SIZE, int& GOT) override {
    return FILES->READ(HANDLE, BUF, SIZE, GOT);
  }
  int READAT(int HANDLE, long long AT, char* BUF, int SIZE, int& GOT) override {
    return FILES->READAT(HANDLE, AT, BUF, SIZE, GOT);
  }
  int CREATENEW(const std::string& NAME, int& HANDLE) override {
    return FILES->CREATENEW(NAME, HANDLE);
  }
  int WRITE(int HANDLE, std::string_view BYTES) override { return FILES->WRITE(HANDLE, BYTES); }
  int CLOSE(int HANDLE) override { return FILES->CLOSE(HANDLE); }
  int CREATEUNNAMED(int& HANDLE) override { return FILES->CREATEUNNAMED(HANDLE); }
  int NAMEFILE(int HANDLE, const std::string& NAME) override {
    return FILES->NAMEFILE(HANDLE, NAME);
  }
  int EXAMINE(const std::string& NAME, NAMEKIND& KIND, long long& SIZE) override {
    return FILES->EXAMINE(NAME, KIND, SIZE);
  }
  int RENAME(const std::string& FROM, const std::string& TO) override {
    return FILES->RENAME(FROM, TO);
  }
  int EXCHANGE(const std::string& ONE, const std::string& OTHER) override {
    return FILES->EXCHANGE(ONE, OTHER);
  }
  int REMOVE(const std::string& NAME) override { return FILES->REMOVE(NAME); }
  int LISTNAMES(std::vector<LISTED>& NAMES, std::size_t MOST) override {
    return FILES->LISTNAMES(NAMES, MOST);
  }
  void HOLDSIGNALS(bool HOLD) override { FILES->HOLDSIGNALS(HOLD); }
  int LOCKFOLDER(int FOLDERHANDLE, bool WAIT) override {
    return FILES->LOCKFOLDER(FOLDERHANDLE, WAIT);
  }
  unsigned PROCESSNUMBER() override { return FILES->PROCESSNUMBER(); }
  std::string ERRORTEXT(int ERR) override { return FILES->ERRORTEXT(ERR); }
  [[noreturn]] void EXIT(int STATUS) override { throw UNITENDED{STATUS}; }
  // The site learns every name a unit's run is about to create.
  TELLSITE TELL;
  bool WANTSCREATING() override { return static_cast<bool>(TELL); }
  int CREATING(const std::vector<std::string>& NAMES) override { return TELL(NAMES); }
};

UNITPLATFORM MACHINE;
UNITRESULT* COLLECTING = nullptr;

// What a unit's run stages before its pages.
const std::vector<std::string> SETTINGSFILE = {"kavrin.ini"};
bool SAWFATAL = false;

// The reporter of a unit's run: every shown diagnostic is kept; the core ends the run after a
// fatal one.
void COLLECT(DOCUMENT&, std::uint8_t KIND, const STRING& TEXT, std::uint16_t LINE) {
  COLLECTING->DIAGNOSTICS.push_back(DIAGNOSTIC{KIND, LINE, std::string(VIEW(TEXT))});
  if (KIND == ERRFATAL) SAWFATAL = true;
}

// Makes and opens the folder REL under SITEFD, one name at a time, never through a link: the
// handle, or minus the error number.
int OPENUNITFOLDER(SITESYSTEM& SYS, int SITEFD, const std::string& REL) {
  int AT = SITEFD;
  std::size_t FROM = 0;
  while (FROM <= REL.size()) {
    std::size_t TO = REL.find('/', FROM);
    if (TO == std::string::npos) TO = REL.size();
    const std::string PART = REL.substr(FROM, TO - FROM);
    FROM = TO + 1;
    if (PART.empty()) continue;
    int NEXT = -1;
    const int ERR = SYS.MAKEBELOW(AT, PART, NEXT);
    if (AT != SITEFD) SYS.CLOSE(AT);
    if (ERR != 0) return -ERR;
    AT = NEXT;
  }
  return AT;
}

std::string_view TRIMMED(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) S.remove_suffix(1);
  return S;
}

// The name a declaration declares: the text before the first STOP (a stored name may end before
// it), trimmed; the whole text when that gives none.
std::string NAMEBEFORE(std::string_view DECL, char STOP) {
  const std::string_view NAME = TRIMMED(DECL.substr(0, DECL.find(STOP)));
  return std::string(NAME.empty() ? DECL : NAME);
}

// The name a routine declares: after its keyword, up to "(", ";", ":" or a blank; the whole text
// when that gives none.
std::string ROUTINENAME(std::string_view DECL) {
  std::string_view REST = TRIMMED(DECL);
  const std::size_t BLANK = REST.find_first_of(" \t");
  const std::string KEYWORD = SMALLLETTERS(REST.substr(0, BLANK));
  if (BLANK == std::string_view::npos || (KEYWORD != "constructor" && KEYWORD != "destructor" &&
                                          KEYWORD != "procedure" && KEYWORD != "function"))
    return std::string(DECL);
  REST = TRIMMED(REST.substr(BLANK));
  const std::string_view NAME = REST.substr(0, REST.find_first_of("(;: \t"));
  return std::string(NAME.empty() ? DECL : NAME);
}

// The routines of one kind of an object, at most CAPACITY of them.
template <typename ROUTINES>
void ADDROUTINES(UNITRESULT& R, std::uint8_t KIND, const ROUTINES& T, int COUNT, int CAPACITY,
                 const std::string& PAGE) {
  if (T.AT == nullptr) return;
  for (int J = 1; J <= std::min(COUNT, CAPACITY); ++J)
    R.NAMES.push_back(DECLARED{KIND, ROUTINENAME(VIEW(T[J].EXPRESSION)), PAGE});
}

// An object page is written under its name whole; a name that cannot be a file of the folder
// has none.
bool PAGENAMEFITS(std::string_view NAME) {
  return NAME.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

void TAKEOBJECT(UNITRESULT& R, const OBJECT_RECORD& O) {
  const std::string_view NAME = VIEW(O.OBJECTNAME);
  const std::string PAGE = PAGENAMEFITS(NAME) ? std::string(NAME) + ".htm" : std::string();
  R.OBJECTTYPES.push_back(
      OBJECTTYPE{NAMEBEFORE(NAME, '='), std::string(TRIMMED(VIEW(O.INHERITEDNAME))), PAGE});
  R.NAMES.push_back(DECLARED{KINDOBJECT, R.OBJECTTYPES.back().NAME, PAGE});
  if (O.F.AT != nullptr)
    for (int J = 1; J <= std::min<int>(O.FS, MAXFIELDS); ++J)
      R.NAMES.push_back(DECLARED{KINDFIELD, NAMEBEFORE(VIEW(O.F[J].NAME), ':'), PAGE});
  ADDROUTINES(R, KINDCONSTRUCTOR, O.C, O.CS, MAXCONSTRUCTORS, PAGE);
  ADDROUTINES(R, KINDDESTRUCTOR, O.D, O.DS, MAXDESTRUCTORS, PAGE);
  ADDROUTINES(R, KINDMETHOD, O.M, O.MS, MAXMETHODS, PAGE);
}

// What the document holds at the end of the run: counts, names and the files of the folder.
void TAKEDOCUMENT(UNITRESULT& R, const DOCUMENTATION& D, bool PAGES) {
  const DOC_RECORD& DOC = D.DOC;
  R.UNITNAME = std::string(VIEW(DOC.UNITNAME));
  R.CONSTS = std::min<int>(DOC.GLOBALCONSTS, MAXGLOBALCONSTS);
  R.TYPES = std::min<int>(DOC.NORMALTYPES, MAXNORMALTYPES) +
            std::min<int>(DOC.RECORDTYPES, MAXRECORDTYPES);
  R.VARS = std::min<int>(DOC.GLOBALVARS, MAXGLOBALVARS);
  R.OBJECTS = std::min<int>(DOC.UOBJECTS, MAXOBJECTS);
  R.HINTS = D.COUNTHINTS;
  R.WARNINGS = D.COUNTWARNINGS;
  const std::string CONSTS = HASCONSTS(D) ? "consts.htm" : "";
  const std::string TYPES = HASTYPES(D) ? "types.htm" : "";
  const std::string VARS = HASVARS(D) ? "vars.htm" : "";
  for (int I = 1; I <= std::min<int>(DOC.GLOBALCONSTS, MAXGLOBALCONSTS); ++I)
    R.NAMES.push_back(
        DECLARED{KINDCONSTANT, NAMEBEFORE(VIEW(DOC.GLOBALCONST[I].EXPRESSION), '='), CONSTS});
  for (int I = 1; I <= std::min<int>(DOC.NORMALTYPES, MAXNORMALTYPES); ++I)
    R.NAMES.push_back(
        DECLARED{KINDTYPE, NAMEBEFORE(VIEW(DOC.NORMALTYPE[I].EXPRESSION), '='), TYPES});
  for (int I = 1; I <= std::min<int>(DOC.RECORDTYPES, MAXRECORDTYPES); ++I) {
    const RECORDDESC& T = DOC.RECORDTYPE[I];
    const std::string_view DECL = T.SLINES > 0 ? TEXTOF(T.SLINE[1]) : std::string_view();
    R.NAMES.push_back(DECLARED{KINDTYPE, NAMEBEFORE(DECL, '='), TYPES});
  }
  for (int I = 1; I <= std::min<int>(DOC.GLOBALVARS, MAXGLOBALVARS); ++I)
    R.NAMES.push_back(
        DECLARED{KINDVARIABLE, NAMEBEFORE(VIEW(DOC.GLOBALVAR[I].EXPRESSION), ':'), VARS});
  // An object whose declaration a fatal diagnostic cut short has no name and is no declaration.
  for (int I = 1; I <= std::min<int>(DOC.UOBJECTS, MAXOBJECTS); ++I)
    if (PAGES || !DOC.UOBJECT[I].OBJECTNAME.EMPTY()) TAKEOBJECT(R, DOC.UOBJECT[I]);
  R.FILES.push_back("kavrin.ini");
  if (!PAGES) return;
  // A page written twice (two objects of one name, an object named "unit") is one file.
  for (std::string& PAGE : PAGESOF(D))
    if (PAGENAMEFITS(PAGE) && std::find(R.FILES.begin(), R.FILES.end(), PAGE) == R.FILES.end())
      R.FILES.push_back(std::move(PAGE));
}

// The declarations of the run as its documented names give them: each member owned by the object
// type listed before it, no line known; a run that did not complete documents none of them.
void TAKEDECLARATIONS(UNITRESULT& R) {
  const bool DONE = R.AT == OUTCOME::COMPLETED;
  std::string OWNER;
  for (const DECLARED& N : R.NAMES) {
    if (N.KIND == KINDOBJECT) OWNER = N.NAME;
    const bool MEMBER = N.KIND > KINDOBJECT;
    R.DECLARATIONS.push_back(SITEDECLARATION{N.KIND, N.NAME, MEMBER ? OWNER : std::string(), 0,
                                             DONE, DONE ? N.PAGE : std::string()});
  }
}

// A zeroed document of its own pages, so that what a run leaves untouched takes no memory.
DOCUMENTATION* NEWDOCUMENT() {
  void* STORE = NEWZEROED(sizeof(DOCUMENTATION));
  return STORE != nullptr ? new (STORE) DOCUMENTATION : nullptr;
}

// The core's line on standard error without the program's name and the line end.
std::string FAILURETEXT(std::string ERRORS, int STATUS) {
  const std::string HEAD = std::string(PROGRAMNAME()) + ": ";
  if (ERRORS.compare(0, HEAD.size(), HEAD) == 0) ERRORS.erase(0, HEAD.size());
  const std::size_t END = ERRORS.find('\n');
  if (END != std::string::npos) ERRORS.erase(END);
  return ERRORS.empty() ? "the run ended with status " + std::to_string(STATUS) : ERRORS;
}

// Runs the core on the document in the current folder; the status it ended with, or -1 when its
// run came to an end of its own.
int RUNCORE(DOCUMENTATION& D, std::string_view SETTINGS) {
  try {
    D.STAGE.TOLDBEFORE(SETTINGSFILE);  // the site listed these before it gave the unit
    std::string_view OPERATION;
    if (int ERR = D.STAGE.STAGEFILE("kavrin.ini", SETTINGS, OPERATION))
      IOFAILURE(OPERATION, "kavrin.ini", ERR);
    std::string FAILED;
    if (int ERR = D.STAGE.PUTSTAGEDINPLACE(FAILED)) IOFAILURE("create", FAILED, ERR);
    D.REPORT = COLLECT;
    D.INIT(MACHINE, MACHINE.SOURCE);
    D.RUN();
    return -1;
  } catch (const UNITENDED& E) {
    // A run that fails while putting its files in place ends with interruptions held.
    MACHINE.HOLDSIGNALS(false);
    return E.STATUS;
  }
}

}  // namespace

std::vector<std::string> FIRSTFILES(unsigned PROCESS) { return FIRSTTOLD(SETTINGSFILE, PROCESS); }

void STARTUNITRUNS(SITESYSTEM& SYS) {
  MACHINE.SYS = &SYS;
  MACHINE.ORIGIN = -1;
  MACHINE.ORIGINERR = SYS.OPENFOLDER(".", MACHINE.ORIGIN);
  SETFAILURESTATUS(0);  // a unit's failure ends its run with the error number
  MACHINE.FILES = &SYS.TAKEUNITFILES();
  INSTALLPLATFORM(MACHINE);
  std::set_new_handler(OUTOFMEMORY);
}

UNITRESULT RUNUNIT(SITESYSTEM& SYS, const UNIT& U, int SITEFD, std::string_view SITENAME,
                   std::string_view SETTINGS, const TELLSITE& TELL) {
  UNITRESULT R;
  if (MACHINE.ORIGIN < 0) {
    R.FAILURE = "cannot open \".\": " + MACHINE.ERRORTEXT(MACHINE.ORIGINERR);
    R.ERR = MACHINE.ORIGINERR;
    return R;
  }
  MACHINE.ERRORS.clear();
  INSTALLPLATFORM(MACHINE);
  MACHINE.TELL = TELL;
  const int FOLDER = OPENUNITFOLDER(SYS, SITEFD, U.REL);
  const int ENTERERR = FOLDER < 0 ? -FOLDER : SYS.ENTERFOLDER(FOLDER);
  if (ENTERERR != 0) {
    const int ERR = ENTERERR;
    R.FAILURE = "cannot create \"" + SHOWNNAME(std::string(SITENAME) + "/" + U.REL) +
                "\": " + MACHINE.ERRORTEXT(ERR);
    R.ERR = ERR;
    if (FOLDER >= 0) SYS.CLOSE(FOLDER);
    MACHINE.TELL = nullptr;
    return R;
  }
  DOCUMENTATION* D = NEWDOCUMENT();
  if (D == nullptr) {
    R.FAILURE = "cannot allocate memory";
    R.ERR = ENOMEM;
  } else {
    // What the run extracted is read in its own heap until it is released.
    const ONHEAP HEAP(&D->STRINGS);
    // The settings file keeps its name: a source of that name is named by its path.
    MACHINE.SOURCE = U.PATH == "kavrin.ini" ? "./kavrin.ini" : U.PATH;
    COLLECTING = &R;
    SAWFATAL = false;
    const int STATUS = RUNCORE(*D, SETTINGS);
    R.AT = STATUS < 0 ? OUTCOME::COMPLETED : SAWFATAL ? OUTCOME::FATAL : OUTCOME::FAILED;
    if (R.AT == OUTCOME::FAILED) {
      R.FAILURE = FAILURETEXT(MACHINE.ERRORS, STATUS);
      R.ERR = STATUS;  // a failed file operation ends the core with its error number
    }
    // The pages are counted as the run's once it has got to writing them.
    TAKEDOCUMENT(R, *D, R.AT == OUTCOME::COMPLETED || (R.AT == OUTCOME::FAILED && D->L2 != 0));
    TAKEDECLARATIONS(R);
    D->RELEASESTRINGS();
    D->~DOCUMENTATION();
    FREEZEROED(D, sizeof(DOCUMENTATION));
  }
  MACHINE.TELL = nullptr;
  SYS.ENTERFOLDER(MACHINE.ORIGIN);
  SYS.CLOSE(FOLDER);
  COLLECTING = nullptr;
  return R;
}
