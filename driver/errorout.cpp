// The one reporting point for what the source holds wrong or doubtful.

#include "driver/documentation.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/process.h"

void DOCUMENTATION::ERROROUT(std::uint8_t WHICHPROC, const STRING& ERRORSTRING,
                             std::uint16_t LINENUMBER) {
  switch (WHICHPROC) {
    case ERRHINT:
      if (!HINTS) return;
      TEXTCOLOR(10);
      WRITE("hint: ");
      ++COUNTHINTS;
      break;
    case ERRWARNING:
      if (!WARNINGS) return;
      TEXTCOLOR(14);
      WRITE("warning: ");
      ++COUNTWARNINGS;
      break;
    default:
      TEXTCOLOR(12);
      WRITE("fatal: ");
      break;
  }
  TEXTCOLOR(15);
  WRITE(VIEW(ERRORSTRING + " "));  // a 255-character text loses the blank
  TEXTCOLOR(9);
  WRITELN(VIEW("at line :" + CSTR(LINENUMBER)));
  if (WHICHPROC != ERRFATAL) return;
  DONE();
  WRITELN(VIEW(CSTR(COUNTHINTS) + " hints and " + CSTR(COUNTWARNINGS) +
               " warnings and a fatal error occured"));
  HALT(1);  // a run that wrote no pages is no success
}
