/*
 * Checks number formatting and parsing with tables: each row pairs an input with its expected
 * result, and a parameterized test runs once per row. Formatted output is compared as exact text
 * and parsed values with gtest's float tolerance, while infinities, NaN and out-of-range numbers
 * have a test of their own. Texts that must be refused form a separate suite, which expects an
 * ArgumentError quoting the text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/errors.h"
#include "common/utils.h"

namespace {

namespace Utils = Quenby::Common::Misc::Utils;

struct FormatCase {
  float value;
  std::string text;
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace as
// FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.value);
}

class FormatFloat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloat, GivesTheShortText) {
  EXPECT_EQ(Utils::FormatFloat(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormatFloat,
    ::testing::Values(
        // below 100: at most one decimal, halves away from zero
        FormatCase{12.34f, "12.3"}, FormatCase{-3.25f, "-3.3"}, FormatCase{0.0f, "0"},
        FormatCase{7.0f, "7"}, FormatCase{0.05f, "0.1"}, FormatCase{0.45f, "0.5"},
        FormatCase{0.04f, "0"}, FormatCase{-0.04f, "0"}, FormatCase{99.96f, "100"},
        FormatCase{-5000.0f, "-5000"}, FormatCase{-123456.7f, "-123456.7"},
        // 100 up to 1000: whole numbers
        FormatCase{100.0f, "100"}, FormatCase{100.5f, "101"}, FormatCase{999.4f, "999"},
        FormatCase{999.6f, "1000"},
        // thousands and beyond
        FormatCase{1000.0f, "1k"}, FormatCase{1500.0f, "2k"}, FormatCase{1499.0f, "1k"},
        FormatCase{999999.0f, "1000k"}, FormatCase{2500000.0f, "3m"}, FormatCase{1e9f, "1b"},
        FormatCase{1e12f, "1tr"}, FormatCase{1e15f, "1qa"}, FormatCase{1e18f, "1qu"},
        FormatCase{1e21f, "1sx"}, FormatCase{1e24f, "1sp"}, FormatCase{1e27f, "1ot"},
        FormatCase{1e30f, "1nn"}, FormatCase{1e33f, "1dc"}, FormatCase{1e36f, "1ud"},
        FormatCase{1e38f, "100ud"},
        // not a finite number
        FormatCase{std::numeric_limits<float>::quiet_NaN(), ""},
        FormatCase{std::numeric_limits<float>::infinity(), ""},
        FormatCase{-std::numeric_limits<float>::infinity(), ""}));

struct ParseCase {
  std::string text;
  float value;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class StringToFloat : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StringToFloat, ReadsCommaOrPointDecimals) {
  EXPECT_FLOAT_EQ(Utils::StringToFloat(GetParam().text), GetParam().value) << GetParam().text;
}

// Parentheses and a trailing minus both negate, so "(3)" is -3 and "4-" is -4. Comma and exponent
// combine: "2,5E-1" is 2.5 times 0.1, or 0.25.
INSTANTIATE_TEST_SUITE_P(Texts, StringToFloat,
                         ::testing::Values(ParseCase{"1.5", 1.5f}, ParseCase{"1,5", 1.5f},
                                           ParseCase{" -2 ", -2.0f}, ParseCase{"+7", 7.0f},
                                           ParseCase{"(3)", -3.0f}, ParseCase{"4-", -4.0f},
                                           ParseCase{"1e3", 1000.0f}, ParseCase{"2,5E-1", 0.25f},
                                           ParseCase{".5", 0.5f}, ParseCase{"5.", 5.0f},
                                           ParseCase{"0", 0.0f}));

// 1e50 fits a double but exceeds the largest float, about 3.4e38, while 1e400 exceeds both; either
// one becomes infinity instead of an error. NaN needs isnan because it never equals itself.
TEST(StringToFloatLimits, InfinitiesAndOutOfRangeValues) {
  EXPECT_EQ(Utils::StringToFloat("Infinity"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Utils::StringToFloat("-infinity"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(Utils::StringToFloat("NaN")));
  EXPECT_EQ(Utils::StringToFloat("1e400"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Utils::StringToFloat("-1e400"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(Utils::StringToFloat("1e-400"), 0.0f);
  EXPECT_EQ(Utils::StringToFloat("1e50"), std::numeric_limits<float>::infinity());
}

class StringToFloatRejects : public ::testing::TestWithParam<std::string> {};

// A try block is used instead of EXPECT_THROW because the message is inspected too. FAIL ends the
// test when nothing is thrown, and an exception of another type passes the catch and is reported
// by gtest as a failure.
TEST_P(StringToFloatRejects, TextThatIsNoNumberIsAnArgumentError) {
  try {
    Utils::StringToFloat(GetParam());
    FAIL() << "accepted \"" << GetParam() << "\"";
  } catch (const Tidewell::Common::ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("\"" + GetParam() + "\""), std::string::npos)
        << "the message names the text: " << e.what();
  }
}

// A comma counts as a decimal mark and not as a thousands separator, so "1,234.5" is refused.
// Empty and blank texts are errors, not zero.
INSTANTIATE_TEST_SUITE_P(Texts, StringToFloatRejects,
                         ::testing::Values("", " ", "abc", "1.2.3", "1,234.5", "--1", "1e", ".",
                                           "-", "()", "1 2", "0x10"));

}  // namespace
