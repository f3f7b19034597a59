/*
 * Recovers readable function names from compiler signature text: one function cuts out the
 * qualified name, the other splits it into scope and name.
 */
#include "frame/delegate.h"

namespace Tidewell::Common::detail {

std::string QualifiedFunctionName(std::string_view signature) {
  constexpr std::string_view kMarker = "kBound = ";
  const std::size_t start = signature.find(kMarker);
  // The empty result splits into two empty strings, so a missing marker costs only the names.
  if (start == std::string_view::npos) return {};
  std::size_t i = start + kMarker.size();
  if (i < signature.size() && signature[i] == '&') ++i;
  // The argument ends at the first ';' or ']' outside template brackets.
  int depth = 0;
  std::size_t end = i;
  for (; end < signature.size(); ++end) {
    const char c = signature[end];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && (c == ';' || c == ']')) break;
  }
  return std::string(signature.substr(i, end - i));
}

std::pair<std::string, std::string> SplitQualifiedName(std::string_view qualified) {
  int depth = 0;
  std::size_t cut = std::string_view::npos;
  // Later matches overwrite cut, so a::B<c::D>::Run gives a::B<c::D> and Run. Writing i + 1 <
  // size() also keeps an empty name from underflowing.
  for (std::size_t i = 0; i + 1 < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && qualified[i + 1] == ':') cut = i;
  }
  if (cut == std::string_view::npos) return {std::string(), std::string(qualified)};
  return {std::string(qualified.substr(0, cut)), std::string(qualified.substr(cut + 2))};
}

}  // namespace Tidewell::Common::detail
