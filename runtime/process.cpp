// The start of the process on a platform and the ways out of it.

#include "runtime/process.h"

#include <cerrno>
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/console.h"
#include "runtime/folders.h"
#include "runtime/replace.h"
#include "runtime/slots.h"

void INSTALLPLATFORM(PLATFORM& P) {
  SETPLATFORM(P, P.PROCESSNUMBER());
  RESETCONSOLE();
  SLOTS.LEAVING = false;
  SLOTS.OUTOFROOM = false;
}

namespace {
// The process's platform, which the ways out end it through.
PLATFORM& MACHINE() {
  assert(SLOTS.MACHINE != nullptr);
  return *SLOTS.MACHINE;
}
}  // namespace

int LEAVE(int STATUS) {
  SLOTS.LEAVING = true;
  // The user's terminal is left in the colours it had.
  if (COLOURWASSET()) WRITE("\x1b[0m");
  FLUSHCONSOLE();
  DISCARDLIVESTAGERS();
  const int ERR = CONSOLEFAILURE();
  if (ERR != 0 && ERR != EPIPE) {  // a reader that went away wants no more text
    std::string LINE(PROGRAMNAME());
    LINE += ": cannot write \"standard output\": ";
    LINE += MACHINE().ERRORTEXT(ERR);
    LINE += '\n';
    MACHINE().WRITEERR(LINE);
    if (STATUS == 0) STATUS = ERR;
  }
  SLOTS.LEAVING = false;
  return STATUS;
}

void HALT(int STATUS) {
  if (SLOTS.LEAVING) MACHINE().EXIT(STATUS);  // a failure on the way out ends it at once
  MACHINE().EXIT(LEAVE(STATUS));
  std::abort();  // a platform's EXIT does not come back
}

int REPORTFAILURE(const FAILURE& F) { return REPORTFAILURE(MACHINE(), THECONSOLE(), F); }

int REPORTFAILURE(PROCESSPLATFORM& P, CONSOLEOUT& CON, const FAILURE& F) {
  std::string LINE(PROGRAMNAME());
  LINE += ": cannot ";
  LINE += F.OPERATION;
  LINE += " \"";
  LINE += SHOWNNAME(F.NAME);
  LINE += "\": ";
  LINE += P.ERRORTEXT(F.ERR);
  LINE += '\n';
  CON.WRITEERRORLINE(LINE);
  // What is not a regular file is an invalid argument: the status is EINVAL.
  const int STATUS = F.ERR == NOTREGULARFILE ? EINVAL : F.ERR != 0 ? F.ERR : 1;
  return SLOTS.FAILURESTATUS != 0 ? SLOTS.FAILURESTATUS : STATUS;
}

void IOFAILURE(std::string_view OPERATION, std::string_view NAME, int ERR) {
  HALT(REPORTFAILURE(FILEFAILURE(OPERATION, NAME, ERR)));
}

void OUTOFMEMORY() {
  // Out of memory again on the way out: nothing more can be said.
  const int STATUS = SLOTS.FAILURESTATUS != 0 ? SLOTS.FAILURESTATUS : ENOMEM;
  if (SLOTS.LEAVING || SLOTS.OUTOFROOM) MACHINE().EXIT(STATUS);
  SLOTS.OUTOFROOM = true;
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

void SETFAILURESTATUS(int STATUS) { SLOTS.FAILURESTATUS = STATUS; }
