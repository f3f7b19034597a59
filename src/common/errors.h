// common/errors.h: the error types the game's own code raises for programming errors.
// An argument-null error names the argument; an invalid-operation error carries a message.
#pragma once

#include <stdexcept>
#include <string>

namespace Tidewell::Common {

// A required argument was null; what() is "Value cannot be null. (Parameter '<name>')".
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(const std::string& parameter)
      : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')"),
        parameter_(parameter) {}
  const std::string& ParamName() const { return parameter_; }

 private:
  std::string parameter_;
};

// An argument had a value the operation cannot take.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The object is not in a state that allows the operation.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace Tidewell::Common
