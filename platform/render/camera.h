// render/camera.h: cameras: perspective or orthographic projection, depth (draw order among
// cameras), clear flags and background, a culling mask of layers, an optional target
// texture, a viewport rectangle, callbacks run just before the camera renders, and the
// conversions between world, viewport and screen points (rays through the screen for
// aiming and picking). The main camera is the first active one tagged "MainCamera".
// Scenes add cameras; the render system draws each active camera by depth.
//
// Screen points are pixels with (0, 0) at the bottom-left of the screen (or target); viewport
// points are fractions of the camera's rectangle; the z of both is the distance in world
// units along the camera's forward axis.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "math/color.h"
#include "math/matrix4x4.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "render/camera_view.h"
#include "render/ray.h"
#include "rx/disposable.h"

namespace render {

class RenderTarget;

enum class ClearFlags { SolidColor, Depth, Nothing };

class Camera : public engine::Behaviour {
 public:
  ~Camera() override;

  // ---- projection
  float FieldOfView() const { return field_of_view_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { field_of_view_ = degrees; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float OrthographicSize() const { return orthographic_size_; }  // half the view height
  void SetOrthographicSize(float size) { orthographic_size_ = size; }

  // ---- what and where it renders
  float Depth() const { return depth_; }  // lower renders first
  void SetDepth(float depth) { depth_ = depth; }
  ClearFlags GetClearFlags() const { return clear_flags_; }
  void SetClearFlags(ClearFlags flags) { clear_flags_ = flags; }
  math::Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(math::Color color) { background_ = color; }
  std::uint32_t CullingMask() const { return culling_mask_; }  // bit i: layer i is drawn
  void SetCullingMask(std::uint32_t mask) { culling_mask_ = mask; }
  // The texture it renders into; null renders to the screen.
  const std::shared_ptr<RenderTarget>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }
  // A target standing in for the screen (downsampled or multisampled rendering): the camera
  // draws into it at the target's own size while its viewport, aspect and conversions stay in
  // screen pixels, so aiming through the screen still works. Whoever sets it copies the target
  // to the screen. Used only while TargetTexture is null.
  const std::shared_ptr<RenderTarget>& IntermediateTarget() const { return intermediate_; }
  void SetIntermediateTarget(std::shared_ptr<RenderTarget> target) {
    intermediate_ = std::move(target);
  }
  // True when the camera draws on the screen itself: no target texture, no intermediate.
  bool RendersToScreen() const { return !target_ && !intermediate_; }
  // Viewport as fractions of the target: (0, 0, 1, 1) is all of it.
  const math::Rect& ViewportRect() const { return viewport_; }
  void SetViewportRect(const math::Rect& rect) { viewport_ = rect; }
  math::Rect PixelRect() const;  // the viewport in pixels of the target or screen
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;  // pixel width / pixel height

  // ---- matrices
  math::Matrix4x4 ProjectionMatrix() const;     // camera space to clip space
  math::Matrix4x4 WorldToCameraMatrix() const;  // world to camera space (+z forward)
  math::Matrix4x4 CameraToWorldMatrix() const;
  CameraView View() const;  // everything a pass needs

  // ---- conversions (see the header comment for the coordinate systems)
  Ray ScreenPointToRay(math::Vector3 screen) const;  // starts on the near plane
  Ray ScreenPointToRay(math::Vector2 screen) const {
    return ScreenPointToRay({screen.x, screen.y, 0});
  }
  Ray ViewportPointToRay(math::Vector3 viewport) const;
  math::Vector3 WorldToViewportPoint(math::Vector3 world) const;
  math::Vector3 WorldToScreenPoint(math::Vector3 world) const;
  math::Vector3 ViewportToWorldPoint(math::Vector3 viewport) const;
  math::Vector3 ScreenToWorldPoint(math::Vector3 screen) const;
  math::Vector3 ScreenToViewportPoint(math::Vector3 screen) const;
  math::Vector3 ViewportToScreenPoint(math::Vector3 viewport) const;

  // ---- rendering
  // Runs callback just before each render of this camera, until the handle is disposed.
  rx::Disposable AddBeforeRender(std::function<void(Camera&)> callback);
  void RunBeforeRender();  // for the render system
  // Renders this camera now (through the current render system; logs an error without one).
  void Render();

  // The first active camera tagged "MainCamera", or null.
  static Camera* Main();
  // Active and enabled cameras, in activation order.
  static const std::vector<Camera*>& AllCameras();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  float field_of_view_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthographic_size_ = 5.0f;
  float depth_ = 0.0f;
  ClearFlags clear_flags_ = ClearFlags::SolidColor;
  math::Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t culling_mask_ = 0xFFFFFFFFu;
  std::shared_ptr<RenderTarget> target_;
  std::shared_ptr<RenderTarget> intermediate_;
  math::Rect viewport_{0, 0, 1, 1};

  struct Callback {
    std::uint64_t id;
    std::function<void(Camera&)> fn;
  };
  std::vector<Callback> before_render_;
  std::uint64_t next_callback_id_ = 1;
};

}  // namespace render
