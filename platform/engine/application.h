// engine/application.h: facts about the running application and requests to the platform:
// frame rate wishes, the platform, the identifier, quitting, opening an external address.
// Process-wide; the app's main loop reads the frame-rate and quit settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IOS };

class Application {
 public:
  static int TargetFrameRate() { return target_frame_rate_; }  // -1: the platform's default
  static void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
  static int VSyncCount() { return vsync_count_; }  // 0: off; n: every n-th vertical blank
  static void SetVSyncCount(int count) { vsync_count_ = count < 0 ? 0 : count; }

  static RuntimePlatform Platform() { return platform_; }
  static void SetPlatform(RuntimePlatform p) { platform_ = p; }  // for tests
  static bool IsMobile() { return platform_ != RuntimePlatform::Desktop; }
  static const std::string& Identifier() { return identifier_; }  // e.g. "com.studio.game"
  static void SetIdentifier(std::string id) { identifier_ = std::move(id); }
  static const std::string& Version() { return version_; }
  static void SetVersion(std::string v) { version_ = std::move(v); }

  static void Quit() { quit_requested_ = true; }  // the main loop ends after this frame
  static bool QuitRequested() { return quit_requested_; }
  static void ResetQuit() { quit_requested_ = false; }

  // Opens an http, https or app-store address ("market://", "itms-apps://") with the
  // system's handler, started directly without a shell. Anything else (other schemes, no
  // host, spaces or control characters, over 2048 bytes) is refused with an error. Every
  // accepted address is recorded; the system handler runs only when launching is enabled.
  static bool OpenUrl(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);
  static void SetUrlLaunchingEnabled(bool enabled) { launch_urls_ = enabled; }
  static const std::vector<std::string>& OpenedUrls() { return opened_urls_; }
  static void ClearOpenedUrls() { opened_urls_.clear(); }

 private:
  static inline int target_frame_rate_ = -1;
  static inline int vsync_count_ = 1;
  static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
  static inline std::string identifier_ = "com.playkit.game";
  static inline std::string version_ = "0.1";
  static inline bool quit_requested_ = false;
  static inline bool launch_urls_ = false;
  static inline std::vector<std::string> opened_urls_;
};

}  // namespace engine
