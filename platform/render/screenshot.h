// render/screenshot.h: captures of the screen as it stands after rendering (before the app
// presents it), or of a render target, into an image or a PNG file. The app writes its last
// frame with it; developer tools (screenshot keys, preview shots) and tests use it too.
#pragma once

#include <filesystem>

#include "render/image.h"

namespace render {

class RenderTarget;

class Screenshot {
 public:
  // The screen's pixels (empty without a surface).
  static Image Capture();
  // Writes the screen to a PNG file, creating missing parent folders; throws AssetError.
  static void CaptureToFile(const std::filesystem::path& path);
  // A target's pixels, alpha kept (preview shots have transparent backgrounds); empty
  // without a GL context or when the target cannot exist.
  static Image Capture(RenderTarget& target);
  // Writes a target to a PNG file, creating missing parent folders; throws AssetError.
  static void CaptureToFile(RenderTarget& target, const std::filesystem::path& path);
};

}  // namespace render
