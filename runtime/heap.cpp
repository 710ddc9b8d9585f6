// String buffers cut from large blocks, counted so that the free figure is a real measure.

#include "runtime/heap.h"

#include <cassert>
#include <new>

namespace {

// A block of buffers; blocks are chained in the order they were taken.
constexpr int BLOCKSIZE = 64 * 1024;
struct BLOCK {
  BLOCK* NEXT;
  char ROOM[BLOCKSIZE];
};

BLOCK* FIRST = nullptr;  // every block taken so far
BLOCK* CURRENT = nullptr;
int USED = 0;            // bytes of CURRENT handed out
std::int32_t HELD = 0;

}  // namespace

void* GETBUFFER(int SIZE) {
  assert(SIZE >= 1 && SIZE <= STRINGBUFFER);
  if (CURRENT == nullptr || USED + SIZE > BLOCKSIZE) {
    // The next block of the chain, or a new one at its end. Its pages are touched only as
    // buffers are cut from it.
    BLOCK* NEXT = CURRENT == nullptr ? FIRST : CURRENT->NEXT;
    if (NEXT == nullptr) {
      NEXT = static_cast<BLOCK*>(::operator new(sizeof(BLOCK)));
      NEXT->NEXT = nullptr;
      (CURRENT == nullptr ? FIRST : CURRENT->NEXT) = NEXT;
    }
    CURRENT = NEXT;
    USED = 0;
  }
  void* P = CURRENT->ROOM + USED;
  USED += SIZE;
  HELD += STRINGBUFFER;
  return P;
}

void FREEBUFFER(void*) {
  HELD -= STRINGBUFFER;
  // Once every buffer is back, the blocks are cut afresh from the first one.
  if (HELD == 0) {
    CURRENT = nullptr;
    USED = 0;
  }
}

std::int32_t MEMAVAIL() { return HEAPBUDGET - HELD; }
