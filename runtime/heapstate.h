// The state of one heap of string buffers and its owner; the allocator of runtime/heap.h works on
// it.
#ifndef KAVRIN2A_RUNTIME_HEAPSTATE_H_
#define KAVRIN2A_RUNTIME_HEAPSTATE_H_

#include <cstdint>

// The allocator's state, here only for the short ways in of runtime/heap.h. Each buffer stands
// behind one tag byte, and its handle points past the tag. The tag of a held buffer is its room
// less one, so that the room is known again when the buffer comes back; the room is at least 2
// bytes, which keeps that tag from being 0. The tag of a returned buffer is 0.
struct HEAPSTATE {
  std::uint32_t USED;  // where the next tag goes; the first handle is 1, so 0 stays null
  std::uint32_t LEFT;  // the bytes of the arena from USED on; none before it is made
  std::int32_t HELD;   // STRINGBUFFER for every buffer held
  char* ARENA;         // made with the first buffer
};

// The string buffers of one owner: a run's, or the process's own. Its arena goes with it.
struct STRINGHEAP {
  HEAPSTATE S{};
  constexpr STRINGHEAP() = default;
  ~STRINGHEAP();
  STRINGHEAP(const STRINGHEAP&) = delete;
  STRINGHEAP& operator=(const STRINGHEAP&) = delete;
};

#endif  // KAVRIN2A_RUNTIME_HEAPSTATE_H_
