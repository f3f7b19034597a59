/*
 * Scans UTF-8 text for Cyrillic letters and builds random strings. The scan decodes one code point
 * at a time, with the decoder moving the shared index.
 */
#include "common/utils_string.h"

#include <cstdint>

#include "common/random.h"

namespace Quenby::Common::Misc::Utils::String {

namespace {

bool IsCyrillicLetter(char32_t c) {
  // The two letters tested singly lie outside the contiguous range.
  return (c >= U'\u0410' && c <= U'\u044F') || c == U'\u0401' || c == U'\u0451';
}

// Decodes the code point starting at text[i] and advances i past it; invalid bytes give
// U+FFFD and advance by one.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    ++i;
    return U'\uFFFD';
  }
  // A sequence cut off by the end of the text must not be read past it.
  if (i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return U'\uFFFD';
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    // Each continuation byte adds six bits: D0 96 gives 0x10, then 0x400 | 0x16 = U+0416.
    c = (c << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return c;
}

}  // namespace

bool DoesContainCyrillicSymbols(std::string_view text) {
  // The loop has no increment of its own; it ends because every path of NextCodePoint advances i.
  for (std::size_t i = 0; i < text.size();) {
    if (IsCyrillicLetter(NextCodePoint(text, i))) return true;
  }
  return false;
}

std::string RandomString(int length) {
  std::string text;
  // Must precede the cast below, which would turn a negative length into a huge size.
  if (length <= 0) return text;
  text.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    text.push_back(kRandomStringAlphabet[Random::Below(kRandomStringAlphabet.size())]);
  }
  return text;
}

}  // namespace Quenby::Common::Misc::Utils::String
