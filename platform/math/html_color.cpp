/*
 * Converts colours to and from hex text by way of 8-bit channels, so written values are clamped
 * and fall on steps of 1/255.
 */
#include "math/html_color.h"

#include "math/color32.h"

namespace math {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  // Fixing the length first keeps every index below in range.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 255, so the six-digit form comes out opaque.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  const std::size_t count = (text.size() - 1) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    // In "#FF8000" the second pair is '8' and '0', which gives 8 * 16 + 0 = 128.
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color32{channels[0], channels[1], channels[2], channels[3]}.ToColor();
}

std::string ToHtmlString(Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const Color32 c = Color32::FromColor(color);
  std::string text = "#";
  for (const std::uint8_t channel : {c.r, c.g, c.b, c.a}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 0xF];
  }
  return text;
}

}  // namespace math
