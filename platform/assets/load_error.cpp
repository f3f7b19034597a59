/*
 * Joins file, pointer and detail into the exception message, leaving out an empty pointer together
 * with its separator.
 */
#include "assets/load_error.h"

namespace assets {

namespace {
std::string Compose(const std::string& file, const std::string& pointer,
                    const std::string& detail) {
  if (pointer.empty()) return file + ": " + detail;
  return file + ": " + pointer + ": " + detail;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved from.
LoadError::LoadError(std::string file, std::string pointer, std::string detail)
    : std::runtime_error(Compose(file, pointer, detail)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      detail_(std::move(detail)) {}

}  // namespace assets
