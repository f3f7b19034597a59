#include "common/utils.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/detail/invariant_number.h"
#include "common/errors.h"

namespace Quenby::Common::Misc::Utils {

namespace {

struct Threshold {
  float value;
  const char* suffix;
};

// The float literals are the single-precision values nearest to the powers of ten.
constexpr std::array<Threshold, 12> kThresholds{{
    {1e3f, "k"},
    {1e6f, "m"},
    {1e9f, "b"},
    {1e12f, "tr"},
    {1e15f, "qa"},
    {1e18f, "qu"},
    {1e21f, "sx"},  // not "sp" again: that is 10^24
    {1e24f, "sp"},
    {1e27f, "ot"},
    {1e30f, "nn"},
    {1e33f, "dc"},
    {1e36f, "ud"},
}};

// `value` with at most `decimals` decimals, trailing zeros dropped. The float is first taken
// to 7 significant digits (what a float reliably holds) and that decimal text is rounded half
// away from zero, so 0.45f gives "0.5" although its binary value lies just below 0.45.
std::string RoundToText(float value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
  // buffer: "d.dddddde[+-]XX"
  std::string digits;
  digits.push_back(buffer[0]);
  digits.append(buffer + 2, 6);
  const int exponent = std::atoi(buffer + 9);
  // value = 0.<digits> * 10^(exponent + 1); keep digits up to `decimals` after the point.
  const int int_digits = exponent + 1;
  const int keep = int_digits + decimals;
  std::string kept;  // the kept digits, as a whole number of 10^-decimals units
  if (keep <= 0) {
    kept = (keep == 0 && digits[0] >= '5') ? "1" : "0";
  } else {
    kept = keep >= static_cast<int>(digits.size())
               ? digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0')
               : digits.substr(0, static_cast<std::size_t>(keep));
    if (keep < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(keep)] >= '5') {
      int i = static_cast<int>(kept.size()) - 1;
      for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) {
        kept[static_cast<std::size_t>(i)] = '0';
      }
      if (i < 0) {
        kept.insert(kept.begin(), '1');
      } else {
        ++kept[static_cast<std::size_t>(i)];
      }
    }
  }
  if (static_cast<int>(kept.size()) <= decimals) {
    kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
  }
  std::string whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
  std::string fraction = kept.substr(whole.size());
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const auto first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  std::string text = fraction.empty() ? whole : whole + "." + fraction;
  // A negative value that rounds to zero prints as "0", not "-0".
  if (value < 0 && text != "0") text.insert(text.begin(), '-');
  return text;
}

}  // namespace

std::string FormatFloat(float value) {
  if (!std::isfinite(value)) return "";
  if (value < 100.0f) return RoundToText(value, 1);
  if (value < 1000.0f) return RoundToText(value, 0);
  const Threshold* chosen = &kThresholds.front();
  for (const auto& t : kThresholds) {
    if (t.value <= value) chosen = &t;
  }
  return RoundToText(value / chosen->value, 0) + chosen->suffix;
}

float StringToFloat(std::string_view text) {
  std::string normalized(text);
  for (char& c : normalized) {
    if (c == ',') c = '.';
  }
  const auto parsed = detail::ParseInvariantNumber(normalized);
  if (!parsed) {
    throw Tidewell::Common::ArgumentError("StringToFloat: \"" + std::string(text) +
                                          "\" is not a number");
  }
  return static_cast<float>(*parsed);
}

}  // namespace Quenby::Common::Misc::Utils
