// The settings of "kavrin.ini" and the source lines of the unit.

#include "config/settings.h"

#include <cerrno>
#include <string>

#include "config/tini.h"
#include "model/useful.h"
#include "runtime/process.h"
#include "runtime/replace.h"

namespace {

// The settings reader of a run, given back however INIT is left: a run driven in-process can
// be abandoned inside the reading.
struct SETTINGSREADER {
  INIFILE INI{};
  ~SETTINGSREADER() { INI.DONE(); }
};

// The keys of section "COMMON" and the switches they set: on only for the value YES in any case.
struct SWITCH {
  const char* KEY;
  bool DOCUMENT::*FIELD;
};
constexpr SWITCH SWITCHES[] = {
    {"HINTS", &DOCUMENT::HINTS},         {"WARNINGS", &DOCUMENT::WARNINGS},
    {"UNITINFO", &DOCUMENT::UNITINFO},   {"CONSTINFO", &DOCUMENT::CONSTINFO},
    {"TYPEINFO", &DOCUMENT::TYPEINFO},   {"VARINFO", &DOCUMENT::VARINFO},
};

// The keys of section "COLORS" and the colours they set, copied as they stand.
struct COLOUR {
  const char* KEY;
  STRING DOCUMENT::*FIELD;
};
constexpr COLOUR COLOURS[] = {
    {"BARBACK", &DOCUMENT::BARBACK},     {"BARSELECT", &DOCUMENT::BARSELECT},
    {"MAINBACK", &DOCUMENT::MAINBACK},   {"FIELDNAME", &DOCUMENT::FIELDNAME},
    {"FIELDTYPE", &DOCUMENT::FIELDTYPE}, {"CONST", &DOCUMENT::CONSTFORE},
    {"DESC", &DOCUMENT::DESCFORE},
};

// A key or section name as compared: without blanks and tabs, upper case.
STRING KEYOF(STRING S) {
  DELALLZEROS(S);
  return USTRING(S);
}

}  // namespace

void READSETTINGS(DOCUMENT& D) {
  READSETTINGSFROM(D, "kavrin.ini");
  // Temporary files of a run that was interrupted go now, whatever becomes of this one.
  REMOVELEFTOVERS();
}

void READSETTINGSFROM(DOCUMENT& D, const std::string& NAME) {
  SETTINGSREADER READER;
  INIFILE& INI = READER.INI;
  INI.INIT(NAME, D.F);  // the source's reader, whose buffer the source's first bytes take next
  FORSETTINGS(
      INI,
      [](bool COMMON, const STRING& KEY, const STRING& VALUE, void* TO) {
        DOCUMENT& D = *static_cast<DOCUMENT*>(TO);
        if (COMMON) {
          for (const SWITCH& W : SWITCHES)
            if (KEY == W.KEY) D.*W.FIELD = USTRING(VALUE) == "YES";
        } else {
          for (const COLOUR& C : COLOURS)
            if (KEY == C.KEY) D.*C.FIELD = VALUE;
        }
      },
      &D);
  INI.DONE();
}

void FORSETTINGS(const INIFILE& INI, SETTINGTAKER TAKE, void* TO) {
  for (int I = 1; I <= INI.GETPARAGRAPHX(); ++I) {
    const auto P = static_cast<std::uint8_t>(I);
    const STRING SECTION = KEYOF(INI.GETPARAGRAPH(P));
    const bool COMMON = SECTION == "COMMON";
    if (!COMMON && SECTION != "COLORS") continue;
    for (int J = 1; J <= INI.GETPARAMETERX(P); ++J) {
      const auto N = static_cast<std::uint8_t>(J);
      TAKE(COMMON, KEYOF(INI.GETPARAMETER(P, N)), INI.GETVALUE(P, N), TO);
    }
  }
}

namespace {

// The name the source was opened by, for the lines read only when first asked for.
std::string SOURCENAME;

// Adds the lines of F to the table until it holds UPTO lines, F ends, or with INTERFACEONLY the
// interface does, and answers 0 or the error of a read that failed. The lines that end within
// the buffer are taken in one go; a line that runs past its end, or the last line when it has
// no line end, is read across.
int ADDFROM(TEXTFILE& F, SOURCELINES& T, int UPTO, bool INTERFACEONLY) {
  int ERR = 0;
  while (T.COUNT < UPTO && !(INTERFACEONLY && T.FIRSTEND != 0) && !ENDOFFILE(F, ERR) &&
         ERR == 0) {
    const int TAKEN = T.ADDLINES(F.BUF + F.NEXT, F.BUF + F.FILL, INTERFACEONLY);
    F.NEXT += TAKEN;
    if (TAKEN > 0) continue;
    const char* LINE = nullptr;
    int LEN = 0;
    if ((ERR = READLNVIEW(F, LINE, LEN)) != 0) break;
    T.ADDRAW(LINE, LEN);
  }
  return ERR;
}

// The FETCHER of the lines after the interface: they are read from where they start.
void FETCHWAITING(SOURCELINES& T, int UPTO, void* FROM) {
  DOCUMENT& D = *static_cast<DOCUMENT*>(FROM);
  READFROM(D.F, T.WAITINGAT);
  int ERR = ADDFROM(D.F, T, UPTO, false);
  const int CERR = CLOSEFILE(D.F);
  if (ERR == 0) ERR = CERR;
  if (ERR != 0) IOFAILURE("read", SOURCENAME, ERR);
}

}  // namespace

void LOADSOURCE(DOCUMENT& D, const std::string& FILENAME) {
  TEXTFILE& F = D.F;
  SOURCENAME = FILENAME;
  if (int ERR = OPENREAD(FILENAME, F)) IOFAILURE("open", FILENAME, ERR);
  D.FLINES = 0;
  D.FLINE.CLEAR();
  // Lines past the table are not loaded; the run decides whether the interface fits. The lines
  // after the one that ends the interface are seldom read: in a file that can be read again from
  // anywhere they are only counted, and read when first asked for.
  SOURCELINES& T = D.FLINE;
  int ERR = ADDFROM(F, T, MAXLINES, true);
  if (ERR == 0 && T.FIRSTEND != 0 && REREADABLE(F)) {
    T.WAITINGAT = NEXTAT(F);
    int WAITING = 0;
    ERR = SKIPLINES(F, MAXLINES - T.COUNT, WAITING);
    T.WAITING = static_cast<std::uint16_t>(WAITING);
  } else if (ERR == 0) {
    ERR = ADDFROM(F, T, MAXLINES, false);
  }
  if (ERR == 0) D.LINESCUT = T.LINES() == MAXLINES && !ENDOFFILE(F, ERR);
  D.FLINES = static_cast<std::uint16_t>(T.LINES());
  if (ERR != 0) {
    CLOSEFILE(F);  // a run driven in-process goes on to other units
    IOFAILURE("read", FILENAME, ERR);
  }
  // A file whose lines wait stays open for them, for as long as the table has its FETCH.
  if (T.WAITING > 0) {
    T.FETCH = FETCHWAITING;
    T.FETCHFROM = &D;
  } else if (int CERR = CLOSEFILE(F)) {
    IOFAILURE("read", FILENAME, CERR);
  }
}

void CLOSESOURCE(DOCUMENT& D) {
  if (D.FLINE.FETCH == nullptr) return;
  CLOSEFILE(D.F);
  D.FLINE.FETCH = nullptr;
}
