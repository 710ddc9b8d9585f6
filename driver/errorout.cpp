// How the program shows what the source holds wrong or doubtful: on the console, in colour.

#include "driver/documentation.h"
#include "model/useful.h"
#include "runtime/console.h"

void CONSOLEREPORT(DOCUMENT& D, std::uint8_t KIND, const STRING& TEXT, std::uint16_t LINE) {
  CONSOLEOUT& CON = static_cast<DOCUMENTATION&>(D).CON;
  const KINDSHOWN SHOWN = SHOWNKIND(KIND);
  CON.TEXTCOLOR(SHOWN.COLOUR);
  CON.WRITE(SHOWN.WORD);
  CON.TEXTCOLOR(DIAGNOSTICTEXTCOLOUR);
  CON.WRITE(VIEW(TEXT + " "));  // a 255-character text loses the blank
  CON.TEXTCOLOR(DIAGNOSTICPLACECOLOUR);
  CON.WRITELN(VIEW("at line :" + CSTR(LINE)));
}
