// The searches find the first end or character wherever it stands.

#include "runtime/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/textfile.h"

TEST(FIRSTLINEEND, FindsTheFirstEndAndReadsNothingPastTheStop) {
  for (int LENGTH = 0; LENGTH <= 80; ++LENGTH)
    for (int AT = 0; AT <= LENGTH; ++AT) {
      // The bytes end exactly at the stop, so that the sanitizer sees a read past it.
      const auto BYTES = std::make_unique<char[]>(static_cast<std::size_t>(LENGTH > 0 ? LENGTH : 1));
      std::fill(BYTES.get(), BYTES.get() + LENGTH, 'x');
      if (AT < LENGTH) BYTES[static_cast<std::size_t>(AT)] = AT % 2 != 0 ? '\r' : '\n';
      EXPECT_EQ(BYTES.get() + AT, FIRSTLINEEND(BYTES.get(), BYTES.get() + LENGTH))
          << LENGTH << " " << AT;
    }
}

TEST(FINDBYTE, FindsTheFirstMatchAndReadsNothingOutsideTheText) {
  for (int LENGTH = 0; LENGTH <= 70; ++LENGTH)
    for (int AT = 0; AT <= LENGTH; ++AT) {
      // The text is exactly its bytes, so that the sanitizer sees a read outside them; a second
      // match after the first changes nothing.
      const auto BYTES = std::make_unique<char[]>(static_cast<std::size_t>(LENGTH > 0 ? LENGTH : 1));
      std::fill(BYTES.get(), BYTES.get() + LENGTH, '}' + 1);
      if (AT < LENGTH) BYTES[static_cast<std::size_t>(AT)] = '}';
      if (AT + 3 < LENGTH) BYTES[static_cast<std::size_t>(AT + 3)] = '}';
      EXPECT_EQ(AT, FINDBYTE(BYTES.get(), LENGTH, '}')) << LENGTH << " " << AT;
    }
}
