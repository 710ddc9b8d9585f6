// Console text with PC palette colours written as ANSI sequences on a terminal.

#include "runtime/console.h"

#include <string>

#include "runtime/platform.h"

namespace {
bool COLOURSET = false;
int FAILURE = 0;

// The ANSI number of each of the eight base colours in PC order: black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr int ANSIOF[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Keeps the first failure; console text is dropped from then on.
void NOTE(int ERR) {
  if (FAILURE == 0) FAILURE = ERR;
}

void OUT(std::string_view S) {
  if (FAILURE == 0) NOTE(THEPLATFORM().WRITEOUT(S));
}
}  // namespace

void CLRSCR() {
  if (THEPLATFORM().OUTISTERMINAL()) OUT("\x1b[2J\x1b[H");
}

void TEXTCOLOR(int N) {
  if (!THEPLATFORM().OUTISTERMINAL()) return;
  N &= 15;
  const int CODE = (N < 8 ? 30 : 90) + ANSIOF[N % 8];
  char SEQUENCE[] = "\x1b[00m";
  SEQUENCE[2] = static_cast<char>('0' + CODE / 10);
  SEQUENCE[3] = static_cast<char>('0' + CODE % 10);
  OUT(SEQUENCE);
  if (!COLOURSET) THEPLATFORM().CONSOLECOLOURED();
  COLOURSET = true;
}

void WRITE(std::string_view S) { OUT(S); }

void WRITELN(std::string_view S) {
  if (!S.empty()) OUT(S);
  OUT("\n");
}

void FLUSHCONSOLE() {
  if (FAILURE == 0) NOTE(THEPLATFORM().FLUSHOUT());
}

void WRITEERRORLINE(std::string_view LINE) {
  FLUSHCONSOLE();  // keep the order of the two streams on a shared console
  THEPLATFORM().WRITEERR(LINE);
}

bool COLOURWASSET() { return COLOURSET; }

int CONSOLEFAILURE() { return FAILURE; }

void RESETCONSOLE() {
  COLOURSET = false;
  FAILURE = 0;
}
