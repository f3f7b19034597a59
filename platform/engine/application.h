// engine/application.h: facts about the running application and requests to the platform:
// frame rate wishes, the platform, the identifier, quitting. Process-wide; the app's main loop
// reads the frame-rate and quit settings and the window's surface follows VSyncCount().
// Opening an external address is a platform service: services/url_opener.h.
#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IOS };

class Application {
 public:
  static int TargetFrameRate() { return target_frame_rate_; }  // -1: the platform's default
  static void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
  // 0: off; n: every n-th vertical blank. A window's surface applies it to its swap
  // interval before its next frame is shown; headless surfaces have none and ignore it.
  static int VSyncCount() { return vsync_count_; }
  static void SetVSyncCount(int count) { vsync_count_ = count < 0 ? 0 : count; }

  static RuntimePlatform Platform() { return platform_; }
  static bool IsMobile() { return platform_ != RuntimePlatform::Desktop; }
  static const std::string& Identifier() { return identifier_; }  // e.g. "com.studio.game"
  static void SetIdentifier(std::string id) { identifier_ = std::move(id); }
  static const std::string& Version() { return version_; }
  static void SetVersion(std::string v) { version_ = std::move(v); }

  static void Quit() { quit_requested_ = true; }  // the main loop ends after this frame
  static bool QuitRequested() { return quit_requested_; }

  // ---- test support: switches for tests only, never for game code
  static void SetPlatform(RuntimePlatform p) { platform_ = p; }  // pretends to run there
  static void ResetQuit() { quit_requested_ = false; }           // forgets a quit request

 private:
  static inline int target_frame_rate_ = -1;
  static inline int vsync_count_ = 1;
  static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
  static inline std::string identifier_ = "com.playkit.game";
  static inline std::string version_ = "0.1";
  static inline bool quit_requested_ = false;
};

}  // namespace engine
