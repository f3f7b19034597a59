/*
 * Checks an address and passes it to the opener on top of a stack, or to the platform's own opener
 * when none is installed. The stack holds plain pointers, so the base destructor takes a dying
 * opener off it.
 */
#include "services/url_opener.h"

#include "logging/log.h"
#include "rx/instance_stack.h"
#include "services/process_url_opener.h"

namespace services {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

rx::InstanceStack<UrlOpener>& Installed() {
  static rx::InstanceStack<UrlOpener> openers;
  return openers;
}

// The opener of this build. A phone build returns the one that hands store addresses to the
// store app here.
UrlOpener& PlatformUrlOpener() {
  static ProcessUrlOpener desktop;
  return desktop;
}

}  // namespace

UrlOpener::~UrlOpener() {
  UninstallUrlOpener(*this);
}

bool IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string_view rest;
  for (std::string_view scheme : {"http://", "https://", "market://", "itms-apps://"}) {
    if (StartsWith(url, scheme)) {
      rest = url.substr(scheme.size());
      break;
    }
  }
  // Empty both when no scheme matched and when nothing follows the scheme.
  if (rest.empty()) return false;
  // A rest of "host/x" gives end 4 and the host "host"; without a delimiter end is npos and substr
  // takes it all. A rest of "/x" gives an empty host, which is refused.
  const auto end = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, end);
  return !host.empty() && host.front() != '-';
}

UrlOpener& CurrentUrlOpener() {
  UrlOpener* installed = Installed().Top();
  return installed ? *installed : PlatformUrlOpener();
}

void InstallUrlOpener(UrlOpener& opener) {
  Installed().Push(&opener);
}

void UninstallUrlOpener(const UrlOpener& opener) {
  Installed().Remove(&opener);
}

bool OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    logging::LogError("OpenUrl: refused to open the address \"" + std::string(url.substr(0, 200)) +
                      "\"");
    return false;
  }
  return CurrentUrlOpener().Open(std::string(url));
}

}  // namespace services
