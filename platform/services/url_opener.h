// services/url_opener.h: opening an external address (a web page, the game's store page) with
// the platform's handler. Game code calls services::OpenUrl; it checks the address and hands
// it to the opener in use. UrlOpener is the seam: the desktop build's own opener starts the
// system's address handler as a process (services/process_url_opener.h); a phone build puts
// the one that opens the store page in its place; tests install a RecordingUrlOpener
// (services/recording_url_opener.h), which opens nothing and records what it was asked.
#pragma once

#include <string>
#include <string_view>

namespace services {

// True for an http, https or store ("market://", "itms-apps://") address with a host that
// does not start with '-', without spaces or control characters, of at most 2048 bytes.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
 public:
  virtual ~UrlOpener();  // an opener that ends is no longer used
  // Opens an address that IsOpenableUrl accepted; false when the platform could not.
  virtual bool Open(const std::string& url) = 0;
};

// The opener in use: the newest installed opener that is alive, else the platform's own.
UrlOpener& CurrentUrlOpener();
void InstallUrlOpener(UrlOpener& opener);
void UninstallUrlOpener(const UrlOpener& opener);  // in any order

// Installs an opener for a scope.
class ScopedUrlOpener {
 public:
  explicit ScopedUrlOpener(UrlOpener& opener) : opener_(opener) { InstallUrlOpener(opener); }
  ~ScopedUrlOpener() { UninstallUrlOpener(opener_); }
  ScopedUrlOpener(const ScopedUrlOpener&) = delete;
  ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

 private:
  UrlOpener& opener_;
};

// Hands an accepted address to the current opener and returns what it says. A refused
// address is logged as an error and reaches no opener.
bool OpenUrl(std::string_view url);

}  // namespace services
