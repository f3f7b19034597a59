// render/render_target.h: offscreen colour targets that cameras render into and shaders
// sample: size, depth buffer bits, RGBA8 colour, multisampling, filtering and a name. The
// quality tier's downsampled main view, preview shots and tests use them; Graphics::Blit
// copies one to the screen. The active target is where immediate draws and pixel reads go.
// Shared as std::shared_ptr.
#pragma once

#include <memory>
#include <string>

#include "render/texture.h"

namespace render {

enum class RenderTargetFormat { RGBA8 };

class RenderTarget final : public Texture {
 public:
  // A target description; nothing exists until Create() (or the first render into it).
  RenderTarget(int width, int height, int depth_bits = 24, std::string name = "");
  ~RenderTarget() override;

  int DepthBits() const { return depth_bits_; }  // 0 (none), 16 or 24
  void SetDepthBits(int bits);                   // before Create; 24 for anything above 16
  RenderTargetFormat Format() const { return RenderTargetFormat::RGBA8; }
  int Samples() const { return samples_; }  // 1: no multisampling
  void SetSamples(int samples);             // before Create; rounded down to 1, 2, 4 or 8
  void SetSize(int width, int height);      // before Create

  // Checks the description and marks the target created (GPU storage follows at the first
  // use with a context). False, with an error logged, for a size outside 1..8192.
  bool Create();
  void Release();  // frees the storage; Create() makes it anew
  bool IsCreated() const { return created_; }

  // The target immediate draws and pixel reads use; null means the screen.
  static std::shared_ptr<RenderTarget> Active();
  static void SetActive(std::shared_ptr<RenderTarget> target);

  // ---- for the renderer
  // The framebuffer to render into (multisampled when Samples() > 1), creating the target and
  // its storage as needed; 0 when it cannot exist. Rendering marks the colour for resolving.
  unsigned DrawFramebuffer();
  // The framebuffer holding the single-sampled colour, for pixel reads; resolves first.
  unsigned ReadFramebuffer();
  unsigned PrepareForSampling() override;  // resolves multisampled content first

 private:
  void FreeGpu();
  bool EnsureGpu();
  void Resolve();

  int depth_bits_;
  int samples_ = 1;
  bool created_ = false;
  bool needs_resolve_ = false;
  std::uint64_t gpu_generation_ = 0;
  unsigned color_texture_ = 0, color_fbo_ = 0;  // single-sampled colour and its framebuffer
  unsigned msaa_fbo_ = 0, msaa_color_ = 0;      // multisampled colour, when samples_ > 1
  unsigned depth_rb_ = 0;
  int gpu_samples_ = 1;
};

}  // namespace render
