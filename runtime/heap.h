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

// The memory of the buffer of HANDLE.
extern char* HEAPARENA;
inline void* BUFFERAT(std::uint32_t HANDLE) { return HEAPARENA + HANDLE; }

// Marks the SIZE bytes of the arena from AT as free room, or as held again; only the address
// sanitizer sees the marks.
inline void POISONROOM([[maybe_unused]] std::uint32_t AT, [[maybe_unused]] std::uint32_t SIZE) {
#if defined(KAVRIN2A_POISONBUFFERS)
  ASAN_POISON_MEMORY_REGION(HEAPARENA + AT, SIZE);
#endif
}
inline void UNPOISONROOM([[maybe_unused]] std::uint32_t AT, [[maybe_unused]] std::uint32_t SIZE) {
#if defined(KAVRIN2A_POISONBUFFERS)
  ASAN_UNPOISON_MEMORY_REGION(HEAPARENA + AT, SIZE);
#endif
}

// The allocator's state, here only for the short ways in below. Each buffer stands behind one
// tag byte, and its handle points past the tag. The tag of a held buffer is its room less one, so
// that the room is known again when the buffer comes back; the room is at least 2 bytes, which
// keeps that tag from being 0. The tag of a returned buffer is 0.
struct HEAPSTATE {
  std::uint32_t USED;  // where the next tag goes; the first handle is 1, so 0 stays null
  std::uint32_t LEFT;  // the bytes of the arena from USED on; none before it is made
  std::int32_t HELD;   // STRINGBUFFER for every buffer held
};
extern HEAPSTATE HEAP;
// The full ways in, which make the arena, check and report; GETBUFFER and FREEBUFFER below take
// the short ways where they can, or, in a build of plain ways, never.
std::uint32_t TAKEBUFFER(int SIZE);
void RETURNBUFFER(std::uint32_t HANDLE);
// The room of a buffer whose text needs SIZE bytes: 2 at the least, which keeps its tag from 0.
inline std::uint32_t ROOMFOR(int SIZE) { return SIZE < 2 ? 2 : static_cast<std::uint32_t>(SIZE); }
// Cuts a buffer of ROOM bytes, and its tag, from the arena, which has the room; its handle.
inline std::uint32_t CUTBUFFER(std::uint32_t ROOM) {
  UNPOISONROOM(HEAP.USED, 1 + ROOM);
  HEAPARENA[HEAP.USED] = static_cast<char>(ROOM - 1);
  const std::uint32_t HANDLE = HEAP.USED + 1;
  HEAP.USED += 1 + ROOM;
  HEAP.LEFT -= 1 + ROOM;
  HEAP.HELD += STRINGBUFFER;
  return HANDLE;
}
// Marks the buffer of HANDLE, which is held and not the last one held, as returned.
inline void UNTAKEBUFFER(std::uint32_t HANDLE) {
  char& TAG = HEAPARENA[HANDLE - 1];
  POISONROOM(HANDLE, static_cast<unsigned char>(TAG) + 1u);
  TAG = 0;
  HEAP.HELD -= STRINGBUFFER;
}

// A string buffer whose text needs SIZE bytes (at most STRINGBUFFER), as a handle that is never 0,
// and its return. The buffer takes SIZE bytes of memory (2 at the least) and one for its tag, but
// it is counted as STRINGBUFFER bytes held, whatever it holds. A run that needs more buffers than
// the machine can give ends with the failure on standard error.
inline std::uint32_t GETBUFFER(int SIZE) {
#if !defined(KAVRIN2A_PLAIN)
  assert(SIZE >= 1 && SIZE <= STRINGBUFFER);
  const std::uint32_t ROOM = ROOMFOR(SIZE);
  if (HEAP.LEFT > ROOM) return CUTBUFFER(ROOM);  // the arena is made, with room for it and its tag
#endif
  return TAKEBUFFER(SIZE);
}
// Returning a buffer that is not held, one returned already or a handle never given, is the
// caller's mistake: a debug build stops there, a release build passes over it and leaves the
// count as it is.
inline void FREEBUFFER(std::uint32_t HANDLE) {
#if !defined(KAVRIN2A_PLAIN)
  // A held buffer that is not the last one held only has its tag cleared.
  if (HANDLE >= 1 && HANDLE < HEAP.USED && HEAPARENA[HANDLE - 1] != 0 &&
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
