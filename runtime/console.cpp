// Console text with PC palette colours written as ANSI sequences on a terminal.

#include "runtime/console.h"

#include <string>

#include "runtime/platform.h"

namespace {
bool COLOURSET = false;

// The ANSI number of each of the eight base colours in PC order: black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr int ANSIOF[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

void CLRSCR() {
  if (THEPLATFORM().OUTISTERMINAL()) THEPLATFORM().WRITEOUT("\x1b[2J\x1b[H");
}

void TEXTCOLOR(int N) {
  if (!THEPLATFORM().OUTISTERMINAL()) return;
  N &= 15;
  const int CODE = (N < 8 ? 30 : 90) + ANSIOF[N % 8];
  THEPLATFORM().WRITEOUT("\x1b[" + std::to_string(CODE) + "m");
  COLOURSET = true;
}

void WRITE(std::string_view S) { THEPLATFORM().WRITEOUT(S); }

void WRITELN(std::string_view S) {
  if (!S.empty()) THEPLATFORM().WRITEOUT(S);
  THEPLATFORM().WRITEOUT("\n");
}

bool COLOURWASSET() { return COLOURSET; }

void RESETCONSOLE() { COLOURSET = false; }
