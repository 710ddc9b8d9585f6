// The string allocator: the free figure, the arena cut afresh once every buffer is back, and a
// buffer given back that is not held.

#include "runtime/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// The allocator poisons returned buffers only under the address sanitizer.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRIN2A_TESTPOISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRIN2A_TESTPOISON 1
#endif
#endif

// The allocator is shared by every test of the binary: each test here starts with nothing held
// and gives back every buffer it takes.

namespace {

// Fills the first SIZE bytes of the buffer of HANDLE with C.
void FILL(std::uint32_t HANDLE, int SIZE, char C) { std::memset(BUFFERAT(HANDLE), C, SIZE); }

// Whether the first SIZE bytes of the buffer of HANDLE all hold C.
bool HOLDS(std::uint32_t HANDLE, int SIZE, char C) {
  const char* P = static_cast<const char*>(BUFFERAT(HANDLE));
  for (int I = 0; I < SIZE; ++I)
    if (P[I] != C) return false;
  return true;
}

}  // namespace

TEST(MEMAVAIL, EveryHeldBufferCountsFullWhateverItsSize) {
  ASSERT_EQ(HEAPBUDGET, MEMAVAIL()) << "a test before this one kept string buffers";
  const std::uint32_t SMALL = GETBUFFER(1);
  const std::uint32_t FULL = GETBUFFER(STRINGBUFFER);
  const std::uint32_t MIDDLE = GETBUFFER(40);
  EXPECT_EQ(HEAPBUDGET - 768, MEMAVAIL());
  FREEBUFFER(FULL);
  EXPECT_EQ(HEAPBUDGET - 512, MEMAVAIL());
  FREEBUFFER(SMALL);
  FREEBUFFER(MIDDLE);
  EXPECT_EQ(HEAPBUDGET, MEMAVAIL());
}

TEST(GETBUFFER, BuffersOfEverySizeStandApart) {
  ASSERT_EQ(HEAPBUDGET, MEMAVAIL()) << "a test before this one kept string buffers";
  std::uint32_t HANDLE[STRINGBUFFER + 1];
  for (int SIZE = 1; SIZE <= STRINGBUFFER; ++SIZE) {
    HANDLE[SIZE] = GETBUFFER(SIZE);
    EXPECT_NE(0u, HANDLE[SIZE]);
    FILL(HANDLE[SIZE], SIZE, static_cast<char>(SIZE));
  }
  for (int SIZE = 1; SIZE <= STRINGBUFFER; ++SIZE)
    EXPECT_TRUE(HOLDS(HANDLE[SIZE], SIZE, static_cast<char>(SIZE))) << "size " << SIZE;
  for (int SIZE = 1; SIZE <= STRINGBUFFER; ++SIZE) FREEBUFFER(HANDLE[SIZE]);
  EXPECT_EQ(HEAPBUDGET, MEMAVAIL());
}

TEST(GETBUFFER, ArenaIsCutAfreshOnlyOnceEveryBufferIsBack) {
  ASSERT_EQ(HEAPBUDGET, MEMAVAIL()) << "a test before this one kept string buffers";
  const std::uint32_t FRONT = GETBUFFER(STRINGBUFFER);
  const std::uint32_t KEPT = GETBUFFER(STRINGBUFFER);
  FILL(KEPT, STRINGBUFFER, 'k');
  FREEBUFFER(FRONT);
  // KEPT is still held: the next buffer comes after it and leaves its bytes alone.
  const std::uint32_t NEXT = GETBUFFER(STRINGBUFFER);
  EXPECT_GE(NEXT, KEPT + STRINGBUFFER);
  FILL(NEXT, STRINGBUFFER, 'n');
  EXPECT_TRUE(HOLDS(KEPT, STRINGBUFFER, 'k'));
  FREEBUFFER(KEPT);
  FREEBUFFER(NEXT);
  // Every buffer is back: the next one starts at the front again.
  const std::uint32_t AGAIN = GETBUFFER(1);
  EXPECT_EQ(FRONT, AGAIN);
  FILL(AGAIN, 1, 'a');
  FREEBUFFER(AGAIN);
  EXPECT_EQ(HEAPBUDGET, MEMAVAIL());
}

TEST(FREEBUFFER, SecondReleaseStopsADebugBuildAndLeavesTheCountRight) {
  ASSERT_EQ(HEAPBUDGET, MEMAVAIL()) << "a test before this one kept string buffers";
  const std::uint32_t GONE = GETBUFFER(STRINGBUFFER);
  const std::uint32_t KEPT = GETBUFFER(STRINGBUFFER);
  FILL(KEPT, STRINGBUFFER, 'k');
  FREEBUFFER(GONE);
  EXPECT_DEBUG_DEATH(FREEBUFFER(GONE), "released twice");
  // KEPT is still counted, so the arena is not cut afresh under it.
  EXPECT_EQ(HEAPBUDGET - STRINGBUFFER, MEMAVAIL());
  const std::uint32_t NEXT = GETBUFFER(STRINGBUFFER);
  EXPECT_GE(NEXT, KEPT + STRINGBUFFER);
  FILL(NEXT, STRINGBUFFER, 'n');
  EXPECT_TRUE(HOLDS(KEPT, STRINGBUFFER, 'k'));
  FREEBUFFER(KEPT);
  FREEBUFFER(NEXT);
  EXPECT_EQ(HEAPBUDGET, MEMAVAIL());
}

TEST(FREEBUFFER, HandleNotHeldIsCaughtWhateverItIs) {
  ASSERT_EQ(HEAPBUDGET, MEMAVAIL()) << "a test before this one kept string buffers";
  const std::uint32_t KEPT = GETBUFFER(10);
  for (const std::uint32_t NEVER : {0u, 1u << 31, 0xFFFFFFFFu}) {
    EXPECT_DEBUG_DEATH(FREEBUFFER(NEVER), "released twice") << "handle " << NEVER;
    EXPECT_EQ(HEAPBUDGET - STRINGBUFFER, MEMAVAIL()) << "handle " << NEVER;
  }
  FREEBUFFER(KEPT);
  // With nothing held, the old handle is not held either; the figure stays at the budget.
  EXPECT_DEBUG_DEATH(FREEBUFFER(KEPT), "released twice");
  EXPECT_EQ(HEAPBUDGET, MEMAVAIL());
}

#ifdef KAVRIN2A_TESTPOISON
TEST(FREEBUFFER, ReadThroughAReturnedHandleIsReported) {
  ASSERT_EQ(HEAPBUDGET, MEMAVAIL()) << "a test before this one kept string buffers";
  const std::uint32_t GONE = GETBUFFER(STRINGBUFFER);
  const std::uint32_t KEPT = GETBUFFER(STRINGBUFFER);
  FILL(KEPT, STRINGBUFFER, 'k');
  FREEBUFFER(GONE);
  const volatile char* STALE = static_cast<const volatile char*>(BUFFERAT(GONE));
  for (const int AT : {0, 1, 100})
    EXPECT_DEATH(static_cast<void>(STALE[AT]), "use-after-poison") << "byte " << AT;
  EXPECT_TRUE(HOLDS(KEPT, STRINGBUFFER, 'k'));
  FREEBUFFER(KEPT);
  // The arena is cut afresh: its room is whole again for the buffers cut from it.
  const std::uint32_t AGAIN = GETBUFFER(STRINGBUFFER);
  FILL(AGAIN, STRINGBUFFER, 'a');
  EXPECT_TRUE(HOLDS(AGAIN, STRINGBUFFER, 'a'));
  FREEBUFFER(AGAIN);
  EXPECT_EQ(HEAPBUDGET, MEMAVAIL());
}

// The room that no buffer was cut from yet is poisoned too, and so is all of it once every
// buffer is back, whether a buffer went back by the short way or the full one. (A poisoned byte
// that shares its eight with held ones is reported as an unknown crash, not a use after poison.)
TEST(GETBUFFER, RoomNotCutIsPoisoned) {
  ASSERT_EQ(HEAPBUDGET, MEMAVAIL()) << "a test before this one kept string buffers";
  const std::uint32_t FIRST = GETBUFFER(10);
  const std::uint32_t SECOND = GETBUFFER(10);
  FILL(FIRST, 10, 'f');
  FILL(SECOND, 10, 's');
  const volatile char* PAST = static_cast<const volatile char*>(BUFFERAT(SECOND)) + 10;
  for (const int AT : {0, 8, 1000}) EXPECT_DEATH(static_cast<void>(PAST[AT]), "AddressSanitizer");
  FREEBUFFER(FIRST);  // not the last one held: the short way
  EXPECT_DEATH(static_cast<void>(static_cast<const volatile char*>(BUFFERAT(FIRST))[0]),
               "AddressSanitizer");
  FREEBUFFER(SECOND);
  EXPECT_DEATH(static_cast<void>(static_cast<const volatile char*>(BUFFERAT(SECOND))[0]),
               "AddressSanitizer");
  EXPECT_EQ(HEAPBUDGET, MEMAVAIL());
}
#endif
