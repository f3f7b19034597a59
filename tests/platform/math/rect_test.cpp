/*
 * Covers an axis-aligned rectangle stored as a corner plus a size that may be negative. The edge
 * accessors sort the two sides, and Contains and Overlaps are tested with flipped rectangles to
 * show that they work on the sorted edges too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "math_expect.h"

namespace {

using math::Rect;
using math::Vector2;

TEST(Rect, EdgesCenterAndSize) {
  const Rect r{1.0f, 2.0f, 4.0f, 6.0f};
  EXPECT_EQ(r.XMin(), 1.0f);
  EXPECT_EQ(r.XMax(), 5.0f);
  EXPECT_EQ(r.YMin(), 2.0f);
  EXPECT_EQ(r.YMax(), 8.0f);
  EXPECT_EQ(r.Center(), (Vector2{3.0f, 5.0f}));
  EXPECT_EQ(r.Size(), (Vector2{4.0f, 6.0f}));
  EXPECT_EQ(r.Position(), (Vector2{1.0f, 2.0f}));
  EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 8.0f), r);
}

TEST(Rect, NegativeSizeSwapsTheEdges) {
  // The stored corner is the maximum one here: 5 - 4 = 1 and 8 - 6 = 2 become the minimum edges,
  // giving the same area as the rectangle above.
  const Rect r{5.0f, 8.0f, -4.0f, -6.0f};
  EXPECT_EQ(r.XMin(), 1.0f);
  EXPECT_EQ(r.XMax(), 5.0f);
  EXPECT_EQ(r.YMin(), 2.0f);
  EXPECT_EQ(r.YMax(), 8.0f);
  EXPECT_EQ(r.Center(), (Vector2{3.0f, 5.0f}));
}

TEST(Rect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
  struct Case {
    Rect rect;
    Vector2 point;
    bool inside;
  };
  const Rect r{0.0f, 0.0f, 10.0f, 5.0f};
  const Rect flipped{10.0f, 5.0f, -10.0f, -5.0f};
  // Ranges are half-open, so a point on an edge shared by two neighbours belongs to just one of
  // them. An empty rectangle therefore contains nothing, not even its own corner.
  const std::vector<Case> cases = {
      {r, {5.0f, 2.0f}, true},       {r, {0.0f, 0.0f}, true},         {r, {10.0f, 2.0f}, false},
      {r, {5.0f, 5.0f}, false},      {r, {-0.1f, 2.0f}, false},       {r, {5.0f, 7.0f}, false},
      {flipped, {5.0f, 2.0f}, true}, {flipped, {11.0f, 2.0f}, false}, {Rect{}, {0.0f, 0.0f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rect) + " " + testing::PrintToString(c.point));
    EXPECT_EQ(c.rect.Contains(c.point), c.inside);
  }
}

TEST(Rect, OverlapsNeedsSharedArea) {
  struct Case {
    Rect other;
    bool overlaps;
  };
  const Rect r{0.0f, 0.0f, 10.0f, 10.0f};
  // Touching edges do not count: the entry starting at x = 10 meets r without shared area. The
  // negative-size entry spans 5 to 15 and does overlap.
  const std::vector<Case> cases = {
      {{5.0f, 5.0f, 10.0f, 10.0f}, true},     {{2.0f, 2.0f, 1.0f, 1.0f}, true},
      {{-5.0f, -5.0f, 20.0f, 20.0f}, true},   {{10.0f, 0.0f, 5.0f, 5.0f}, false},
      {{0.0f, -5.0f, 5.0f, 5.0f}, false},     {{20.0f, 20.0f, 1.0f, 1.0f}, false},
      {{15.0f, 15.0f, -10.0f, -10.0f}, true}, {{5.0f, 11.0f, 1.0f, 1.0f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.other));
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
    // Swapping the operands must not change the answer.
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
  }
}

}  // namespace
