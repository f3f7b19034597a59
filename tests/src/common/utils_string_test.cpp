#include <gtest/gtest.h>

#include <string>

#include "common/utils_string.h"

namespace {

namespace String = Quenby::Common::Misc::Utils::String;

struct CyrillicCase {
  std::string text;
  bool cyrillic;
};

// Bytes outside printable ASCII as \xNN, so that test names stay plain text.
void PrintTo(const CyrillicCase& c, std::ostream* os) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *os << '"';
  for (const char ch : c.text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7f) {
      *os << ch;
    } else {
      *os << "\\x" << kHex[byte >> 4] << kHex[byte & 0xf];
    }
  }
  *os << (c.cyrillic ? "\" has Cyrillic letters" : "\" has none");
}

class Cyrillic : public ::testing::TestWithParam<CyrillicCase> {};

TEST_P(Cyrillic, FindsTheRussianLetters) {
  EXPECT_EQ(String::DoesContainCyrillicSymbols(GetParam().text), GetParam().cyrillic)
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cyrillic,
    ::testing::Values(CyrillicCase{"", false}, CyrillicCase{"Hello, world 123", false},
                      CyrillicCase{"привет", true}, CyrillicCase{"Score: Очки", true},
                      CyrillicCase{"а", true}, CyrillicCase{"я", true}, CyrillicCase{"А", true},
                      CyrillicCase{"Я", true}, CyrillicCase{"ё", true}, CyrillicCase{"Ё", true},
                      CyrillicCase{"\u0400", false},         // Ѐ, outside the set
                      CyrillicCase{"\u0452\u0457", false},   // ђ ї
                      CyrillicCase{"\u00e9\u4e2d", false},   // é 中
                      CyrillicCase{"\xd0", false},           // a lead byte cut off
                      CyrillicCase{"\xff\xfe", false},       // no UTF-8 at all
                      CyrillicCase{"\x80\xd0\xb0", true}));  // a stray byte, then а

}  // namespace
