// The one table of the process's own state: what a signal handler reads, and what the ways out of
// the process (HALT, OUTOFMEMORY) reach from any depth, out of memory included, where no run can
// be asked; and the heap that the document's string handles are resolved in. Everything else that
// a run uses (its platform, console, stager and heap) is the run's, held by its owner and handed
// to what it calls. Only the runtime's own files touch the table; the rest reach it through their
// operations.
#ifndef KAVRIN2A_RUNTIME_SLOTS_H_
#define KAVRIN2A_RUNTIME_SLOTS_H_

#include <atomic>
#include <string_view>

#include "runtime/console.h"
#include "runtime/heapstate.h"

struct PLATFORM;
class STAGER;
struct FORMERHANDLERS;

// What a signal handler reads is lock-free, so that it may read it whenever it is taken.
using SIGNALSLOT = std::atomic<int>;
static_assert(SIGNALSLOT::is_always_lock_free, "a signal handler reads these");

// A temporary file that exists under its temporary name: its name is filled before it is marked
// used, and it is marked unused before the name is filled again.
struct TEMPORARYSLOT {
  SIGNALSLOT USED{0};
  char NAME[64] = {};
};

struct PROCESSSLOTS {
  constexpr PROCESSSLOTS() : HEAP(&OWNHEAP.S) {}
  PROCESSSLOTS(const PROCESSSLOTS&) = delete;
  PROCESSSLOTS& operator=(const PROCESSSLOTS&) = delete;

  // The buffers taken outside any run's steps; the out-of-memory way out may be reached from
  // there too.
  STRINGHEAP OWNHEAP;
  // The heap whose buffers handles name, wherever they are looked at: the heap of the step under
  // way (ONHEAP), or OWNHEAP. Every handle is resolved through it, so it is one load away. It is
  // here rather than passed because it lets a stored string be a 32-bit handle, not a machine
  // address that would need no heap to be read: the document's record (DOC_RECORD) takes
  // 367,464 bytes with handles against 565,648 with addresses, the whole document 5,198,768
  // against 5,396,952 (x86-64, sizeof), and no text operation takes a heap.
  HEAPSTATE* HEAP;

  // The process's platform and its number for temporary names (INSTALLPLATFORM): the ways out end
  // the process through it, from any depth. No run reads it: each is handed its own.
  PLATFORM* MACHINE = nullptr;
  unsigned PROCESS = 0;
  // The console that the ways out reset and flush: the one a program installed (INSTALLCONSOLE),
  // or else OWNCONSOLE, on the process's platform, which takes the process's own text.
  CONSOLEOUT* CONSOLE = nullptr;
  CONSOLEOUT OWNCONSOLE;
  // The stagers alive, linked through themselves: the ways out throw away what they staged.
  STAGER* LIVESTAGERS = nullptr;
  // The ways out: one is under way; the run has been found out of memory; the status of every
  // failure (0 for its error number). A failure on the way out ends it at once.
  bool LEAVING = false;
  bool OUTOFROOM = false;
  int FAILURESTATUS = 0;
  // The program's name, which the ways out write on standard error; a text that lasts.
  std::string_view PROGRAM = "kavrin2a";

  // Read by the signal handler of the real platform, which removes these files and the mark
  // (MARKNAME) in the folder of SIGNALFOLDER, and resets the console when COLOURED. The folder is
  // set with the handler.
  TEMPORARYSLOT TEMPORARIES[128] = {};
  char MARKNAME[64] = {};
  SIGNALSLOT SIGNALFOLDER{-1};
  SIGNALSLOT COLOURED{0};
  // Read by the site's signal handler, which ends the GUARDEDCOUNT workers of GUARDED and then
  // calls the handler that FORMER kept. FORMER is held by the site system that guards them.
  int GUARDED[1024] = {};
  SIGNALSLOT GUARDEDCOUNT{0};
  FORMERHANDLERS* FORMER = nullptr;
};

// The one instance, in static storage from before the first step of the process on.
extern PROCESSSLOTS SLOTS;

#endif  // KAVRIN2A_RUNTIME_SLOTS_H_
