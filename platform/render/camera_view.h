// render/camera_view.h: what a camera contributes to one pass: its matrices, position and
// axes, pixel size and view frustum. Built by the render system for each camera and for
// immediate draws; renderers read it when they collect their draws (particles face it).
#pragma once

#include "math/matrix4x4.h"
#include "math/vector3.h"
#include "math/vector4.h"
#include "render/bounds.h"

namespace render {

class Camera;

struct CameraView {
  const Camera* camera = nullptr;  // null for immediate draws
  math::Matrix4x4 view = math::Matrix4x4::Identity();
  math::Matrix4x4 projection = math::Matrix4x4::Identity();
  math::Matrix4x4 view_projection = math::Matrix4x4::Identity();
  math::Vector3 position;                                       // world position
  math::Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // world axes
  int pixel_width = 1, pixel_height = 1;
  math::Vector4 planes[6];  // frustum planes (a, b, c, d); inside where a x + b y + c z + d >= 0

  // Fills view_projection and the planes from view and projection.
  void Finish();
  // False when the box lies wholly outside the frustum.
  bool Sees(const Bounds& world_bounds) const;
};

}  // namespace render
