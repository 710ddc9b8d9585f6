// The lock of a run's folder, taken through the platform.

#include "runtime/lock.h"

#include <cerrno>
#include <string>

#include "runtime/console.h"
#include "runtime/names.h"
#include "runtime/platform.h"

void LOCKRUNFOLDER(int FOLDERHANDLE, std::string_view SHOWN) {
  PLATFORM& P = THEPLATFORM();
  int ERR = P.LOCKFOLDER(FOLDERHANDLE, false);
  if (ERR == EWOULDBLOCK) {
    if (P.ERRISTERMINAL()) {
      std::string LINE(PROGRAMNAME());
      LINE += ": waiting for another run in \"";
      LINE += SHOWNNAME(SHOWN);
      LINE += "\"\n";
      WRITEERRORLINE(LINE);
    }
    FLUSHCONSOLE();  // what the run has written so far is seen while it waits
    ERR = P.LOCKFOLDER(FOLDERHANDLE, true);
  }
  // Any other answer leaves the folder unlocked, as a folder that cannot be locked is used.
  P.FOLDERLOCKED = ERR == 0;
}

bool RUNFOLDERLOCKED() { return THEPLATFORM().FOLDERLOCKED; }
