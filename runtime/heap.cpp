// String buffers cut from one arena, counted so that the free figure is a real measure.

#include "runtime/heap.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "runtime/process.h"

namespace {

constexpr char RETURNED = 0;  // the tag of a returned buffer

// The arena is one zeroed reservation; its pages are touched only as buffers are cut from it.
// Room that is given back is used again once every buffer is back. There is room for as many
// buffers of the full size, tags included, as the budget counts, and two more; a run of the
// largest source takes a few tens of thousands of buffers, far less than that.
constexpr std::uint64_t ARENAROOM =
    (std::uint64_t{HEAPBUDGET / STRINGBUFFER} + 2) * (STRINGBUFFER + 1);
static_assert(ARENAROOM < std::uint64_t{1} << 32, "a handle is a 32-bit offset into the arena");
constexpr std::uint32_t ARENASIZE = ARENAROOM;

// Whether HANDLE is a buffer cut since the arena was last cut afresh and not yet returned. A
// handle from before that cut can pass for held: its tag byte may now be the text of a newer
// buffer.
bool ISHELD(std::uint32_t HANDLE) {
  const HEAPSTATE& HEAP = *SLOTS.HEAP;
  return HANDLE >= 1 && HANDLE < HEAP.USED && HEAP.ARENA[HANDLE - 1] != RETURNED;
}

}  // namespace

STRINGHEAP::~STRINGHEAP() {
  if (SLOTS.HEAP == &S) SLOTS.HEAP = &SLOTS.OWNHEAP.S;
  std::free(S.ARENA);
}

ONHEAP::ONHEAP(STRINGHEAP* H) : BEFORE(SLOTS.HEAP) {
  if (H != nullptr) SLOTS.HEAP = &H->S;
}

ONHEAP::~ONHEAP() { SLOTS.HEAP = BEFORE; }

std::uint32_t TAKEBUFFER(int SIZE) {
  assert(SIZE >= 1 && SIZE <= STRINGBUFFER);
  HEAPSTATE& HEAP = *SLOTS.HEAP;
  if (HEAP.ARENA == nullptr) {
    HEAP.ARENA = static_cast<char*>(std::calloc(1, ARENASIZE));
    if (HEAP.ARENA != nullptr) {
      HEAP.LEFT = ARENASIZE - HEAP.USED;
      POISONROOM(0, ARENASIZE);  // all of it free room
    }
  }
  const std::uint32_t ROOM = ROOMFOR(SIZE);
  if (HEAP.ARENA == nullptr || HEAP.LEFT < 1 + ROOM) OUTOFMEMORY();
  return CUTBUFFER(ROOM);
}

void RETURNBUFFER(std::uint32_t HANDLE) {
  const bool TAKEN = ISHELD(HANDLE);
  assert(TAKEN && "string buffer released twice, or never taken");
  if (!TAKEN) return;  // a release build passes over it, so that the count stays right
  UNTAKEBUFFER(HANDLE);
  HEAPSTATE& HEAP = *SLOTS.HEAP;
  if (HEAP.HELD == 0) {  // once every buffer is back, the arena is cut afresh
    POISONROOM(0, HEAP.USED);
    HEAP.LEFT += HEAP.USED;
    HEAP.USED = 0;
  }
}

std::int32_t MEMAVAIL() { return HEAPBUDGET - SLOTS.HEAP->HELD; }
