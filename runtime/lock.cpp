// The lock of a run's folder, taken through the platform.

#include "runtime/lock.h"

#include <cerrno>
#include <string>

#include "runtime/console.h"
#include "runtime/names.h"
#include "runtime/platform.h"

void LOCKRUNFOLDER(PLATFORM& P, CONSOLEOUT& CON, int FOLDERHANDLE, std::string_view SHOWN) {
  int ERR = P.LOCKFOLDER(FOLDERHANDLE, false);
  if (ERR == EWOULDBLOCK) {
    if (P.ERRISTERMINAL()) {
      std::string LINE(PROGRAMNAME());
      LINE += ": waiting for another run in \"";
      LINE += SHOWNNAME(SHOWN);
      LINE += "\"\n";
      CON.WRITEERRORLINE(LINE);
    }
    CON.FLUSH();  // what the run has written so far is seen while it waits
    ERR = P.LOCKFOLDER(FOLDERHANDLE, true);
  }
  // Any other answer leaves the folder unlocked, as a folder that cannot be locked is used.
  P.FOLDERLOCKED = ERR == 0;
}
