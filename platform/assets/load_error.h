// assets/load_error.h: the error every failed asset load throws. Its message names the file
// and the JSON pointer of the offending value, e.g.
//   "assets/templates/robot.json: /children/0/components/1/fields/speed: expected a number,
//    got a string".
// Thrown by the asset database, the template loader and the scene manager; caught by callers.
#pragma once

#include <stdexcept>
#include <string>

namespace assets {

class LoadError : public std::runtime_error {
 public:
  // `pointer` may be empty when the error concerns the whole file (unreadable, malformed).
  LoadError(std::string file, std::string pointer, std::string detail);

  const std::string& File() const { return file_; }        // the file path as shown
  const std::string& Pointer() const { return pointer_; }  // JSON pointer, "" for the file
  const std::string& Detail() const { return detail_; }    // what is wrong

 private:
  std::string file_;
  std::string pointer_;
  std::string detail_;
};

}  // namespace assets
