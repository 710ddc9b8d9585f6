// The line table: lines read through const views, and the one change made in place.

#include "model/lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(NORMALISE, ShortensInPlaceAndKeepsTagsAndEnd) {
  auto T = std::make_unique<SOURCELINES>();
  T->CLEAR();
  T->ADD(STR(" {T  x"));  // a line added as it stands, as normalising it again would change it
  T->ADD(STR("next"));
  const std::uint32_t TAGS = T->TAGS[0];
  T->NORMALISE(1);
  EXPECT_EQ("{T x", VIEW((*T)[1]));
  EXPECT_EQ("next", VIEW((*T)[2]));
  EXPECT_EQ(TAGS, T->TAGS[0]);
  EXPECT_TRUE(T->TAGGED(1, "{T"));
  EXPECT_FALSE(T->TAGGED(3, "{T"));
  EXPECT_EQ("", VIEW(T->LINEAT(3)));
}
