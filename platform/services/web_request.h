// services/web_request.h: one HTTP(S) GET on a worker thread of its own, through libcurl. The
// caller starts it on the main thread and polls IsDone() from its frames (the network status
// module awaits it in a routine), so the result is read on the main thread. An answer with
// an error status (4xx, 5xx) counts as an error, as does no answer within the timeout.
// Only http and https addresses are fetched; redirects are followed (up to 5). The body is
// read and discarded. Destroying the request cancels it at once and joins the thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace services {

class WebRequest {
 public:
  // Starts a GET of `url` that may take `timeout_seconds` (at least 1 ms) in all.
  static std::unique_ptr<WebRequest> Get(std::string url, double timeout_seconds);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_.load(std::memory_order_acquire); }  // finished or failed
  // After IsDone(): whether it failed, why, and the answer's status (0 without an answer).
  bool HasError() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  long ResponseCode() const { return response_code_; }

 private:
  struct Curl;  // the libcurl handles

  WebRequest(std::string url, double timeout_seconds);
  void Run();

  std::string url_;
  long timeout_ms_;
  std::unique_ptr<Curl> curl_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::string error_;  // written by the worker before done_
  long response_code_ = 0;
  std::thread worker_;
};

}  // namespace services
