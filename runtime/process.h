// The process: its start on a platform, its command line and every way out of it.
#ifndef KAVRIN2A_RUNTIME_PROCESS_H_
#define KAVRIN2A_RUNTIME_PROCESS_H_

#include <string>
#include <string_view>

#include "runtime/names.h"
#include "runtime/platform.h"

// Makes P the platform of every runtime call and starts the program's state afresh: no colour
// set, no console failure.
void INSTALLPLATFORM(PLATFORM& P);

// While it lives, *P is the installed platform (SETPLATFORM), and the one installed before it is
// again once it is gone: a run's steps reach their own machine, the way out of the process
// included, whichever run took the step before. A null P leaves the installed one.
class ONPLATFORM {
 public:
  explicit ONPLATFORM(PLATFORM* P);
  ~ONPLATFORM();
  ONPLATFORM(const ONPLATFORM&) = delete;
  ONPLATFORM& operator=(const ONPLATFORM&) = delete;

 private:
  PLATFORM* BEFORE;
  unsigned BEFOREPROCESS;
};

// The number of command-line arguments, and argument I (1-based) whole.
int PARAMCOUNT();
std::string PARAMSTR(int I);

// Every way out of the program: resets the console colour when one was set on a terminal, writes
// the console text still gathered, removes the temporary files of new files not yet in place,
// then ends the process with STATUS. When console text could not be written (other than to a
// closed pipe), the last line on standard error says so, and a STATUS of 0 becomes the error
// number of that failure.
[[noreturn]] void HALT(int STATUS);

// Reports a failed file operation on standard error as
// PROGRAM: cannot OPERATION "NAME": REASON
// with NAME as SHOWNNAME writes it, and halts with the error number as exit status (EINVAL for
// NOTREGULARFILE, which no system knows).
[[noreturn]] void IOFAILURE(std::string_view OPERATION, std::string_view NAME, int ERR);

// Ends the run for want of memory: "PROGRAM: cannot allocate memory" on standard error and
// exit status ENOMEM. It is also the handler of a failed allocation of the free store.
[[noreturn]] void OUTOFMEMORY();

// Makes IOFAILURE and OUTOFMEMORY end the process with STATUS in place of the error number; 0,
// as at the start, gives the error number back.
void SETFAILURESTATUS(int STATUS);

#endif  // KAVRIN2A_RUNTIME_PROCESS_H_
