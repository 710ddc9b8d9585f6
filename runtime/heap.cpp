// String buffers from the free store, counted so that the free figure is a real measure.

#include "runtime/heap.h"

#include <new>

namespace {
std::int32_t HELD = 0;
}  // namespace

void* GETBUFFER() {
  HELD += STRINGBUFFER;
  return ::operator new(STRINGBUFFER);
}

void FREEBUFFER(void* P) {
  HELD -= STRINGBUFFER;
  ::operator delete(P);
}

std::int32_t MEMAVAIL() { return HEAPBUDGET - HELD; }
