#include "render/screenshot.h"

#include <system_error>

#include "render/errors.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"

namespace render {

Image Screenshot::Capture() {
  if (!GpuContext::Available()) return Image{};
  Image image(GpuContext::ScreenWidth(), GpuContext::ScreenHeight());
  if (image.width <= 0 || image.height <= 0) return Image{};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GpuContext::ScreenFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  GlState::Invalidate();
  // The screen has no meaningful alpha; a picture file should be opaque.
  for (auto& p : image.pixels) p.a = 255;
  return image;
}

void Screenshot::CaptureToFile(const std::filesystem::path& path) {
  const Image image = Capture();
  if (image.pixels.empty())
    throw AssetError("screenshot '" + path.string() + "': no screen to capture");
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
      throw AssetError("screenshot '" + path.string() + "': cannot create the folder (" +
                       error.message() + ")");
  }
  WritePng(path, image);
}

}  // namespace render
