/*
 * Pins the arithmetic of the floating-point Color, its conversion to and from the byte-sized
 * channels of Color32, and the HTML hex text form. Results that go through rounding arithmetic are
 * compared with a tolerance through Near, while constants, clamped ends and byte values must match
 * exactly. The three layers build on one another: parsed text is checked against bytes converted
 * with ToColor, and the text writer is expected to round and clamp just as FromColor does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "math_expect.h"

namespace {

using math::Color;
using math::Color32;

TEST(Color, DefaultsToClearAndConstantsAreOpaque) {
  EXPECT_EQ(Color{}, Color::kClear);
  EXPECT_EQ(Color::kWhite, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(Color::kBlack, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
  for (const Color& c : {Color::kRed, Color::kGreen, Color::kBlue, Color::kGray, Color::kYellow,
                         Color::kCyan, Color::kMagenta}) {
    EXPECT_EQ(c.a, 1.0f);
  }
  // Addition does not clamp: the two opaque alphas sum to 2.
  EXPECT_EQ(Color::kRed + Color::kGreen, (Color{1.0f, 1.0f, 0.0f, 2.0f}));
}

TEST(Color, OperatorsWorkPerChannel) {
  const Color paint{0.8f, 0.4f, 0.2f, 1.0f};
  // Multiplying by a colour scales channel by channel, so the gray's alpha of 1 leaves alpha
  // alone. The scalar product below halves alpha as well.
  EXPECT_TRUE(Near(paint * Color::kGray, Color{0.4f, 0.2f, 0.1f, 1.0f}));
  EXPECT_TRUE(Near(paint * 0.5f, Color{0.4f, 0.2f, 0.1f, 0.5f}));
  EXPECT_TRUE(Near(0.5f * paint, paint / 2.0f));
  EXPECT_TRUE(Near(paint - paint, Color::kClear));
  EXPECT_NE(paint, Color::kWhite);
}

TEST(Color, LerpClampsItsParameter) {
  EXPECT_TRUE(Near(Color::Lerp(Color::kBlack, Color::kWhite, 0.5f), Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(Color::Lerp(Color::kBlack, Color::kWhite, 3.0f), Color::kWhite);
  EXPECT_EQ(Color::Lerp(Color::kBlack, Color::kWhite, -3.0f), Color::kBlack);
  // Extrapolation leaves the valid colour range on purpose: 0 + 2 * (1 - 0) = 2 for red and alpha.
  EXPECT_TRUE(
      Near(Color::LerpUnclamped(Color::kClear, Color::kRed, 2.0f), Color{2.0f, 0.0f, 0.0f, 2.0f}));
}

TEST(Color32, EveryByteRoundTripsThroughColor) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    const Color32 original{b, static_cast<std::uint8_t>(255 - v), b,
                           static_cast<std::uint8_t>(v / 2)};
    ASSERT_EQ(Color32::FromColor(original.ToColor()), original) << v;
  }
  EXPECT_EQ((Color32{255, 0, 255, 255}.ToColor()), Color::kMagenta);
}

TEST(Color32, FromColorRoundsAndClamps) {
  struct Case {
    float channel;
    std::uint8_t expected;
  };
  // Scaling is by 255 with rounding to nearest: 0.5 gives 127.5 and becomes 128, and 0.498 gives
  // 126.99 and becomes 127, where truncation would yield 126. NaN needs its own rule, since it
  // fails every ordered comparison and converting it to an integer is undefined behaviour.
  const std::vector<Case> cases = {
      {0.0f, 0},
      {1.0f, 255},
      {0.5f, 128},
      {0.2f, 51},
      {0.498f, 127},
      {1.5f, 255},
      {-0.2f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 255},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channel);
    const Color32 converted = Color32::FromColor({c.channel, c.channel, c.channel, c.channel});
    EXPECT_EQ(converted, (Color32{c.expected, c.expected, c.expected, c.expected}));
  }
}

TEST(HtmlColor, ParsesSixAndEightDigitForms) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  // Six digits imply alpha 255; with eight, the last pair is alpha, so 80 means 128. The 01234567
  // entry gives each channel a different byte, which exposes swapped pairs.
  const std::vector<Case> cases = {
      {"#FF0000", {255, 0, 0, 255}},        {"#00ff0080", {0, 255, 0, 128}},
      {"#ffffff", {255, 255, 255, 255}},    {"#000000", {0, 0, 0, 255}},
      {"#12aBcD", {0x12, 0xAB, 0xCD, 255}}, {"#01234567", {0x01, 0x23, 0x45, 0x67}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Color> parsed = math::ParseHtmlColor(c.text);
    // Must be an ASSERT, because dereferencing an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.expected.ToColor());
  }
}

TEST(HtmlColor, RejectsMalformedText) {
  // Length alone cannot decide: "0FF0000" and "0FF0000FF" are as long as the valid forms but lack
  // the '#'. The signed entries have six characters after the '#', and a strtol-style parser would
  // accept their sign.
  for (const char* text :
       {"", "#", "FF0000", "FF0000FF", "0FF0000", "0FF0000FF", "#FF000", "#FF00000", "#GG0000",
        " #FF0000", "#FF0000 ", "#FF0000FF00", "#12345z", "#-12345", "#+FFFFF", "red"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(math::ParseHtmlColor(text).has_value());
  }
}

TEST(HtmlColor, WritesUpperCaseWithAlphaAndReadsBack) {
  EXPECT_EQ(math::ToHtmlString(Color::kGray), "#808080FF");
  EXPECT_EQ(math::ToHtmlString(Color::kClear), "#00000000");
  // Out-of-range channels clamp first, so 2 becomes FF and -1 becomes 00; 0.2 * 255 = 51, which is
  // 33 in hex.
  EXPECT_EQ(math::ToHtmlString({2.0f, -1.0f, 0.2f, 1.0f}), "#FF0033FF");
  const Color c = *math::ParseHtmlColor("#1a2b3c4d");
  EXPECT_EQ(math::ToHtmlString(c), "#1A2B3C4D");
  // Compares an optional with a Color; an empty optional is unequal to any value, so a failed
  // parse fails here too.
  EXPECT_EQ(math::ParseHtmlColor(math::ToHtmlString(c)), c);
}

}  // namespace
