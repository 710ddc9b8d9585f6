// The API page and the source page, written from small hand-made inputs.

#include "site/apipage.h"

#include <gtest/gtest.h>

TEST(ApiPage, Builds) {
  APIUNITPAGE U;
  U.UNITNAME = "Shapes";
  const std::string PAGE = GATHERED([&](PAGEOUT& OUT) { WRITEAPIPAGE(U, PAGECOLOURS{}, OUT); });
  EXPECT_FALSE(PAGE.empty());
}
