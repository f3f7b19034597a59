#include "paint/shape_texture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using paint::ShapeTexture;

TEST(ShapeTexture, SamplesBilinearlyBetweenPixelCentresAndClampsAtTheEdges) {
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
  const std::vector<math::Color32> pixels{{255, 255, 255, 0}, {0, 0, 0, 200}};
  const auto shape = ShapeTexture::FromRgba(2, 1, pixels);
  EXPECT_EQ(shape.At(0, 0), 0);
  EXPECT_EQ(shape.At(1, 0), 200);
  EXPECT_THROW(ShapeTexture::FromRgba(3, 1, pixels), std::invalid_argument);
  EXPECT_THROW(ShapeTexture::FromCoverage(0, 0, {}), std::invalid_argument);
  EXPECT_THROW(ShapeTexture::Disc(0), std::invalid_argument);
}

TEST(ShapeTexture, ADiscIsFullInsideAndEmptyInTheCorners) {
  const auto disc = ShapeTexture::Disc(32);
  EXPECT_EQ(disc.Sample(0.5f, 0.5f), 255);
  EXPECT_EQ(disc.Sample(0.5f, 0.1f), 255);
  EXPECT_EQ(disc.Sample(0.02f, 0.02f), 0);
  EXPECT_EQ(disc.Sample(0.98f, 0.98f), 0);
}

}  // namespace
