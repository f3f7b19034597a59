/*
 * Runs one HTTP GET on a worker thread with libcurl's multi interface. The constructor sets up the
 * handles and starts Run, which drives the transfer until it ends or is cancelled, stores the
 * outcome and sets done_ last. That release store pairs with the acquire load in IsDone(), so a
 * caller that has seen true can read the results without a lock.
 */
#include "services/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace services {

// libcurl writes to error through the pointer set in the constructor, so this struct must outlive
// the easy handle.
struct WebRequest::Curl {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {
void InitCurlOnce() {
  // Not thread-safe in libcurl itself: done once, from the first request's (main) thread.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning the full byte count tells libcurl the data was taken; a smaller count would abort the
// transfer.
size_t Discard(char*, size_t size, size_t count, void*) {
  return size * count;
}
}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, double timeout_seconds) {
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), timeout_seconds));
}

// The timeout is capped at a day and raised to at least 1 ms, because libcurl reads 0 as no limit:
// 0.0004 s rounds to 0 and becomes 1.
WebRequest::WebRequest(std::string url, double timeout_seconds)
    : url_(std::move(url)),
      timeout_ms_(std::max(
          1L, static_cast<long>(std::lround(std::min(timeout_seconds, 86400.0) * 1000.0)))),
      curl_(std::make_unique<Curl>()) {
  InitCurlOnce();
  curl_->multi = curl_multi_init();
  curl_->easy = curl_easy_init();
  if (!curl_->multi || !curl_->easy) {
    error_ = "cannot create a curl handle";
    done_.store(true, std::memory_order_release);
    return;
  }
  CURL* easy = curl_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);  // an error status is a failure
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms_);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a worker thread
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "playkit");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curl_->error);
  curl_multi_add_handle(curl_->multi, easy);
  // Started last, since Run uses the handles at once.
  worker_ = std::thread([this] { Run(); });
}

WebRequest::~WebRequest() {
  cancel_.store(true);
  // Ends a poll that could otherwise hold up the join for a second.
  if (curl_->multi) curl_multi_wakeup(curl_->multi);
  if (worker_.joinable()) worker_.join();
  if (curl_->multi && curl_->easy) curl_multi_remove_handle(curl_->multi, curl_->easy);
  if (curl_->easy) curl_easy_cleanup(curl_->easy);
  if (curl_->multi) curl_multi_cleanup(curl_->multi);
}

void WebRequest::Run() {
  int running = 1;
  CURLMcode status = CURLM_OK;
  while (running > 0 && !cancel_.load()) {
    status = curl_multi_perform(curl_->multi, &running);
    // Leaving here when the transfer has ended avoids a needless wait in the poll.
    if (status != CURLM_OK || running == 0) break;
    // Wakes for traffic, after a second at most, or at once when cancelled.
    status = curl_multi_poll(curl_->multi, nullptr, 0, 1000, nullptr);
    if (status != CURLM_OK) break;
  }
  if (cancel_.load()) {
    error_ = "cancelled";
  } else if (status != CURLM_OK) {
    error_ = curl_multi_strerror(status);
  } else {
    CURLcode result = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(curl_->multi, &left))
      if (message->msg == CURLMSG_DONE) result = message->data.result;
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &response_code_);
    // The buffer holds the more detailed text; it stays empty when libcurl wrote none, and then
    // the generic text for the code is used.
    if (result != CURLE_OK) error_ = curl_->error[0] ? curl_->error : curl_easy_strerror(result);
  }
  done_.store(true, std::memory_order_release);
}

}  // namespace services
