/*
 * Checks the 8-bit coverage masks that decals are stamped with, whether built from raw coverage,
 * from the alpha of RGBA pixels, or generated as a disc or a seeded splat. Each shape carries a
 * chain of halved levels, from which one is chosen by the number of texels the decal spans. A
 * level can be read by float position or through a fixed-point sampler, and a randomised test
 * holds the two to the same values and to the level's solid and outer radii.
 */
#include "paint/shape_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using paint::ShapeTexture;

TEST(ShapeTexture, SamplesBilinearlyBetweenPixelCentresAndClampsAtTheEdges) {
  // The pixel centres lie at u = 0.25 and 0.75. Halfway between them 127.5 rounds to 128, and at
  // 0.375, a quarter of the way, 63.75 rounds to 64.
  const auto ramp = ShapeTexture::FromCoverage(2, 2, {0, 255, 0, 255});
  struct Case {
    float u, v;
    int coverage;
  };
  for (const auto& c : {Case{0.5f, 0.5f, 128},
                        {0.25f, 0.3f, 0},
                        {0.75f, 0.9f, 255},
                        {0.0f, 0.0f, 0},
                        {1.0f, 1.0f, 255},
                        {-4.0f, 0.5f, 0},
                        {9.0f, 0.5f, 255},
                        {0.375f, 0.5f, 64}})
    EXPECT_EQ(ramp.Sample(c.u, c.v), c.coverage) << c.u << "," << c.v;
  const auto rows = ShapeTexture::FromCoverage(1, 2, {10, 200});
  EXPECT_EQ(rows.Sample(0.5f, 0.0f), 10) << "row 0 is the bottom";
  EXPECT_EQ(rows.Sample(0.5f, 1.0f), 200);
}

TEST(ShapeTexture, TakesTheAlphaOfRgbaPixelsAndRejectsMismatchedSizes) {
  // Colour and alpha disagree on purpose: white has alpha 0 and black has 200, so reading a colour
  // channel would fail.
  const std::vector<math::Color32> pixels{{255, 255, 255, 0}, {0, 0, 0, 200}};
  const auto shape = ShapeTexture::FromRgba(2, 1, pixels);
  EXPECT_EQ(shape.At(0, 0), 0);
  EXPECT_EQ(shape.At(1, 0), 200);
  EXPECT_THROW(ShapeTexture::FromRgba(3, 1, pixels), std::invalid_argument);
  EXPECT_THROW(ShapeTexture::FromCoverage(0, 0, {}), std::invalid_argument);
  EXPECT_THROW(ShapeTexture::Disc(0), std::invalid_argument);
}

TEST(ShapeTexture, EachLevelIsHalfTheOneBeforeAveragedFromIt) {
  std::vector<std::uint8_t> stripes(6 * 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) stripes[y * 6 + x] = x % 2 ? 255 : 0;
  const auto shape = ShapeTexture::FromCoverage(6, 5, stripes);
  // Odd sides round up when halved, 5 to 3 and 3 to 2, so no row or column is dropped.
  ASSERT_EQ(shape.LevelCount(), 4u);  // 6 x 5, 3 x 3, 2 x 2, 1 x 1
  EXPECT_EQ(shape.Level(1).Width(), 3);
  EXPECT_EQ(shape.Level(1).Height(), 3);
  EXPECT_EQ(shape.Level(1).At(0, 0), 128) << "(0 + 255 + 0 + 255) / 4, rounded";
  // Row 2 of level 1 has just row 4 of the full shape beneath it: (0 + 255) / 2 is 127.5, rounded
  // to 128.
  EXPECT_EQ(shape.Level(1).At(2, 2), 128) << "the odd last row averages what it covers";
  EXPECT_EQ(shape.Level(3).Width(), 1);
}

struct LevelCase {
  float texels;
  int width;  // of the level chosen for a 64-pixel shape
};

// The cases fit a switch at the geometric mean of neighbouring widths: 64 and 32 meet at about
// 45.3, so 46 texels keep 64 and 45 take 32. Likewise 12 is above 11.3 and takes 16. Sizes beyond
// either end of the chain get the first or the last level.
TEST(ShapeTexture, ADecalSamplesTheLevelWhosePixelsAreAboutItsTexels) {
  const auto disc = ShapeTexture::Disc(64);
  for (const auto& c : {LevelCase{200, 64}, LevelCase{64, 64}, LevelCase{46, 64}, LevelCase{45, 32},
                        LevelCase{12, 16}, LevelCase{3, 4}, LevelCase{0.2f, 1}})
    EXPECT_EQ(disc.LevelFor(c.texels, c.texels).Width(), c.width) << c.texels;
}

TEST(ShapeTexture, SamplesAreFullWithinTheSolidRadiusAndEmptyBeyondTheOuterOne) {
  const ShapeTexture shapes[] = {ShapeTexture::Disc(64), ShapeTexture::Splat(128, 1),
                                 ShapeTexture::Splat(96, 2)};
  // A fixed seed makes a failing position come up again on the next run.
  std::mt19937 rng(3);
  for (const auto& shape : shapes) {
    // Stops before the last, 1 x 1 level.
    for (std::size_t l = 0; l + 1 < shape.LevelCount(); ++l) {
      const paint::ShapeLevel& level = shape.Level(l);
      // Up to most of a pixel beyond the square, as far as a stamp reaches.
      const float reach = 0.5f + 0.9f / static_cast<float>(level.Width());
      std::uniform_real_distribution<float> position(-reach, reach);
      // Smaller levels are exempt from a minimum solid radius, as averaging spreads the soft rim
      // over much of so few pixels.
      if (level.Width() >= 16) {
        EXPECT_GT(level.SolidRadius(), 0.1f) << l;
      }
      EXPECT_LT(level.SolidRadius(), level.OuterRadius());
      const paint::ShapeSampler sampler = level.Sampler();
      for (int i = 0; i < 4000; ++i) {
        // Positions are measured from the centre of the shape in units of its side, the same units
        // as both radii.
        const float u = position(rng), v = position(rng), r = std::sqrt(u * u + v * v);
        // The stamper's unclamped fixed-point position, up to a pixel beyond the square.
        const int fx = static_cast<int>((u + 0.5f) * sampler.fixed_width) + 128;
        const int fy = static_cast<int>((v + 0.5f) * sampler.fixed_height) + 128;
        if (r < level.SolidRadius()) {
          ASSERT_EQ(sampler.AtFixed(fx, fy), 255) << l << " " << u << "," << v;
        }
        if (r > level.OuterRadius()) {
          ASSERT_EQ(sampler.Weigh(fx, fy), 0) << l << " " << u << "," << v;
        }
        // Beyond the square Sample clamps to the edge pixels, so equality with the fixed-point
        // read is asked for just inside it.
        if (std::fabs(u) <= 0.5f && std::fabs(v) <= 0.5f) {
          ASSERT_EQ(sampler.AtFixed(fx, fy), level.Sample(u + 0.5f, v + 0.5f));
        }
      }
    }
  }
}

TEST(ShapeTexture, ASplatIsARoundBlobWithASoftRimInsideTheSquare) {
  const auto splat = ShapeTexture::Splat(128, 42);
  const auto again = ShapeTexture::Splat(128, 42);
  const auto other = ShapeTexture::Splat(128, 43);
  int full = 0, partial = 0, on_border = 0, differs = 0;
  double area = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const int c = splat.At(x, y);
      ASSERT_EQ(c, again.At(x, y)) << "the same seed gives the same splat";
      differs += c != other.At(x, y);
      full += c == 255;
      partial += c > 0 && c < 255;
      // A covered border pixel would be smeared outwards by clamped sampling and would show the
      // square's edge.
      on_border += (x == 0 || y == 0 || x == 127 || y == 127) && c > 0;
      area += c / 255.0;
    }
  }
  EXPECT_EQ(splat.Sample(0.5f, 0.5f), 255);
  EXPECT_EQ(on_border, 0);
  EXPECT_GT(differs, 500) << "another seed, another splat";
  // Mostly a disc of about 0.3 of the side: a soft rim, not a ragged outline.
  EXPECT_GT(area, 0.25 * 128 * 128);
  // A radius of 0.3 of the side covers pi * 0.09, about 0.28 of the square, which lies within both
  // bounds.
  EXPECT_LT(area, 0.55 * 128 * 128);
  EXPECT_GT(partial, 200);
  EXPECT_LT(partial, full / 4);
  EXPECT_THROW(ShapeTexture::Splat(4, 1), std::invalid_argument);
}

TEST(ShapeTexture, ADiscIsFullInsideAndEmptyInTheCorners) {
  const auto disc = ShapeTexture::Disc(32);
  EXPECT_EQ(disc.Sample(0.5f, 0.5f), 255);
  // This point is 0.4 of the side from the centre, still inside the disc; the corner points below
  // are about 0.68 away, past the 0.5 at which the square's sides lie.
  EXPECT_EQ(disc.Sample(0.5f, 0.1f), 255);
  EXPECT_EQ(disc.Sample(0.02f, 0.02f), 0);
  EXPECT_EQ(disc.Sample(0.98f, 0.98f), 0);
}

}  // namespace
