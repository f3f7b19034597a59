/*
 * Checks that setting the screen size restores the safe area's full height, and that a smaller
 * area set afterwards sticks.
 */
#include <gtest/gtest.h>

#include "engine/screen.h"

namespace {

TEST(Screen, SizeResetsTheSafeAreaWhichCanThenBeNarrowed) {
  engine::Screen::SetSize(720, 1280);
  EXPECT_EQ(engine::Screen::SafeArea().height, 1280);
  engine::Screen::SetSafeArea({0, 40, 720, 1200});
  EXPECT_EQ(engine::Screen::SafeArea().y, 40);
  EXPECT_EQ(engine::Screen::Width(), 720);
}

}  // namespace
