// String buffers cut from one arena, counted so that the free figure is a real measure.

#include "runtime/heap.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "runtime/process.h"

// Under the address sanitizer the bytes of a returned buffer are poisoned, so that a read or a
// write through a handle that was given back is reported where it happens.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRIN2A_POISONBUFFERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRIN2A_POISONBUFFERS 1
#endif
#endif
#ifdef KAVRIN2A_POISONBUFFERS
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Each buffer stands behind one tag byte, and its handle points past the tag. The tag of a held
// buffer is its room less one, so that the room is known again when the buffer comes back; the
// room is at least 2 bytes, which keeps that tag from being 0. The tag of a returned buffer is 0.
constexpr char RETURNED = 0;

// The arena is one zeroed reservation; its pages are touched only as buffers are cut from it.
// Room that is given back is used again once every buffer is back. There is room for as many
// buffers of the full size, tags included, as the budget counts, and two more; a run of the
// largest source takes a few tens of thousands of buffers, far less than that.
constexpr std::uint64_t ARENAROOM =
    (std::uint64_t{HEAPBUDGET / STRINGBUFFER} + 2) * (STRINGBUFFER + 1);
static_assert(ARENAROOM < std::uint64_t{1} << 32, "a handle is a 32-bit offset into the arena");
constexpr std::uint32_t ARENASIZE = ARENAROOM;

std::uint32_t USED = 0;  // where the next tag goes; the first handle is 1, so 0 stays null
std::int32_t HELD = 0;

#ifdef KAVRIN2A_POISONBUFFERS
void POISON(std::uint32_t AT, std::uint32_t SIZE) {
  ASAN_POISON_MEMORY_REGION(HEAPARENA + AT, SIZE);
}
void UNPOISON(std::uint32_t AT, std::uint32_t SIZE) {
  ASAN_UNPOISON_MEMORY_REGION(HEAPARENA + AT, SIZE);
}
#else
void POISON(std::uint32_t, std::uint32_t) {}
void UNPOISON(std::uint32_t, std::uint32_t) {}
#endif

// Whether HANDLE is a buffer cut since the arena was last cut afresh and not yet returned. A
// handle from before that cut can pass for held: its tag byte may now be the text of a newer
// buffer.
bool ISHELD(std::uint32_t HANDLE) {
  return HANDLE >= 1 && HANDLE < USED && HEAPARENA[HANDLE - 1] != RETURNED;
}

}  // namespace

char* HEAPARENA = nullptr;

std::uint32_t GETBUFFER(int SIZE) {
  assert(SIZE >= 1 && SIZE <= STRINGBUFFER);
  if (HEAPARENA == nullptr) HEAPARENA = static_cast<char*>(std::calloc(1, ARENASIZE));
  const std::uint32_t ROOM = SIZE < 2 ? 2 : static_cast<std::uint32_t>(SIZE);
  if (HEAPARENA == nullptr || ARENASIZE - USED < 1 + ROOM) OUTOFMEMORY();
  UNPOISON(USED, 1 + ROOM);
  HEAPARENA[USED] = static_cast<char>(ROOM - 1);
  const std::uint32_t HANDLE = USED + 1;
  USED += 1 + ROOM;
  HELD += STRINGBUFFER;
  return HANDLE;
}

void FREEBUFFER(std::uint32_t HANDLE) {
  const bool TAKEN = ISHELD(HANDLE);
  assert(TAKEN && "string buffer released twice, or never taken");
  if (!TAKEN) return;  // a release build passes over it, so that the count stays right
  char& TAG = HEAPARENA[HANDLE - 1];
  POISON(HANDLE, static_cast<unsigned char>(TAG) + 1u);
  TAG = RETURNED;
  HELD -= STRINGBUFFER;
  if (HELD == 0) {  // once every buffer is back, the arena is cut afresh
    UNPOISON(0, USED);
    USED = 0;
  }
}

std::int32_t MEMAVAIL() { return HEAPBUDGET - HELD; }
