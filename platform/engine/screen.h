// engine/screen.h: the screen's size in pixels, its dots per inch and its safe area (the
// part not covered by notches and rounded corners). The window or offscreen surface sets
// them; tests set them directly. Process-wide.
#pragma once

#include "math/rect.h"

namespace engine {

class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static float Dpi() { return dpi_; }
  static const math::Rect& SafeArea() { return safe_area_; }  // pixels, origin bottom-left

  // Sets the size; the safe area becomes the whole screen unless set after.
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    safe_area_ = math::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
  static void SetDpi(float dpi) { dpi_ = dpi; }
  static void SetSafeArea(const math::Rect& area) { safe_area_ = area; }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline float dpi_ = 160;
  static inline math::Rect safe_area_{0, 0, 1080, 1920};
};

}  // namespace engine
