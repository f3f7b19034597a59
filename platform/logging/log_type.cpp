/*
 * Maps log types to fixed texts: plain names and output line prefixes. The views refer to string
 * literals, so they stay valid for the whole run.
 */
#include "logging/log_type.h"

namespace logging {

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Info:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  // Reached only by a number cast to LogType, such as 7.
  return "Unknown";
}

std::string_view LogTypePrefix(LogType type) {
  switch (type) {
    case LogType::Error:
      return "ERROR: ";
    case LogType::Assert:
      return "ASSERT: ";
    case LogType::Warning:
      return "WARNING: ";
    case LogType::Info:
      return "INFO: ";
    case LogType::Exception:
      return "EXCEPTION: ";
  }
  return "UNKNOWN: ";
}

}  // namespace logging
