// The one allocator of the document's 256-byte string buffers and its free figure.
#ifndef KAVRIN2A_RUNTIME_HEAP_H_
#define KAVRIN2A_RUNTIME_HEAP_H_

#include <cassert>
#include <cstddef>
#include <cstdint>

constexpr int STRINGBUFFER = 256;
// The budget from which the free figure counts down: 64 MiB.
constexpr std::int32_t HEAPBUDGET = 64 * 1024 * 1024;

// Under the address sanitizer the room of the arena that no held buffer takes is poisoned: the
// room not yet cut and the bytes of every returned buffer, so that a read or a write there is
// reported where it happens.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRIN2A_POISONBUFFERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRIN2A_POISONBUFFERS 1
#endif
#endif
#if defined(KAVRIN2A_POISONBUFFERS)
#include <sanitizer/asan_interface.h>
#endif

#include "runtime/heapstate.h"
#include "runtime/poison.h"
#include "runtime/slots.h"

// While it lives, H is the heap of every buffer taken, returned or looked at, and the one before
// it is again once it is gone. A null H leaves the heap as it is.
class ONHEAP {
 public:
  explicit ONHEAP(STRINGHEAP* H);
  ~ONHEAP();
  ONHEAP(const ONHEAP&) = delete;
  ONHEAP& operator=(const ONHEAP&) = delete;

 private:
  HEAPSTATE* BEFORE;
};

// The memory of the buffer of HANDLE.
inline void* BUFFERAT(std::uint32_t HANDLE) { return SLOTS.HEAP->ARENA + HANDLE; }

// Marks the SIZE bytes of the arena from AT as free room, or as held again; only the address
// sanitizer sees the marks.
inline void POISONROOM([[maybe_unused]] std::uint32_t AT, [[maybe_unused]] std::uint32_t SIZE) {
#if defined(KAVRIN2A_POISONBUFFERS)
  ASAN_POISON_MEMORY_REGION(SLOTS.HEAP->ARENA + AT, SIZE);
#endif
}
inline void UNPOISONROOM([[maybe_unused]] std::uint32_t AT, [[maybe_unused]] std::uint32_t SIZE) {
#if defined(KAVRIN2A_POISONBUFFERS)
  ASAN_UNPOISON_MEMORY_REGION(SLOTS.HEAP->ARENA + AT, SIZE);
#endif
}

// The full ways in, which make the arena, check and report; GETBUFFER and FREEBUFFER below take
// the short ways where they can, or, in a build of plain ways, never.
std::uint32_t TAKEBUFFER(int SIZE);
void RETURNBUFFER(std::uint32_t HANDLE);
// The room of a buffer whose text needs SIZE bytes: 2 at the least, which keeps its tag from 0.
inline std::uint32_t ROOMFOR(int SIZE) { return SIZE < 2 ? 2 : static_cast<std::uint32_t>(SIZE); }
// Cuts a buffer of ROOM bytes, and its tag, from the arena, which has the room; its handle.
inline std::uint32_t CUTBUFFER(std::uint32_t ROOM) {
  HEAPSTATE& HEAP = *SLOTS.HEAP;
  UNPOISONROOM(HEAP.USED, 1 + ROOM);
  HEAP.ARENA[HEAP.USED] = static_cast<char>(ROOM - 1);
  const std::uint32_t HANDLE = HEAP.USED + 1;
  HEAP.USED += 1 + ROOM;
  HEAP.LEFT -= 1 + ROOM;
  HEAP.HELD += STRINGBUFFER;
  return HANDLE;
}
// Marks the buffer of HANDLE, which is held and not the last one held, as returned.
inline void UNTAKEBUFFER(std::uint32_t HANDLE) {
  char& TAG = SLOTS.HEAP->ARENA[HANDLE - 1];
  POISONROOM(HANDLE, static_cast<unsigned char>(TAG) + 1u);
  TAG = 0;
  SLOTS.HEAP->HELD -= STRINGBUFFER;
}

// A string buffer whose text needs SIZE bytes (at most STRINGBUFFER), as a handle that is never 0,
// and its return. The buffer takes SIZE bytes of memory (2 at the least) and one for its tag, but
// it is counted as STRINGBUFFER bytes held, whatever it holds. A run that needs more buffers than
// the machine can give ends with the failure on standard error.
// Against a build with only the full ways in its place (bench/compare.sh 1000 with AGAINST, two
// runs of each unit; the median time of this build over that one's, empty folder / unchanged pages
// / changed pages, and the instructions of one run, this build's against that one's):
//   capacity 0.93-1.03 / 1.00-1.01 / 1.00-1.13, 4.40 M against 4.45 M
//   dense    1.03-1.10 / 1.00-1.04 / 0.96-1.03, 5.89 M against 5.99 M
inline std::uint32_t GETBUFFER(int SIZE) {
#if !defined(KAVRIN2A_PLAIN)
  assert(SIZE >= 1 && SIZE <= STRINGBUFFER);
  const std::uint32_t ROOM = ROOMFOR(SIZE);
  // The arena is made, with room for the buffer and its tag.
  if (SLOTS.HEAP->LEFT > ROOM) return CUTBUFFER(ROOM);
#endif
  return TAKEBUFFER(SIZE);
}
// Returning a buffer that is not held, one returned already or a handle never given, is the
// caller's mistake: a debug build stops there, a release build passes over it and leaves the
// count as it is.
inline void FREEBUFFER(std::uint32_t HANDLE) {
#if !defined(KAVRIN2A_PLAIN)
  // A held buffer that is not the last one held only has its tag cleared.
  const HEAPSTATE& HEAP = *SLOTS.HEAP;
  if (HANDLE >= 1 && HANDLE < HEAP.USED && HEAP.ARENA[HANDLE - 1] != 0 &&
      HEAP.HELD > STRINGBUFFER) {
    UNTAKEBUFFER(HANDLE);
    return;
  }
#endif
  RETURNBUFFER(HANDLE);
}
// The budget minus the STRINGBUFFER bytes of every buffer that is held; it comes back to the same
// figure once every buffer taken in between has been returned.
std::int32_t MEMAVAIL();

// Zeroed storage of SIZE bytes for a document, starting on a page, whose pages take memory only
// once they are used; null when the machine cannot give it. FREEZEROED gives it back.
void* NEWZEROED(std::size_t SIZE);
void FREEZEROED(void* AT, std::size_t SIZE);

#endif  // KAVRIN2A_RUNTIME_HEAP_H_
