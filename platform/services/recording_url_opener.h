// services/recording_url_opener.h: the opener for tests: it opens nothing and records every
// address it was asked to open, in order. Install it with ScopedUrlOpener.
#pragma once

#include <string>
#include <vector>

#include "services/url_opener.h"

namespace services {

class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened_.push_back(url);
    return result_;
  }
  const std::vector<std::string>& Opened() const { return opened_; }  // in order
  void SetResult(bool result) { result_ = result; }  // what Open answers (default true)

 private:
  std::vector<std::string> opened_;
  bool result_ = true;
};

}  // namespace services
