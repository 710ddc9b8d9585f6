// Teardown: every string buffer of the document goes back, and the memory report proves it.

#include <algorithm>

#include "driver/documentation.h"
#include "model/useful.h"
#include "runtime/console.h"
#include "runtime/heap.h"

void DOCUMENTATION::DONE() {
  const ONHEAP HEAP(MACHINE != nullptr ? &STRINGS : nullptr);
  RELEASESTRINGS();
  const std::int32_t FREE = MEMAVAIL();
  CON.WRITELN(VIEW("memory at end  : " + PADDEDCSTR(FREE / 1024, 4) + "KB"));
  if (FREE == L)
    CON.WRITELN("all memory was released exactly");
  else
    CON.WRITELN(VIEW(CSTR(L - FREE) + " bytes not released"));
}
