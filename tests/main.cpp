// The entry of the test binary: GoogleTest with a watch on the string allocator, so that a test
// that ends with string buffers still held fails itself and not a later test that counts on the
// free figure.

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/heap.h"

namespace {

// Takes the free figure as each test starts and fails the test whose end finds it changed,
// naming the bytes still held. Its end is seen before the result is printed, so the failure
// belongs to that test.
class HELDBUFFERS : public testing::EmptyTestEventListener {
  std::int32_t ATSTART = 0;

  void OnTestStart(const testing::TestInfo&) override { ATSTART = MEMAVAIL(); }
  void OnTestEnd(const testing::TestInfo&) override {
    const std::int32_t HELD = ATSTART - MEMAVAIL();
    if (HELD > 0) {
      ADD_FAILURE() << "string buffers still held at the end of the test: " << HELD << " bytes ("
                    << HELD / STRINGBUFFER << " x " << STRINGBUFFER << ")";
    } else if (HELD < 0) {
      ADD_FAILURE() << -HELD << " bytes of string buffers held before the test were given back";
    }
  }
};

}  // namespace

int main(int ARGC, char** ARGV) {
  testing::InitGoogleTest(&ARGC, ARGV);
  testing::UnitTest::GetInstance()->listeners().Append(new HELDBUFFERS);  // owned by GoogleTest
  return RUN_ALL_TESTS();
}
