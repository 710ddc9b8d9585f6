// The settings of "kavrin.ini" and the source lines of the unit.

#include "config/settings.h"

#include <cerrno>
#include <string>

#include "config/tini.h"
#include "model/useful.h"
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

FAILURE READSETTINGS(FILEPLATFORM& P, DOCUMENT& D) {
  if (auto F = READSETTINGSFROM(P, D, "kavrin.ini"); F) return F;
  // Temporary files of a run that was interrupted go now, whatever becomes of this one.
  REMOVELEFTOVERS(P);
  return FAILURE{};
}

FAILURE READSETTINGSFROM(FILEPLATFORM& P, DOCUMENT& D, const std::string& NAME) {
  SETTINGSREADER READER;
  INIFILE& INI = READER.INI;
  if (auto F = INI.INIT(P, NAME); F) return F;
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
  return FAILURE{};
}

void FORSETTINGS(INIFILE& INI, SETTINGTAKER TAKE, void* TO) {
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

// Adds the lines of F to the table until it is full or F ends; 0 or the error of a read that
// failed.
int ADDFROM(TEXTFILE& F, SOURCELINES& T) {
  int ERR = 0;
  while (T.COUNT < MAXLINES && !ENDOFFILE(F, ERR) && ERR == 0) {
    const char* LINE = nullptr;
    int LEN = 0;
    if ((ERR = READLNVIEW(F, LINE, LEN)) != 0) break;
    T.ADDRAW(LINE, LEN);
  }
  return ERR;
}

}  // namespace

FAILURE LOADSOURCE(FILEPLATFORM& P, DOCUMENT& D, const std::string& FILENAME) {
  TEXTFILE& F = D.F;
  if (int ERR = OPENREAD(P, FILENAME, F)) return FILEFAILURE("open", FILENAME, ERR);
  D.FLINES = 0;
  D.FLINE.CLEAR();
  // Lines past the table are not loaded; the run decides whether the interface fits.
  int ERR = ADDFROM(F, D.FLINE);
  if (ERR == 0) D.LINESCUT = D.FLINE.COUNT == MAXLINES && !ENDOFFILE(F, ERR);
  D.FLINES = D.FLINE.COUNT;
  const int CERR = CLOSEFILE(F);  // closed either way: a run driven in-process goes on
  if (ERR == 0) ERR = CERR;
  if (ERR != 0) return FILEFAILURE("read", FILENAME, ERR);
  return FAILURE{};
}
