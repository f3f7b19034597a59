/*
 * Tests filling numbered placeholders from a list of strings or from values of mixed types, and
 * the error raised for malformed formats.
 */
#include "frame/indexed_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"

namespace {

using Tidewell::Utils::FormatIndexed;
using Tidewell::Utils::FormatIndexedValues;

TEST(IndexedFormat, FillsPlaceholders) {
  struct Case {
    const char* format;
    std::vector<std::string> args;
    const char* expected;
  };
  // Arguments may be used out of order and more than once: {1}{0}{1} with a and b gives bab.
  // Doubled braces print as single ones.
  const Case cases[] = {
      {"no placeholders", {}, "no placeholders"},
      {"Index is {0} but args count is {1}", {"2", "2"}, "Index is 2 but args count is 2"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{{literal}} {0}", {"x"}, "{literal} x"},
      {"{0}", {""}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatIndexed(c.format, c.args), c.expected) << c.format;
}

TEST(IndexedFormat, RejectsMalformedFormats) {
  // With one argument only index 0 exists, so {1} fails too. The twenty-digit index exceeds 64
  // bits and must be rejected, not wrapped around.
  const char* bad[] = {"{", "{0", "{x}", "}", "{}", "{1}", "{99999999999999999999}"};
  for (const char* format : bad) {
    EXPECT_THROW(FormatIndexed(format, {"only"}), Tidewell::Common::ArgumentError) << format;
  }
}

TEST(IndexedFormat, ValuesPrintAsMessagesShowThem) {
  EXPECT_EQ(FormatIndexedValues("{0} {1} {2} {3}", 5, true, std::string("t"), 0.5), "5 True t 0.5");
}

}  // namespace
