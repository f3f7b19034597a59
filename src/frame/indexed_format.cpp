/*
 * Expands numbered placeholders such as {0} in a single left-to-right pass. Inserted arguments are
 * not scanned again, so braces inside them stay as they are. A malformed format throws and returns
 * no partial text.
 */
#include "frame/indexed_format.h"

#include <cctype>

#include "common/errors.h"

namespace Tidewell::Utils {

std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      throw Common::ArgumentError("unmatched '}' at position " + std::to_string(i) +
                                  " of the format \"" + std::string(format) + "\"");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    // Doubled braces are literal: {{0}} comes out as {0} and uses no argument.
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::size_t index = 0;
    bool has_digit = false;
    // With two arguments, {12345} stops growing at 12, already out of range, so the error below
    // reports 12.
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
      // Saturates once out of range, so long digit runs cannot overflow.
      if (index <= args.size()) index = index * 10 + static_cast<std::size_t>(format[j] - '0');
      has_digit = true;
      ++j;
    }
    // Only digits may stand between the braces, so {}, { 0} and {0:x} all throw.
    if (!has_digit || j >= format.size() || format[j] != '}') {
      throw Common::ArgumentError("malformed placeholder at position " + std::to_string(i) +
                                  " of the format \"" + std::string(format) + "\"");
    }
    if (index >= args.size()) {
      throw Common::ArgumentError("placeholder {" + std::to_string(index) + "} has no argument (" +
                                  std::to_string(args.size()) + " given) in the format \"" +
                                  std::string(format) + "\"");
    }
    out += args[index];
    // Lands on the closing brace, which the loop's ++i then skips; otherwise it would count as
    // unmatched.
    i = j;
  }
  return out;
}

}  // namespace Tidewell::Utils
