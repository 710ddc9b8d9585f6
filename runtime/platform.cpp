// The installed platform and the ways out of the process.

#include "runtime/platform.h"

#include <cassert>
#include <cstdlib>
#include <string>

#include "runtime/console.h"

namespace {
PLATFORM* INSTALLED = nullptr;
}  // namespace

void INSTALLPLATFORM(PLATFORM& P) {
  INSTALLED = &P;
  RESETCONSOLE();
}

PLATFORM& THEPLATFORM() {
  assert(INSTALLED != nullptr);
  return *INSTALLED;
}

int PARAMCOUNT() { return THEPLATFORM().ARGCOUNT(); }

std::string PARAMSTR(int I) { return THEPLATFORM().ARG(I); }

void HALT(int STATUS) {
  // The user's terminal is left in the colours it had.
  if (COLOURWASSET()) THEPLATFORM().WRITEOUT("\x1b[0m");
  THEPLATFORM().EXIT(STATUS);
  std::abort();  // a platform's EXIT does not come back
}

void IOFAILURE(std::string_view OPERATION, std::string_view NAME, int ERR) {
  std::string LINE = "kavrin2a: cannot ";
  LINE += OPERATION;
  LINE += " \"";
  LINE += NAME;
  LINE += "\": ";
  LINE += THEPLATFORM().ERRORTEXT(ERR);
  LINE += '\n';
  THEPLATFORM().WRITEERR(LINE);
  HALT(ERR != 0 ? ERR : 1);
}
