// The interruptions of a run, held and caught.

#include "runtime/signals.h"

#include <cstring>

namespace {
// The order here fixes which element of FORMERHANDLERS::OF belongs to which signal: SIGTERM, at
// index 1, is kept in, restored from and called through OF[1]. A change to this list has to be
// matched in OF, in the loops' bound of 3 and in ISINTERRUPTION.
constexpr int CAUGHT[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t INTERRUPTIONSET() {
  sigset_t SET;
  sigemptyset(&SET);
  for (const int SIG : CAUGHT) sigaddset(&SET, SIG);
  return SET;
}
}  // namespace

bool ISINTERRUPTION(int SIG) { return SIG == SIGINT || SIG == SIGTERM || SIG == SIGHUP; }

void HOLDINTERRUPTIONS(bool HOLD) {
  const sigset_t SET = INTERRUPTIONSET();
  ::sigprocmask(HOLD ? SIG_BLOCK : SIG_UNBLOCK, &SET, nullptr);
}

void CATCHINTERRUPTIONS(void (*HANDLER)(int), FORMERHANDLERS* FORMER) {
  struct sigaction SA;
  // Zeroed flags leave out SA_RESTART, so a waitpid that HANDLER interrupts fails with EINTR.
  std::memset(&SA, 0, sizeof SA);
  SA.sa_handler = HANDLER;
  SA.sa_mask = INTERRUPTIONSET();
  for (int K = 0; K < 3; ++K)
    ::sigaction(CAUGHT[K], &SA, FORMER == nullptr ? nullptr : &FORMER->OF[K]);
}

void RESTOREINTERRUPTIONS(const FORMERHANDLERS& FORMER) {
  for (int K = 0; K < 3; ++K) ::sigaction(CAUGHT[K], &FORMER.OF[K], nullptr);
}

void CALLFORMER(const FORMERHANDLERS& FORMER, int SIG) {
  for (int K = 0; K < 3; ++K)
    if (CAUGHT[K] == SIG && FORMER.OF[K].sa_handler != SIG_DFL &&
        FORMER.OF[K].sa_handler != SIG_IGN)
      FORMER.OF[K].sa_handler(SIG);
}
