// render/gpu_context.h: the process's one GL context as GPU resources see it. The surface
// (window or offscreen) attaches it; meshes, textures, targets and shaders upload lazily
// while it is available and upload again when a new context replaces the old one (tests
// open one surface after another), so a resource never uses a name of a dead context.
#pragma once

#include <cstdint>

namespace render {

class GpuContext {
 public:
  static bool Available() { return generation_ != 0; }  // a context is current
  // Identifies the current context; 0 when there is none. Every new context gets a new one.
  static std::uint64_t Generation() { return generation_; }
  // The framebuffer object that stands for the screen (0: the window's own) and its size.
  static unsigned ScreenFramebuffer() { return screen_fbo_; }
  static int ScreenWidth() { return screen_width_; }
  static int ScreenHeight() { return screen_height_; }
  static int MaxSamples() { return max_samples_; }           // multisampling limit
  static int MaxTextureSize() { return max_texture_size_; }  // largest texture side

  // For the surface: a context became current / the screen changed / the context ends.
  static void Attach(unsigned screen_fbo, int width, int height);
  static void SetScreen(unsigned screen_fbo, int width, int height);
  static void Detach();

 private:
  static inline std::uint64_t generation_ = 0;
  static inline std::uint64_t last_generation_ = 0;
  static inline unsigned screen_fbo_ = 0;
  static inline int screen_width_ = 0;
  static inline int screen_height_ = 0;
  static inline int max_samples_ = 1;
  static inline int max_texture_size_ = 2048;
};

}  // namespace render
