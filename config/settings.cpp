// INIT: the settings of "kavrin.ini" and the source lines of the unit.

#include <cerrno>
#include <string>

#include "config/tini.h"
#include "driver/documentation.h"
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

// A key or section name as compared: without blanks and tabs, upper case.
STRING KEYOF(STRING S) {
  DELALLZEROS(S);
  return USTRING(S);
}

}  // namespace

bool DOCUMENTATION::INIT(const std::string& FILENAME) {
  COUNTHINTS = 0;
  COUNTWARNINGS = 0;
  SETTINGSREADER READER;
  INIFILE& INI = READER.INI;
  INI.INIT("kavrin.ini");
  for (int I = 1; I <= INI.GETPARAGRAPHX(); ++I) {
    const STRING SECTION = KEYOF(INI.GETPARAGRAPH(static_cast<std::uint8_t>(I)));
    const bool COMMON = SECTION == "COMMON";
    const bool COLORS = SECTION == "COLORS";
    if (!COMMON && !COLORS) continue;
    for (int J = 1; J <= INI.GETPARAMETERX(static_cast<std::uint8_t>(I)); ++J) {
      const auto P = static_cast<std::uint8_t>(I);
      const auto N = static_cast<std::uint8_t>(J);
      const STRING KEY = KEYOF(INI.GETPARAMETER(P, N));
      const STRING VALUE = INI.GETVALUE(P, N);
      if (COMMON) {
        const bool ON = USTRING(VALUE) == "YES";
        if (KEY == "HINTS") HINTS = ON;
        else if (KEY == "WARNINGS") WARNINGS = ON;
        else if (KEY == "UNITINFO") UNITINFO = ON;
        else if (KEY == "CONSTINFO") CONSTINFO = ON;
        else if (KEY == "TYPEINFO") TYPEINFO = ON;
        else if (KEY == "VARINFO") VARINFO = ON;
      } else {
        if (KEY == "BARBACK") BARBACK = VALUE;
        else if (KEY == "BARSELECT") BARSELECT = VALUE;
        else if (KEY == "MAINBACK") MAINBACK = VALUE;
        else if (KEY == "FIELDNAME") FIELDNAME = VALUE;
        else if (KEY == "FIELDTYPE") FIELDTYPE = VALUE;
        else if (KEY == "CONST") CONSTFORE = VALUE;
        else if (KEY == "DESC") DESCFORE = VALUE;
      }
    }
  }
  INI.DONE();
  // Temporary files of a run that was interrupted go now, whatever becomes of this one.
  REMOVELEFTOVERS();

  if (int ERR = OPENREAD(FILENAME, F)) IOFAILURE("open", FILENAME, ERR);
  FLINES = 0;
  FLINE.CLEAR();
  int ERR = 0;
  while (!ENDOFFILE(F, ERR)) {
    // Lines past the table are not loaded; RUN decides whether the interface fits.
    if (FLINES == MAXLINES) {
      LINESCUT = true;
      break;
    }
    STRING LINE;
    if ((ERR = READLN(F, LINE)) != 0) break;
    DELETEZEROS(LINE);
    FLINE.ADD(LINE, ENDOFINTERFACE(LINE));
    ++FLINES;
  }
  if (ERR != 0) IOFAILURE("read", FILENAME, ERR);
  if (int CERR = CLOSEFILE(F)) IOFAILURE("read", FILENAME, CERR);

  DOC.UNITNAME.LEN = 0;
  DOC.USESUNITS = 0;
  DOC.GLOBALCONSTS = 0;
  DOC.NORMALTYPES = 0;
  DOC.RECORDTYPES = 0;
  DOC.GLOBALVARS = 0;
  DOC.UNITHISTORY.EXPRESSION.AT = nullptr;
  DOC.UNITHISTORY.LINES = 0;
  DOC.UOBJECTS = 0;
  return true;
}
