// render/errors.h: the errors the render module throws. Loading a broken file, compiling a
// broken shader or failing to open a window raises one of these with a readable message;
// callers (the app, asset loaders, tests) catch them and nothing else is lost.
#pragma once

#include <stdexcept>

namespace render {

// Base of every error of the render module.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file or a byte buffer that cannot be read as a mesh or an image, or cannot be written.
class AssetError : public RenderError {
 public:
  using RenderError::RenderError;
};

// A shader variant that does not compile or link; the message carries the driver's log.
class ShaderError : public RenderError {
 public:
  using RenderError::RenderError;
};

// A window or offscreen surface that cannot be opened (no video driver, no GL context).
class SurfaceError : public RenderError {
 public:
  using RenderError::RenderError;
};

}  // namespace render
