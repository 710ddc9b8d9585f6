// The interruptions of a run (SIGINT, SIGTERM and SIGHUP): holding them and catching them, one way
// for every part of the runtime that does.
#ifndef KAVRIN2A_RUNTIME_SIGNALS_H_
#define KAVRIN2A_RUNTIME_SIGNALS_H_

#include <signal.h>

// Whether SIG is one of the interruptions.
bool ISINTERRUPTION(int SIG);

// While held, an interruption waits until it is let go again.
void HOLDINTERRUPTIONS(bool HOLD);

// The handlers of the interruptions before CATCHINTERRUPTIONS replaced them.
struct FORMERHANDLERS {
  struct sigaction OF[3];
};

// Makes HANDLER the handler of every interruption, each held while it runs; with FORMER, the
// handlers they had are kept there.
void CATCHINTERRUPTIONS(void (*HANDLER)(int), FORMERHANDLERS* FORMER);

// Gives the interruptions back the handlers that FORMER kept.
void RESTOREINTERRUPTIONS(const FORMERHANDLERS& FORMER);

// Calls the handler that FORMER kept for SIG, when it is a function of the program's own.
void CALLFORMER(const FORMERHANDLERS& FORMER, int SIG);

#endif  // KAVRIN2A_RUNTIME_SIGNALS_H_
