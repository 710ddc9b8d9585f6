// The pipeline of one run: the extractors in their order, the memory lines, the pages.

#include <cerrno>
#include <cstring>

#include "driver/documentation.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/process.h"

void DOCUMENTATION::RUN() {
  TEXTCOLOR(7);
  L = MEMAVAIL();
  // A source longer than the line table is usable only when its interface ends within the table.
  if (LINESCUT) {
    bool ENDED = false;
    for (int I = 1; I <= FLINES && !ENDED; ++I) ENDED = ENDSINTERFACE(I);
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

bool DOCUMENTATION::ENDOFINTERFACE(const STRING& S) { return UPOS("IMPLEMENTATION", S) > 0; }

const STRING& DOCUMENTATION::LINEAT(int I) const {
  static const STRING EMPTY{};
  return I >= 1 && I <= FLINES ? FLINE[I] : EMPTY;
}

void DOCUMENTATION::SETTEXT(STOREDSTRING& FIELD, const STRING& S) {
  if (S.LEN == 0) {
    FIELD.AT = nullptr;
    return;
  }
  // A run assigns every field a bounded number of times, so the store is never full; should it
  // be, the run ends rather than lose the text.
  if (TEXTSUSED + S.LEN + 1u > sizeof(TEXTS)) {
    OUTOFMEMORY();
  }
  char* AT = TEXTS + TEXTSUSED;
  AT[0] = static_cast<char>(S.LEN);
  std::memcpy(AT + 1, S.CH, S.LEN);
  TEXTSUSED += S.LEN + 1u;
  FIELD.AT = reinterpret_cast<const STRING*>(AT);
}
