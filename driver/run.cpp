// The pipeline of one run: the extractors in their order, the memory lines, the pages.

#include <string_view>

#include "driver/documentation.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"

void DOCUMENTATION::RUN() {
  TEXTCOLOR(7);
  L = MEMAVAIL();
  // A source longer than the line table is usable only when its interface ends within the table.
  if (LINESCUT) {
    bool ENDED = false;
    for (int I = 1; I <= FLINES && !ENDED; ++I) ENDED = ENDOFINTERFACE(FLINE[I]);
    if (!ENDED) ERROROUT(ERRFATAL, "too many source lines, max. " + CSTR(MAXLINES), MAXLINES + 1);
  }
  GETUNITNAME();
  GETUSESUNITS();
  GETUNITHISTORY();
  GETGLOBALCONSTS();
  GETTYPES();
  GETGLOBALVARS();
  GETOBJECTS();
  L2 = MEMAVAIL();
  TEXTCOLOR(15);
  WRITELN(VIEW("memory at start: " + PADDEDCSTR(L / 1024, 4) + "KB"));
  WRITELN(VIEW("memory usage   : " + PADDEDCSTR((L - L2) / 1024, 4) + "KB"));
  CREATEHTML();
}

bool DOCUMENTATION::ENDOFINTERFACE(const STRING& S) {
  // Every extractor asks this of every line it visits, so the word is looked for in place. A byte
  // with the 0x20 bit set equals a lower-case letter only when it is that letter in either case.
  constexpr std::string_view WORD = "implementation";
  const int LAST = S.LEN - static_cast<int>(WORD.size());
  for (int I = 0; I <= LAST; ++I) {
    std::size_t K = 0;
    while (K < WORD.size() && (S.CH[I + K] | 0x20) == WORD[K]) ++K;
    if (K == WORD.size()) return true;
  }
  return false;
}

const STRING& DOCUMENTATION::LINEAT(int I) const {
  static const STRING EMPTY{};
  return I >= 1 && I <= FLINES ? FLINE[I] : EMPTY;
}
