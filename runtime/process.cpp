// The start of the process on a platform and the ways out of it.

#include "runtime/process.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/console.h"
#include "runtime/replace.h"

// The state of the way out, which a failure anywhere, out of memory included, reaches.
namespace {
bool LEAVING = false;     // a way out is under way
bool OUTOFROOM = false;   // the run has been found out of memory
int FAILURESTATUS = 0;    // the status of every failure, or 0 for its error number
}  // namespace

void INSTALLPLATFORM(PLATFORM& P) {
  SETPLATFORM(P, P.PROCESSNUMBER());
  RESETCONSOLE();
  LEAVING = false;
  OUTOFROOM = false;
}

ONPLATFORM::ONPLATFORM(PLATFORM* P)
    : BEFORE(INSTALLEDPLATFORM()), BEFOREPROCESS(INSTALLEDPROCESS()) {
  if (P != nullptr) SETPLATFORM(*P, P->PROCESSNUMBER());
}

ONPLATFORM::~ONPLATFORM() {
  if (BEFORE != nullptr) SETPLATFORM(*BEFORE, BEFOREPROCESS);
}

int PARAMCOUNT() { return THEPLATFORM().ARGCOUNT(); }

std::string PARAMSTR(int I) { return THEPLATFORM().ARG(I); }

void HALT(int STATUS) {
  if (LEAVING) THEPLATFORM().EXIT(STATUS);  // a failure on the way out ends it at once
  LEAVING = true;
  // The user's terminal is left in the colours it had.
  if (COLOURWASSET()) WRITE("\x1b[0m");
  FLUSHCONSOLE();
  DISCARDLIVESTAGERS();
  const int ERR = CONSOLEFAILURE();
  if (ERR != 0 && ERR != EPIPE) {  // a reader that went away wants no more text
    std::string LINE(PROGRAMNAME());
    LINE += ": cannot write \"standard output\": ";
    LINE += THEPLATFORM().ERRORTEXT(ERR);
    LINE += '\n';
    THEPLATFORM().WRITEERR(LINE);
    if (STATUS == 0) STATUS = ERR;
  }
  LEAVING = false;
  THEPLATFORM().EXIT(STATUS);
  std::abort();  // a platform's EXIT does not come back
}

void IOFAILURE(std::string_view OPERATION, std::string_view NAME, int ERR) {
  std::string LINE(PROGRAMNAME());
  LINE += ": cannot ";
  LINE += OPERATION;
  LINE += " \"";
  LINE += SHOWNNAME(NAME);
  LINE += "\": ";
  LINE += THEPLATFORM().ERRORTEXT(ERR);
  LINE += '\n';
  WRITEERRORLINE(LINE);
  HALT(FAILURESTATUS != 0 ? FAILURESTATUS : ERR != 0 ? ERR : 1);
}

void OUTOFMEMORY() {
  // Out of memory again on the way out: nothing more can be said.
  const int STATUS = FAILURESTATUS != 0 ? FAILURESTATUS : ENOMEM;
  if (LEAVING || OUTOFROOM) THEPLATFORM().EXIT(STATUS);
  OUTOFROOM = true;
  // The line is put together in place: there is no memory to be had.
  constexpr std::string_view TAIL = ": cannot allocate memory\n";
  char LINE[64];
  const std::string_view PROGRAM = PROGRAMNAME();
  const std::size_t HEAD = std::min(PROGRAM.size(), sizeof LINE - TAIL.size());
  std::memcpy(LINE, PROGRAM.data(), HEAD);
  std::memcpy(LINE + HEAD, TAIL.data(), TAIL.size());
  WRITEERRORLINE(std::string_view(LINE, HEAD + TAIL.size()));
  HALT(STATUS);
}

void SETFAILURESTATUS(int STATUS) { FAILURESTATUS = STATUS; }
