// One run at a time in a folder: a run holds the lock of the folder it writes into from before it
// reads anything there until the process ends, and a second run waits for the first.
#ifndef KAVRIN2A_RUNTIME_LOCK_H_
#define KAVRIN2A_RUNTIME_LOCK_H_

#include <string_view>

// Takes the lock of the folder open as FOLDERHANDLE, or with OWNFOLDER of the folder of the file
// operations, for the rest of the process, through the installed platform, which keeps whether it
// is held. When another run holds it, the call waits until that run has ended; only then, and only
// when standard error is a terminal, it first writes
// PROGRAM: waiting for another run in "SHOWN"
// with SHOWN as SHOWNNAME writes it. A folder that cannot be locked (one that may be written but
// not read, a file system without such locks) is used unlocked, without a word.
void LOCKRUNFOLDER(int FOLDERHANDLE, std::string_view SHOWN);

// Whether the process holds the lock of its run's folder (or of the site's folder around it):
// taken by this process or by the one it was forked from, as the installed platform tells
// (PLATFORM::FOLDERLOCKED). Only then is a temporary file in the folder one that no running
// process writes.
bool RUNFOLDERLOCKED();

#endif  // KAVRIN2A_RUNTIME_LOCK_H_
