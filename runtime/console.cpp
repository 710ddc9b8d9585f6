// Console text with PC palette colours written as ANSI sequences on a terminal.

#include "runtime/console.h"

#include <cassert>
#include <string>

#include "runtime/platform.h"
#include "runtime/slots.h"

namespace {
// The ANSI number of each of the eight base colours in PC order: black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr int ANSIOF[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

CONSOLEPLATFORM& CONSOLEOUT::THE() const {
  assert(ON != nullptr);
  return *ON;
}

// Keeps the first failure; console text is dropped from then on.
void CONSOLEOUT::OUT(std::string_view S) {
  if (FAILED == 0) FAILED = THE().WRITEOUT(S);
}

void CONSOLEOUT::CLRSCR() {
  if (THE().OUTISTERMINAL()) OUT("\x1b[2J\x1b[H");
}

void CONSOLEOUT::TEXTCOLOR(int N) {
  if (!THE().OUTISTERMINAL()) return;
  N &= 15;
  const int CODE = (N < 8 ? 30 : 90) + ANSIOF[N % 8];
  char SEQUENCE[] = "\x1b[00m";
  SEQUENCE[2] = static_cast<char>('0' + CODE / 10);
  SEQUENCE[3] = static_cast<char>('0' + CODE % 10);
  OUT(SEQUENCE);
  if (!COLOURSET) THE().CONSOLECOLOURED();
  COLOURSET = true;
}

void CONSOLEOUT::WRITE(std::string_view S) { OUT(S); }

void CONSOLEOUT::WRITELN(std::string_view S) {
  if (!S.empty()) OUT(S);
  OUT("\n");
}

void CONSOLEOUT::FLUSH() {
  if (FAILED == 0) FAILED = THE().FLUSHOUT();
}

void CONSOLEOUT::WRITEERRORLINE(std::string_view LINE) {
  FLUSH();  // keep the order of the two streams on a shared console
  THE().WRITEERR(LINE);
}

void INSTALLCONSOLE(CONSOLEOUT* C) { SLOTS.CONSOLE = C; }

CONSOLEOUT& THECONSOLE() { return SLOTS.CONSOLE != nullptr ? *SLOTS.CONSOLE : SLOTS.OWNCONSOLE; }

void RESETCONSOLE() {
  SLOTS.OWNCONSOLE = SLOTS.MACHINE != nullptr ? CONSOLEOUT(*SLOTS.MACHINE) : CONSOLEOUT();
  SLOTS.CONSOLE = nullptr;
}
