// String buffers cut from one arena, counted so that the free figure is a real measure.

#include "runtime/heap.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>

#include "runtime/process.h"

namespace {

// The arena is one zeroed reservation; its pages are touched only as buffers are cut from it.
// Room that is given back is used again once every buffer is back. A run of the largest source
// takes a few tens of thousands of buffers, far less than the arena holds.
constexpr std::uint32_t ARENASIZE = static_cast<std::uint32_t>(HEAPBUDGET) + 2 * STRINGBUFFER;
std::uint32_t USED = 1;  // handle 0 is null
std::int32_t HELD = 0;

}  // namespace

char* HEAPARENA = nullptr;

std::uint32_t GETBUFFER(int SIZE) {
  assert(SIZE >= 1 && SIZE <= STRINGBUFFER);
  if (HEAPARENA == nullptr) HEAPARENA = static_cast<char*>(std::calloc(1, ARENASIZE));
  if (HEAPARENA == nullptr || ARENASIZE - USED < static_cast<std::uint32_t>(SIZE)) {
    OUTOFMEMORY();
  }
  const std::uint32_t HANDLE = USED;
  USED += static_cast<std::uint32_t>(SIZE);
  HELD += STRINGBUFFER;
  return HANDLE;
}

void FREEBUFFER(std::uint32_t) {
  HELD -= STRINGBUFFER;
  if (HELD == 0) USED = 1;  // once every buffer is back, the arena is cut afresh
}

std::int32_t MEMAVAIL() { return HEAPBUDGET - HELD; }
