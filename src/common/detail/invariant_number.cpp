/*
 * Turns text into a double in fixed steps: trim it, take off one sign or a pair of parentheses,
 * match the special words, check the grammar, then convert. The sign is kept apart, so the check
 * and the conversion see only an unsigned number. The grammar check must come before the
 * conversion, because from_chars stops quietly at the first character it cannot use and its end
 * pointer is ignored here.
 */
#include "common/detail/invariant_number.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace Quenby::Common::Misc::detail {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for a negative char, which bytes of UTF-8 text
    // can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits with at most one '.', at least one digit, then an optional exponent.
bool IsPlainNumber(std::string_view s) {
  std::size_t i = 0;
  bool digits = false;
  while (i < s.size() && IsDigit(s[i])) ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, digits = true;
  }
  // "5." and ".5" pass, while "." and the empty string stop here.
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool exponent_digits = false;
    while (i < s.size() && IsDigit(s[i])) ++i, exponent_digits = true;
    if (!exponent_digits) return false;
  }
  return i == s.size();
}

// The magnitude of a plain number; out-of-range values go to infinity or zero.
double Magnitude(std::string_view s) {
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars leaves the value untouched in this case, so overflow and underflow have to be told
  // apart from the text.
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: tell which by the position of the first
    // significant digit relative to the decimal point, shifted by the exponent.
    long long exponent = 0;
    const auto e = s.find_first_of("eE");
    std::string_view mantissa = s.substr(0, e);
    if (e != std::string_view::npos) {
      std::string_view exp_text = s.substr(e + 1);
      // from_chars reads a leading minus but not a plus.
      if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
      const auto [p, ec] =
          std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
      if (ec == std::errc::result_out_of_range) {
        // Half the limit leaves room to add the digit position below without overflowing.
        exponent = exp_text.front() == '-' ? std::numeric_limits<long long>::min() / 2
                                           : std::numeric_limits<long long>::max() / 2;
      }
      (void)p;
    }
    const auto point = mantissa.find('.');
    const long long int_digits =
        static_cast<long long>(point == std::string_view::npos ? mantissa.size() : point);
    const auto first = mantissa.find_first_not_of("0.");
    long long position = 0;  // decimal position of the first significant digit
    if (first != std::string_view::npos) {
      // "123.4e400" gives position 3 and sum 403, so infinity; "0.005e-400" gives position -2 and
      // sum -402, so zero.
      position = point == std::string_view::npos || first < point
                     ? int_digits - static_cast<long long>(first)
                     : -static_cast<long long>(first - point - 1);
    }
    return position + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  (void)end;
  return value;
}

}  // namespace

std::optional<double> ParseInvariantNumber(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  // "()" leaves an empty string, which the grammar check rejects.
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = Trim(s.substr(1, s.size() - 2));
  } else if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    // Trimming again lets "- 5" through. Only one sign is removed, so "-5-" still holds a sign and
    // fails the grammar check.
    s = Trim(s.substr(1));
  } else if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
    negative = s.back() == '-';
    s = Trim(s.substr(0, s.size() - 1));
  }
  if (EqualsIgnoreCase(s, "Infinity") || s == "\xE2\x88\x9E") {  // also the infinity sign
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  // A sign or parentheses around NaN have no effect on the result.
  if (EqualsIgnoreCase(s, "NaN")) return std::numeric_limits<double>::quiet_NaN();
  if (!IsPlainNumber(s)) return std::nullopt;
  const double magnitude = Magnitude(s);
  // Negating the double keeps the sign of zero: "-0" gives -0.0.
  return negative ? -magnitude : magnitude;
}

}  // namespace Quenby::Common::Misc::detail
