// One run at a time in a folder: a run holds the lock of the folder it writes into from before it
// reads anything there until the process ends, and a second run waits for the first.
#ifndef KAVRIN2A_RUNTIME_LOCK_H_
#define KAVRIN2A_RUNTIME_LOCK_H_

#include <string_view>

class CONSOLEOUT;
struct PLATFORM;

// Takes the lock of the folder open as FOLDERHANDLE, or with OWNFOLDER of the folder of the file
// operations, for the rest of the process, through P, which keeps whether it is held
// (FILEPLATFORM::FOLDERLOCKED: only then is a temporary file in the folder one that no running
// process writes). When another run holds it, the call waits until that run has ended; only then,
// and only when standard error is a terminal, it first writes
// PROGRAM: waiting for another run in "SHOWN"
// on CON, with SHOWN as SHOWNNAME writes it, and shows what CON gathered while it waits. A folder
// that cannot be locked (one that may be written but not read, a file system without such locks)
// is used unlocked, without a word.
void LOCKRUNFOLDER(PLATFORM& P, CONSOLEOUT& CON, int FOLDERHANDLE, std::string_view SHOWN);

#endif  // KAVRIN2A_RUNTIME_LOCK_H_
