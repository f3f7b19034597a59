/*
 * Reads pixels back from the screen or a render target and writes them as PNG files. Both Capture
 * overloads report failure as an empty image, which WriteCapture turns into an AssetError carrying
 * the caller's reason, before it touches the disk.
 */
#include "render/screenshot.h"

#include <memory>
#include <string>
#include <system_error>

#include "render/errors.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"
#include "render/graphics.h"
#include "render/render_target.h"

namespace render {
namespace {

void WriteCapture(const Image& image, const std::filesystem::path& path,
                  const std::string& empty_reason) {
  if (image.pixels.empty()) throw AssetError("screenshot '" + path.string() + "': " + empty_reason);
  // A bare file name such as shot.png has no parent path, so there is no folder to create.
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
      throw AssetError("screenshot '" + path.string() + "': cannot create the folder (" +
                       error.message() + ")");
  }
  WritePng(path, image);
}

}  // namespace

Image Screenshot::Capture() {
  if (!GpuContext::Available()) return Image{};
  Image image(GpuContext::ScreenWidth(), GpuContext::ScreenHeight());
  if (image.width <= 0 || image.height <= 0) return Image{};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GpuContext::ScreenFramebuffer());
  // Rows are packed without padding, as the pixel array has no room for gaps between them.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // The read binding was changed directly in GL, so the cached state can no longer be relied on.
  GlState::Invalidate();
  // The screen has no meaningful alpha; a picture file should be opaque.
  for (auto& p : image.pixels) p.a = 255;
  return image;
}

Image Screenshot::Capture(RenderTarget& target) {
  // ReadFramebuffer also builds the storage and resolves multisampled colour, so the read below
  // sees the finished image.
  if (!GpuContext::Available() || target.ReadFramebuffer() == 0) return Image{};
  const std::shared_ptr<RenderTarget> previous = RenderTarget::Active();
  // A non-owning handle: the target is active only for this read.
  RenderTarget::SetActive(std::shared_ptr<RenderTarget>(std::shared_ptr<RenderTarget>{}, &target));
  Image image = Graphics::ReadPixels(0, 0, target.Width(), target.Height());
  RenderTarget::SetActive(previous);
  return image;
}

void Screenshot::CaptureToFile(const std::filesystem::path& path) {
  WriteCapture(Capture(), path, "no screen to capture");
}

void Screenshot::CaptureToFile(RenderTarget& target, const std::filesystem::path& path) {
  WriteCapture(Capture(target), path, "render target '" + target.Name() + "' has no pixels");
}

}  // namespace render
