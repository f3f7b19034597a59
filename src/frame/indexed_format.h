// frame/indexed_format.h: fills "{0}", "{1}" ... placeholders of message texts, for the log
// facade's format operations and the messages of the application frame.
// "{{" and "}}" stand for literal braces.
#pragma once

#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tidewell::Utils {

// The text form of a value as messages print it: texts as they are, booleans as "True" /
// "False", anything else through operator<<.
template <class T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}

// Replaces each "{n}" with args[n]. A malformed placeholder or an index without an argument
// throws Tidewell::Common::ArgumentError naming the problem.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args);

// FormatIndexed with each argument turned into text by ToText.
template <class... Args>
std::string FormatIndexedValues(std::string_view format, const Args&... args) {
  return FormatIndexed(format, std::vector<std::string>{ToText(args)...});
}

}  // namespace Tidewell::Utils
