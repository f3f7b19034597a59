/*
 * Keeps the list of active cameras and turns a camera's transform and projection settings into
 * matrices, a CameraView and point conversions. Nothing is cached: each call reads the transform,
 * target and viewport afresh, so results follow changes at once. PixelRect underlies the aspect,
 * and through it the projection and the conversions. The conversions repeat the projection's half
 * height and aspect instead of inverting its matrix, so a change to one has to be made in the
 * others.
 */
#include "render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "math/scalar.h"
#include "render/render_system.h"
#include "render/render_target.h"

namespace render {
namespace {

// Raw pointers, not owned: a camera enters on activation and leaves on deactivation or
// destruction. The local static is built on first use, whatever the order of other statics.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

Camera::~Camera() {
  // Removing a camera that has already left the list does nothing, so this is harmless after a
  // normal deactivation and otherwise prevents a dangling pointer.
  OnDeactivate();
}

void Camera::OnActivate() {
  auto& r = Registry();
  // A repeated activation must not list the camera twice. One that comes back after deactivation
  // joins at the end, which can change what Main returns.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Camera::OnDeactivate() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Camera* Camera::Main() {
  for (Camera* c : Registry())
    if (c->Owner().CompareTag("MainCamera")) return c;
  return nullptr;
}

// This is the live list: a camera activated or deactivated during a loop over it invalidates the
// loop's iterators.
const std::vector<Camera*>& Camera::AllCameras() {
  return Registry();
}

math::Rect Camera::PixelRect() const {
  const float w = static_cast<float>(target_ ? target_->Width() : engine::Screen::Width());
  const float h = static_cast<float>(target_ ? target_->Height() : engine::Screen::Height());
  // Clamping the edges, not the size, cuts off what hangs over the side: x = -0.25 with width 0.75
  // on 800 pixels runs from 0 to 0.5, so 400 pixels wide.
  const float x0 = math::Clamp01(viewport_.XMin()), x1 = math::Clamp01(viewport_.XMax());
  const float y0 = math::Clamp01(viewport_.YMin()), y1 = math::Clamp01(viewport_.YMax());
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::PixelWidth() const {
  return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
  return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
  const math::Rect r = PixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

math::Matrix4x4 Camera::ProjectionMatrix() const {
  if (orthographic_) {
    const float h = orthographic_size_, w = h * Aspect();
    return math::Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
  }
  return math::Matrix4x4::Perspective(field_of_view_, Aspect(), near_, far_);
}

math::Matrix4x4 Camera::CameraToWorldMatrix() const {
  const engine::Transform& t = GetTransform();
  return math::Matrix4x4::TRS(t.Position(), t.Rotation(), math::Vector3::kOne);
}

math::Matrix4x4 Camera::WorldToCameraMatrix() const {
  // A rotation's inverse is its transpose; the scale of the object does not apply.
  const engine::Transform& t = GetTransform();
  math::Matrix4x4 view = math::Matrix4x4::Rotate(t.Rotation()).Transpose();
  // Undoes world = R x local + t, so the last column is the position turned into camera space and
  // negated. Unrotated at z = -10, the camera gets 10 there, and the world origin lies 10 ahead.
  const math::Vector3 moved = view.MultiplyVector(t.Position());
  view(0, 3) = -moved.x;
  view(1, 3) = -moved.y;
  view(2, 3) = -moved.z;
  return view;
}

CameraView Camera::View() const {
  CameraView v;
  v.camera = this;
  v.view = WorldToCameraMatrix();
  v.projection = ProjectionMatrix();
  const engine::Transform& t = GetTransform();
  v.position = t.Position();
  v.right = t.Right();
  v.up = t.Up();
  v.forward = t.Forward();
  // At least one pixel, because the screen parameters in draw_core.cpp divide by both sizes.
  v.pixel_width = std::max(1, PixelWidth());
  v.pixel_height = std::max(1, PixelHeight());
  // Comes after view and projection are set, since the combined matrix and frustum planes are
  // computed from them.
  v.Finish();
  return v;
}

math::Vector3 Camera::ScreenToViewportPoint(math::Vector3 screen) const {
  const math::Rect r = PixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
          r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

math::Vector3 Camera::ViewportToScreenPoint(math::Vector3 viewport) const {
  const math::Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(math::Vector3 viewport) const {
  const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
  const math::Matrix4x4 to_world = CameraToWorldMatrix();
  if (orthographic_) {
    const float h = orthographic_size_, w = h * Aspect();
    const math::Vector3 origin = to_world.MultiplyPoint3x4({nx * w, ny * h, near_});
    // Orthographic rays are parallel: the viewport point moves the origin, not the direction.
    return Ray(origin, to_world.MultiplyVector(math::Vector3::kForward));
  }
  const float tan_half = std::tan(field_of_view_ * 0.5f * kDegToRad);
  // The direction reaching depth 1 through the point; scaled by near it lies on the near plane.
  const math::Vector3 local{nx * tan_half * Aspect(), ny * tan_half, 1.0f};
  // Left unnormalised, because dir * near_ relies on its depth of 1: with a 90 degree field of
  // view and near 0.3, the top centre starts 0.3 up and 0.3 ahead.
  const math::Vector3 dir = to_world.MultiplyVector(local);
  return Ray(GetTransform().Position() + dir * near_, dir);
}

Ray Camera::ScreenPointToRay(math::Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

math::Vector3 Camera::WorldToViewportPoint(math::Vector3 world) const {
  const math::Vector3 local = WorldToCameraMatrix().MultiplyPoint3x4(world);
  if (orthographic_) {
    const float h = orthographic_size_, w = h * Aspect();
    return {(local.x / w + 1.0f) * 0.5f, (local.y / h + 1.0f) * 0.5f, local.z};
  }
  const float tan_half = std::tan(field_of_view_ * 0.5f * kDegToRad);
  // Avoids dividing by zero for a point in the camera's own plane. Points behind the camera come
  // out mirrored with a negative z, so check z before using x and y.
  if (local.z == 0.0f) return {0.5f, 0.5f, 0.0f};
  const float nx = local.x / (local.z * tan_half * Aspect());
  const float ny = local.y / (local.z * tan_half);
  return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

math::Vector3 Camera::WorldToScreenPoint(math::Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

math::Vector3 Camera::ViewportToWorldPoint(math::Vector3 viewport) const {
  const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
  const float z = viewport.z;
  math::Vector3 local;
  if (orthographic_) {
    const float h = orthographic_size_, w = h * Aspect();
    local = {nx * w, ny * h, z};
  } else {
    const float tan_half = std::tan(field_of_view_ * 0.5f * kDegToRad);
    // Offsets grow with depth, so at z = 0 any viewport point gives the camera's position.
    local = {nx * tan_half * Aspect() * z, ny * tan_half * z, z};
  }
  return CameraToWorldMatrix().MultiplyPoint3x4(local);
}

math::Vector3 Camera::ScreenToWorldPoint(math::Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

rx::Disposable Camera::AddBeforeRender(std::function<void(Camera&)> callback) {
  const std::uint64_t id = next_callback_id_++;
  before_render_.push_back({id, std::move(callback)});
  // The handle goes through a Ref, so disposing it does nothing once Get returns null. Disposing
  // only empties the function, since erasing here would shift entries under a loop in
  // RunBeforeRender.
  engine::Ref<Camera> self(this);
  return rx::Disposable([self, id] {
    if (Camera* camera = self.Get()) {
      auto& list = camera->before_render_;
      for (auto& c : list)
        if (c.id == id) c.fn = nullptr;  // removed after the current run, if one is going on
    }
  });
}

void Camera::RunBeforeRender() {
  // The count is fixed up front, so callbacks added during the run wait for the next one. Indexing
  // survives a reallocation by push_back, and the second bound covers a list shortened by a nested
  // run.
  const std::size_t count = before_render_.size();
  for (std::size_t i = 0; i < count && i < before_render_.size(); ++i) {
    auto fn = before_render_[i].fn;  // a copy: the callback may add or remove callbacks
    if (fn) fn(*this);
  }
  before_render_.erase(std::remove_if(before_render_.begin(), before_render_.end(),
                                      [](const Callback& c) { return !c.fn; }),
                       before_render_.end());
}

void Camera::Render() {
  if (RenderSystem* system = RenderSystem::Current())
    system->RenderCamera(*this);
  else
    logging::LogError("camera '" + Name() + "': Render() needs a render system");
}

}  // namespace render
