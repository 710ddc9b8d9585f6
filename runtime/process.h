// The process: its start on a platform, its command line and every way out of it.
#ifndef KAVRIN2A_RUNTIME_PROCESS_H_
#define KAVRIN2A_RUNTIME_PROCESS_H_

#include <string>
#include <string_view>

#include "runtime/console.h"
#include "runtime/failure.h"
#include "runtime/names.h"
#include "runtime/platform.h"

// Makes P the process's platform, the one that the ways out below end the process through, and
// starts the program's state afresh: no colour set, no console failure. Everything else is handed
// its platform by its caller.
void INSTALLPLATFORM(PLATFORM& P);

// The way out of the program up to the end itself: resets the console colour when one was set on
// a terminal, writes the console text still gathered and removes the temporary files of new files
// not yet in place; gives back the status to end the process with, STATUS or, when console text
// could not be written (other than to a closed pipe), the error number of that failure, which the
// last line on standard error then tells.
int LEAVE(int STATUS);

// Every way out of the program: LEAVE, then the end of the process with the status it gives.
[[noreturn]] void HALT(int STATUS);

// Reports the failed file operation of F on standard error as
// PROGRAM: cannot OPERATION "NAME": REASON
// with NAME as SHOWNNAME writes it and REASON as P tells it, on CON, and gives back the exit
// status that the failure ends the process with: the error number (EINVAL for NOTREGULARFILE,
// which no system knows), or the one set by SETFAILURESTATUS. Without P and CON, on the process's
// own console and platform (THECONSOLE, INSTALLPLATFORM).
int REPORTFAILURE(PROCESSPLATFORM& P, CONSOLEOUT& CON, const FAILURE& F);
int REPORTFAILURE(const FAILURE& F);

// REPORTFAILURE of the failed OPERATION on NAME, then HALT with its status: for a program's entry
// (the core gives its failures back and ends nothing).
[[noreturn]] void IOFAILURE(std::string_view OPERATION, std::string_view NAME, int ERR);

// Ends the run for want of memory: "PROGRAM: cannot allocate memory" on standard error and
// exit status ENOMEM. It is also the handler of a failed allocation of the free store.
[[noreturn]] void OUTOFMEMORY();

// Makes IOFAILURE and OUTOFMEMORY end the process with STATUS in place of the error number; 0,
// as at the start, gives the error number back.
void SETFAILURESTATUS(int STATUS);

#endif  // KAVRIN2A_RUNTIME_PROCESS_H_
