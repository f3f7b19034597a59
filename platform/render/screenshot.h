// render/screenshot.h: captures of the screen as it stands after rendering (before the app
// presents it) into an image or a PNG file. The app writes its last frame with it; developer
// tools and tests use it too.
#pragma once

#include <filesystem>

#include "render/image.h"

namespace render {

class Screenshot {
 public:
  // The screen's pixels (empty without a surface).
  static Image Capture();
  // Writes the screen to a PNG file, creating missing parent folders; throws AssetError.
  static void CaptureToFile(const std::filesystem::path& path);
};

}  // namespace render
