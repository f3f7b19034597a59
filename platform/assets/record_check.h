// assets/record_check.h: what the optional static Check of a configuration record is given,
// to refuse limits that the field types alone cannot state (a list that must not be empty, an
// id that must equal its index). The loader runs the check of the file's record type once
// the record is built; a failure is a LoadError naming the file and the JSON pointer.
//   static void Check(const CoreConfig& config, const assets::RecordCheck& check) {
//     if (config.levels.empty()) check.Fail("/levels", "needs at least one level");
//   }
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "assets/load_error.h"

namespace assets {

class RecordCheck {
 public:
  // Checks of the record read from `file`, whose fields are at `fields_pointer`.
  RecordCheck(std::string file, std::string fields_pointer)
      : file_(std::move(file)), fields_pointer_(std::move(fields_pointer)) {}

  // Fails the load; `pointer` is relative to the record's fields ("/levels/0").
  [[noreturn]] void Fail(std::string_view pointer, std::string_view detail) const {
    throw LoadError(file_, fields_pointer_ + std::string(pointer), std::string(detail));
  }

  const std::string& File() const { return file_; }  // the file as shown in messages

 private:
  std::string file_;
  std::string fields_pointer_;
};

}  // namespace assets
