// A unit's run in-process: its folder, its settings, a fresh document on a platform of its own,
// and what the document holds when the run has ended.

#include "site/run/unitrun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "config/settings.h"
#include "driver/documentation.h"
#include "pascal/declarations.h"
#include "html/blocks.h"
#include "html/createhtml.h"
#include "runtime/ascii.h"
#include "runtime/heap.h"
#include "runtime/platform.h"
#include "runtime/process.h"
#include "runtime/replace.h"
#include "runtime/sitesystem.h"
#include "site/pages/apirun.h"

// The site system's platform for units, which a unit's run is handed: its files, with console
// text dropped and standard error kept; the source is opened from the folder the paths start from,
// every other name from the unit's folder. The site learns every name a run is about to create.
// Only a lack of memory ends a unit's run on the way, and the worker with it (EXIT, passed on).
struct UNITPLATFORM : PLATFORMWRAPPER {
  SITESYSTEM* SYS = nullptr;
  int ORIGIN = -1;
  int ORIGINERR = 0;  // why the folder the paths start from could not be opened
  std::string SOURCE;
  std::string ERRORS;
  TELLSITE TELL;

  int WRITEOUT(std::string_view) override { return 0; }
  int FLUSHOUT() override { return 0; }
  void WRITEERR(std::string_view BYTES) override { ERRORS += BYTES; }
  bool OUTISTERMINAL() override { return false; }
  bool UTF8CONSOLE() override { return false; }
  void CONSOLECOLOURED() override {}
  int ARGCOUNT() override { return 0; }
  std::string ARG(int) override { return {}; }
  // The source is read only when it is a regular file, and may lie deeper than one path takes.
  int OPENIN(const std::string& NAME, int& HANDLE) override {
    if (NAME != SOURCE) return TARGET->OPENIN(NAME, HANDLE);
    return SYS->OPENSOURCE(ORIGIN, NAME, HANDLE);
  }
  bool WANTSCREATING() override { return static_cast<bool>(TELL); }
  int CREATING(const std::vector<std::string>& NAMES) override { return TELL(NAMES); }
};

namespace {

// What a unit's run stages before its pages.
std::vector<std::string> SETTINGSFILE() { return {"kavrin.ini"}; }

// The document of a unit's run, with what its reporter keeps.
struct UNITDOCUMENT : DOCUMENTATION {
  UNITRESULT* COLLECTING = nullptr;
};

// The reporter of a unit's run: every shown diagnostic is kept; the core stops its run after a
// fatal one.
void COLLECT(DOCUMENT& D, std::uint8_t KIND, const STRING& TEXT, std::uint16_t LINE) {
  UNITDOCUMENT& U = static_cast<UNITDOCUMENT&>(D);
  U.COLLECTING->DIAGNOSTICS.push_back(DIAGNOSTIC{KIND, LINE, std::string(VIEW(TEXT))});
}

// An object page is written under its name whole; a name that cannot be a file of the folder
// has none.
bool PAGENAMEFITS(std::string_view NAME) {
  return NAME.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The page of an object, empty when its name cannot be one.
std::string OBJECTPAGE(const OBJECT_RECORD& O) {
  const std::string_view NAME = VIEW(O.OBJECTNAME);
  return PAGENAMEFITS(NAME) ? std::string(NAME) + ".htm" : std::string();
}

// What the document holds at the end of the run: counts and the files of the folder.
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
  R.FILES.push_back("kavrin.ini");
  if (!PAGES) return;
  // A page written twice (two objects of one name, an object named "unit") is one file.
  for (std::string& PAGE : PAGESOF(D))
    if (PAGENAMEFITS(PAGE) && std::find(R.FILES.begin(), R.FILES.end(), PAGE) == R.FILES.end())
      R.FILES.push_back(std::move(PAGE));
}

// The kind of declaration that a tag letter documents, or -1 for a letter that documents none.
int TAGKIND(char TAG) {
  switch (TAG) {
    case 'S': return KINDCONSTANT;
    case 'T': return KINDTYPE;
    case 'V': return KINDVARIABLE;
    case 'O': return KINDOBJECT;
    case 'F': return KINDFIELD;
    case 'C': return KINDCONSTRUCTOR;
    case 'D': return KINDDESTRUCTOR;
    case 'M': return KINDMETHOD;
    default: return -1;
  }
}

// The first name inside an object's parentheses: its ancestor, empty for none.
std::string FIRSTIDENTIFIER(std::string_view S) {
  const auto PART = [](char C) {
    const auto B = static_cast<unsigned char>(C);
    return (B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z') || (B >= '0' && B <= '9') ||
           B == '_' || B >= 128;
  };
  while (!S.empty() && !PART(S.front())) S.remove_prefix(1);
  std::size_t N = 0;
  while (N < S.size() && PART(S[N])) ++N;
  return std::string(S.substr(0, N));
}

// The lines of LINE, 1 to LINES, "\n"-joined: a description as the unit's pages show it.
template <typename TABLE>
std::string JOINEDLINES(int LINES, const TABLE& LINE) {
  std::string S;
  for (int K = 1; K <= LINES; ++K) {
    if (K > 1) S += '\n';
    S += TEXTOF(LINE[K]);
  }
  return S;
}

// Whether the loaded line TEXT declares a record type, as the core tells one: "record" after its
// "=".
bool DECLARESRECORD(std::string_view TEXT) {
  const std::size_t EQUALS = TEXT.find('=');
  return EQUALS != std::string_view::npos &&
         SMALLLETTERS(TEXT.substr(EQUALS)).find("record") != std::string::npos;
}

// The description of each tag block of a completed run, in the order of the blocks (BLOCKLINE),
// as the unit's pages show it; "" for a block of no entry. The blocks of one letter fill the
// entries of their kind in turn, a member's those of its object.
std::vector<std::string> BLOCKDESCRIPTIONS(const DOCUMENTATION& D) {
  const DOC_RECORD& DOC = D.DOC;
  std::vector<std::string> R(static_cast<std::size_t>(D.BLOCKLINES));
  int CONSTS = 0, VARS = 0, NORMAL = 0, RECORDS = 0;
  const int OBJECTS = std::min<int>(DOC.UOBJECTS, MAXOBJECTS);
  std::vector<std::array<int, 4>> MEMBERS(static_cast<std::size_t>(OBJECTS) + 1, {0, 0, 0, 0});
  for (int B = 0; B < D.BLOCKLINES; ++B) {
    const BLOCKLINE_RECORD& BL = D.BLOCKLINE[B];
    std::string& TEXT = R[static_cast<std::size_t>(B)];
    const bool INOBJECT = BL.OBJECT >= 1 && BL.OBJECT <= OBJECTS;
    const OBJECT_RECORD* O = INOBJECT ? &DOC.UOBJECT[BL.OBJECT] : nullptr;
    std::array<int, 4>* COUNT = INOBJECT ? &MEMBERS[BL.OBJECT] : nullptr;
    switch (BL.TAG) {
      case 'S':
        if (++CONSTS <= std::min<int>(DOC.GLOBALCONSTS, MAXGLOBALCONSTS))
          TEXT = JOINEDLINES(DOC.GLOBALCONST[CONSTS].LINES, DOC.GLOBALCONST[CONSTS].LINE);
        break;
      case 'V':
        if (++VARS <= std::min<int>(DOC.GLOBALVARS, MAXGLOBALVARS))
          TEXT = JOINEDLINES(DOC.GLOBALVAR[VARS].LINES, DOC.GLOBALVAR[VARS].LINE);
        break;
      case 'T':
        if (BL.DECLLINE >= 1 && BL.DECLLINE <= D.FLINES &&
            DECLARESRECORD(VIEW(D.FLINE.LINEAT(BL.DECLLINE)))) {
          if (++RECORDS <= std::min<int>(DOC.RECORDTYPES, MAXRECORDTYPES))
            TEXT = JOINEDLINES(DOC.RECORDTYPE[RECORDS].LINES, DOC.RECORDTYPE[RECORDS].LINE);
        } else if (++NORMAL <= std::min<int>(DOC.NORMALTYPES, MAXNORMALTYPES)) {
          TEXT = JOINEDLINES(DOC.NORMALTYPE[NORMAL].LINES, DOC.NORMALTYPE[NORMAL].LINE);
        }
        break;
      case 'O':
        if (O != nullptr) TEXT = JOINEDLINES(O->OBJECTDESC.LINES, O->OBJECTDESC.LINE);
        break;
      case 'F':
        if (O != nullptr && ++(*COUNT)[0] <= O->FS)
          TEXT = JOINEDLINES(O->F[(*COUNT)[0]].LINES, O->F[(*COUNT)[0]].LINE);
        break;
      case 'C':
        if (O != nullptr && ++(*COUNT)[1] <= O->CS)
          TEXT = JOINEDLINES(O->C[(*COUNT)[1]].LINES, O->C[(*COUNT)[1]].LINE);
        break;
      case 'D':
        if (O != nullptr && ++(*COUNT)[2] <= O->DS)
          TEXT = JOINEDLINES(O->D[(*COUNT)[2]].LINES, O->D[(*COUNT)[2]].LINE);
        break;
      case 'M':
        if (O != nullptr && ++(*COUNT)[3] <= O->MS)
          TEXT = JOINEDLINES(O->M[(*COUNT)[3]].LINES, O->M[(*COUNT)[3]].LINE);
        break;
      default: break;
    }
  }
  return R;
}

// Which tag block documents each of FOUND, -1 for none: of a completed run's blocks, the first
// whose page shows the declaration's name. The blocks whose page shows no declaration are kept in
// R as tags that document none.
std::vector<int> DOCUMENTINGBLOCKS(UNITRESULT& R, const DOCUMENTATION& D,
                                   const std::vector<DECLARATION>& FOUND, bool DONE) {
  std::vector<int> TAGGED;
  std::vector<SHOWNSTRETCH> STRETCHES;
  if (DONE) {
    for (int B = 0; B < D.BLOCKLINES; ++B) {
      const BLOCKLINE_RECORD& BL = D.BLOCKLINE[B];
      if (TAGKIND(BL.TAG) < 0) continue;
      TAGGED.push_back(B);
      STRETCHES.push_back(SHOWNSTRETCH{BL.DECLLINE, BL.SHOWNLINE, BL.SHOWNEND});
    }
  }
  const SHOWING SHOWN = SHOWNDECLARATIONS(FOUND, STRETCHES);
  for (std::size_t K = 0; K < TAGGED.size(); ++K) {
    const BLOCKLINE_RECORD& BL = D.BLOCKLINE[TAGGED[K]];
    if (!SHOWN.SHOWS[K])
      R.STRAYTAGS.push_back(STRAYTAG{static_cast<std::uint8_t>(TAGKIND(BL.TAG)), BL.TAGLINE});
  }
  // Whichever block documents a declaration first gives its page.
  std::vector<int> BLOCKOF(FOUND.size(), -1);
  for (std::size_t K = 0; K < FOUND.size(); ++K)
    if (SHOWN.FIRST[K] >= 0) BLOCKOF[K] = TAGGED[static_cast<std::size_t>(SHOWN.FIRST[K])];
  return BLOCKOF;
}

// The pages of a unit's folder that its tag blocks belong on.
class BLOCKPAGES {
 public:
  explicit BLOCKPAGES(const DOCUMENTATION& D)
      : DOC(D.DOC),
        CONSTS(HASCONSTS(D) ? "consts.htm" : ""),
        TYPES(HASTYPES(D) ? "types.htm" : ""),
        VARS(HASVARS(D) ? "vars.htm" : "") {}

  // The object type of the block BL, or null for none.
  const OBJECT_RECORD* OBJECTOF(const BLOCKLINE_RECORD& BL) const {
    const int K = BL.OBJECT;
    return K >= 1 && K <= std::min<int>(DOC.UOBJECTS, MAXOBJECTS) ? &DOC.UOBJECT[K] : nullptr;
  }

  // The page that shows the block BL, "" for none.
  std::string PAGEOF(const BLOCKLINE_RECORD& BL) const {
    if (BL.TAG == 'S') return CONSTS;
    if (BL.TAG == 'T') return TYPES;
    if (BL.TAG == 'V') return VARS;
    const OBJECT_RECORD* O = OBJECTOF(BL);
    return O != nullptr ? OBJECTPAGE(*O) : std::string();
  }

 private:
  const DOC_RECORD& DOC;
  const std::string CONSTS, TYPES, VARS;
};

// The declarations that the scanner finds in the lines the run loaded, whatever its end. Those of
// a completed run are documented where the page of a tag block shows their names, on the page of
// the first such block; the blocks whose page shows no declaration are kept as tags that
// document none. The object types are then the documented ones, each with its ancestor. TAGS, when
// given, gets the description of the block that documents each declaration ("" for none).
void TAKEDECLARATIONS(UNITRESULT& R, const DOCUMENTATION& D,
                      std::vector<std::string>* TAGS = nullptr) {
  const bool DONE = R.AT == OUTCOME::COMPLETED;
  std::vector<std::string_view> LINES;
  LINES.reserve(D.FLINES);
  for (int I = 1; I <= D.FLINES; ++I) LINES.push_back(VIEW(D.FLINE.LINEAT(I)));
  const std::vector<DECLARATION> FOUND = SCANDECLARATIONS(LINES);
  const std::vector<int> BLOCKOF = DOCUMENTINGBLOCKS(R, D, FOUND, DONE);
  if (TAGS != nullptr && DONE) {
    const std::vector<std::string> DESCRIPTIONS = BLOCKDESCRIPTIONS(D);
    TAGS->assign(FOUND.size(), std::string());
    for (std::size_t K = 0; K < FOUND.size(); ++K)
      if (BLOCKOF[K] >= 0) (*TAGS)[K] = DESCRIPTIONS[static_cast<std::size_t>(BLOCKOF[K])];
  }
  const BLOCKPAGES PAGES(D);
  std::vector<OBJECTTYPE> DOCUMENTEDTYPES;
  for (std::size_t K = 0; K < FOUND.size(); ++K) {
    const DECLARATION& F = FOUND[K];
    const bool DOCUMENTED = BLOCKOF[K] >= 0;
    const BLOCKLINE_RECORD* BL = DOCUMENTED ? &D.BLOCKLINE[BLOCKOF[K]] : nullptr;
    R.ADDDECLARATION(static_cast<std::uint8_t>(F.KIND), F.NAME, F.OWNER,
                     static_cast<std::uint32_t>(F.LINE), DOCUMENTED,
                     DOCUMENTED ? PAGES.PAGEOF(*BL) : std::string());
    if (!DOCUMENTED || F.KIND != DECLARATIONKIND::OBJECTTYPE) continue;
    const OBJECT_RECORD* O = BL->TAG == 'O' ? PAGES.OBJECTOF(*BL) : nullptr;
    DOCUMENTEDTYPES.push_back(
        OBJECTTYPE{F.NAME, O != nullptr ? FIRSTIDENTIFIER(VIEW(O->INHERITEDNAME)) : std::string(),
                   std::string(R.PAGEOF(R.DECLARATIONS.back()))});
  }
  R.OBJECTTYPES = std::move(DOCUMENTEDTYPES);
}

// A zeroed document of its own pages, so that what a run leaves untouched takes no memory.
UNITDOCUMENT* NEWDOCUMENT() {
  void* STORE = NEWZEROED(sizeof(UNITDOCUMENT));
  return STORE != nullptr ? new (STORE) UNITDOCUMENT : nullptr;
}

// Gives back a document of NEWDOCUMENT with what it holds.
void FREEDOCUMENT(UNITDOCUMENT* D) {
  D->RELEASESTRINGS();
  D->~UNITDOCUMENT();
  FREEZEROED(D, sizeof(UNITDOCUMENT));
}

// A document of NEWDOCUMENT for a run of R, or null with R failed for want of memory.
UNITDOCUMENT* DOCUMENTFOR(UNITRESULT& R) {
  UNITDOCUMENT* D = NEWDOCUMENT();
  if (D == nullptr) {
    R.FAILURE = "cannot allocate memory";
    R.ERR = ENOMEM;
  }
  return D;
}

// The name a unit's run reads its source by: the settings file keeps its name, so a source of
// that name is named by its path.
std::string RUNSOURCENAME(const UNIT& U) {
  return U.PATH == "kavrin.ini" ? "./kavrin.ini" : U.PATH;
}

// For a unit whose run could not start: its source's lines loaded as a run loads them, and the
// declarations they hold, every one undocumented. A source that cannot be read declares nothing.
void READDECLARATIONS(UNITPLATFORM& M, const UNIT& U, UNITRESULT& R) {
  UNITDOCUMENT* D = DOCUMENTFOR(R);
  if (D == nullptr) return;
  const ONHEAP HEAP(&D->STRINGS);
  M.SOURCE = RUNSOURCENAME(U);
  // A failure to read it is not the unit's failure, which came first.
  if (!LOADSOURCE(M, *D, M.SOURCE)) TAKEDECLARATIONS(R, *D);
  FREEDOCUMENT(D);
}

// The core's line on standard error without the program's name and the line end.
std::string FAILURETEXT(std::string ERRORS, int STATUS) {
  const std::string HEAD = std::string(PROGRAMNAME()) + ": ";
  if (ERRORS.compare(0, HEAD.size(), HEAD) == 0) ERRORS.erase(0, HEAD.size());
  const std::size_t END = ERRORS.find('\n');
  if (END != std::string::npos) ERRORS.erase(END);
  return ERRORS.empty() ? "the run ended with status " + std::to_string(STATUS) : ERRORS;
}

// Runs the core on the document in the current folder: how far it got, and what stopped it.
RUNOUTCOME RUNCORE(UNITPLATFORM& MACHINE, DOCUMENTATION& D, std::string_view SETTINGS) {
  D.USE(MACHINE);  // the settings file is staged before INIT
  D.STAGE.TOLDBEFORE(SETTINGSFILE());  // the site listed these before it gave the unit
  RUNOUTCOME OUTCOME;
  std::string_view OPERATION;
  std::string FAILED;
  if (int ERR = D.STAGE.STAGEFILE("kavrin.ini", SETTINGS, OPERATION)) {
    OUTCOME.WHY = FILEFAILURE(OPERATION, "kavrin.ini", ERR);
  } else if ((ERR = D.STAGE.PUTSTAGEDINPLACE(FAILED)) != 0) {
    OUTCOME.WHY = FILEFAILURE("create", FAILED, ERR);
  } else {
    D.REPORT = COLLECT;
    OUTCOME = D.INIT(MACHINE, MACHINE.SOURCE);
    if (!OUTCOME) OUTCOME = D.RUN();
  }
  if (!OUTCOME) return OUTCOME;
  // What the run staged and did not put in place goes, and a run that failed while putting its
  // files in place holds interruptions no longer.
  D.STAGE.DISCARDSTAGED();
  MACHINE.HOLDSIGNALS(false);
  return OUTCOME;
}

// Runs the core on the unit U in the current folder, its document one of its own, and keeps in R
// how far the run got, its failure, its pages and the declarations of the lines it loaded; TAGS
// gets the description of the block that documents each declaration.
void RUNDOCUMENT(UNITPLATFORM& M, const UNIT& U, std::string_view SETTINGS, UNITRESULT& R,
                 std::vector<std::string>& TAGS) {
  UNITDOCUMENT* D = DOCUMENTFOR(R);
  if (D == nullptr) return;
  // What the run extracted is read in its own heap until it is released.
  const ONHEAP HEAP(&D->STRINGS);
  M.SOURCE = RUNSOURCENAME(U);
  D->COLLECTING = &R;
  const RUNOUTCOME CORE = RUNCORE(M, *D, SETTINGS);
  R.AT = !CORE ? OUTCOME::COMPLETED : CORE.WHY.FATAL ? OUTCOME::FATAL : OUTCOME::FAILED;
  if (R.AT == OUTCOME::FAILED) {
    // The line kavrin2a writes on standard error, and the status it ends with: the error number.
    CONSOLEOUT CON(M);
    const int STATUS = REPORTFAILURE(M, CON, CORE.WHY);
    R.FAILURE = FAILURETEXT(M.ERRORS, STATUS);
    R.ERR = STATUS;
  }
  // The pages are counted as the run's once it has got to writing them.
  TAKEDOCUMENT(R, *D, CORE.REACHED >= RUNSTAGE::EXTRACTED);
  TAKEDECLARATIONS(R, *D, &TAGS);
  FREEDOCUMENT(D);
}

}  // namespace

std::vector<std::string> FIRSTFILES(unsigned PROCESS) { return FIRSTTOLD(SETTINGSFILE(), PROCESS); }

UNITRUNS::UNITRUNS(SITESYSTEM& SYS, const INCLUDEROOTS* ROOTS)
    : MACHINE(std::make_unique<UNITPLATFORM>()),
      BEFORE(INSTALLEDPLATFORM()),
      BEFOREPROCESS(INSTALLEDPROCESS()),
      ROOTS(ROOTS != nullptr ? *ROOTS : INCLUDEROOTS{}) {
  MACHINE->SYS = &SYS;
  MACHINE->ORIGINERR = SYS.OPENFOLDER(".", MACHINE->ORIGIN);
  SETFAILURESTATUS(0);  // a unit's failure ends its run with the error number
  MACHINE->TARGET = &SYS.TAKEUNITFILES();
  // The lock of the site's folder, which the process shares with the one it was forked from.
  MACHINE->FOLDERLOCKED = BEFORE != nullptr && BEFORE->FOLDERLOCKED;
  INSTALLPLATFORM(*MACHINE);
  std::set_new_handler(OUTOFMEMORY);
}

UNITRUNS::~UNITRUNS() {
  if (MACHINE->ORIGIN >= 0) MACHINE->SYS->CLOSE(MACHINE->ORIGIN);
  if (BEFORE != nullptr) SETPLATFORM(*BEFORE, BEFOREPROCESS);
}

UNITRESULT UNITRUNS::RUN(const UNIT& U, int SITEFD, std::string_view SITENAME,
                         std::string_view SETTINGS, const TELLSITE& TELL) {
  SITESYSTEM& SYS = *MACHINE->SYS;
  UNITPLATFORM& M = *MACHINE;
  UNITRESULT R;
  if (M.ORIGIN < 0) {
    R.FAILURE = "cannot open \".\": " + M.ERRORTEXT(M.ORIGINERR);
    R.ERR = M.ORIGINERR;
    return R;
  }
  M.ERRORS.clear();
  INSTALLPLATFORM(M);
  M.TELL = TELL;
  const int FOLDER = SYS.OPENMADEPATH(SITEFD, U.REL);
  const int ENTERERR = FOLDER < 0 ? -FOLDER : SYS.ENTERFOLDER(FOLDER);
  if (ENTERERR != 0) {
    const int ERR = ENTERERR;
    R.FAILURE = "cannot create \"" + SHOWNNAME(std::string(SITENAME) + "/" + U.REL) +
                "\": " + M.ERRORTEXT(ERR);
    R.ERR = ERR;
    if (FOLDER >= 0) SYS.CLOSE(FOLDER);
    M.TELL = nullptr;
    READDECLARATIONS(M, U, R);
    READAPI(SYS, U, ROOTS, R);
    return R;
  }
  std::vector<std::string> TAGS;  // the description of the block of each declaration
  RUNDOCUMENT(M, U, SETTINGS, R, TAGS);
  M.TELL = nullptr;
  SYS.ENTERFOLDER(M.ORIGIN);
  SYS.CLOSE(FOLDER);
  // A source the core read but the site's reading cannot fails the unit.
  const int ERR = READAPI(SYS, U, ROOTS, R, TAGS);
  if (ERR != 0 && R.AT == OUTCOME::COMPLETED) {
    R.AT = OUTCOME::FAILED;
    R.FAILURE = "cannot read \"" + SHOWNNAME(U.PATH) + "\": " + M.ERRORTEXT(ERR);
    R.ERR = ERR;
  }
  return R;
}
