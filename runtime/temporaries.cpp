// Temporary names taken one after another, under the mark.

#include "runtime/temporaries.h"

#include <cerrno>

#include "runtime/platform.h"

std::string TEMPORARYMARK() { return TEMPORARYNAME(0, false); }

int TEMPORARIES::CREATETEMPORARY(PLATFORM& P, unsigned& N, int& H) {
  return TAKENEXT(P, N, [&](const std::string& NAME) { return P.CREATENEW(NAME, H); });
}

int TEMPORARIES::NAMETEMPORARY(PLATFORM& P, int H, unsigned& N) {
  return TAKENEXT(P, N, [&](const std::string& NAME) { return P.NAMEFILE(H, NAME); });
}

void TEMPORARIES::DROPMARK(PLATFORM& P) {
  if (MARKED && !P.SHAREDMARK) P.REMOVE(TEMPORARYMARK());
  MARKED = false;
}

// Takes the next free temporary name with TAKEN (which answers EEXIST for a name that is taken,
// else 0 or its error), the folder being marked first; the name's number.
template <typename FN>
int TEMPORARIES::TAKENEXT(PLATFORM& P, unsigned& N, FN&& TAKEN) {
  if (int ERR = TOLD.TELLNUMBER(P, NEXTUP)) return ERR;
  if (int ERR = MAKEMARK(P)) return ERR;
  for (int TRY = 0; TRY < 1000; ++TRY) {
    if (int ERR = TOLD.TELLNUMBER(P, NEXTUP)) return ERR;
    N = NEXTUP++;
    const int ERR = TAKEN(TEMPORARYNAME(N, false));
    if (ERR != EEXIST) return ERR;
  }
  return EEXIST;
}

int TEMPORARIES::MAKEMARK(PLATFORM& P) {
  if (MARKED) return 0;
  int H = -1;
  int ERR = P.CREATENEW(TEMPORARYMARK(), H);
  if (ERR == 0) ERR = P.CLOSE(H);
  if (ERR == EEXIST) ERR = 0;  // whatever stands there is looked for all the same
  MARKED = ERR == 0;
  return ERR;
}
