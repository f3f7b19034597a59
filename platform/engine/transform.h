// engine/transform.h: position, rotation and scale of a scene object, local to its parent,
// and the rect transform that UI objects carry instead. The hierarchy itself lives on
// SceneObject; the tree helpers here forward to it.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "math/matrix4x4.h"
#include "math/quaternion.h"
#include "math/vector2.h"
#include "math/vector3.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
 public:
  const math::Vector3& LocalPosition() const { return local_position_; }
  const math::Quaternion& LocalRotation() const { return local_rotation_; }
  const math::Vector3& LocalScale() const { return local_scale_; }
  void SetLocalPosition(const math::Vector3& p) {
    local_position_ = p;
    NotePlacementChanged();
  }
  void SetLocalRotation(const math::Quaternion& q) {
    local_rotation_ = q.Normalized();
    NotePlacementChanged();
  }
  void SetLocalScale(const math::Vector3& s) {
    local_scale_ = s;
    NotePlacementChanged();
  }
  math::Vector3 LocalEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(const math::Vector3& e) { SetLocalRotation(math::Quaternion::Euler(e)); }

  // Counts changes, since the process began, of any transform's local values or parent and of
  // any object's layer. Caches of world poses (the physics world's) compare it to skip work
  // when nothing moved.
  static std::uint64_t PlacementVersion() { return placement_version_; }
  static void NotePlacementChanged() { ++placement_version_; }

  math::Vector3 Position() const;  // world space
  void SetPosition(const math::Vector3& world);
  math::Quaternion Rotation() const;  // world space
  void SetRotation(const math::Quaternion& world);
  math::Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const math::Vector3& e) { SetRotation(math::Quaternion::Euler(e)); }
  math::Vector3 LossyScale() const;  // world scale, ignoring skew from rotated parents

  math::Vector3 Forward() const;  // world +z of this object
  math::Vector3 Right() const;    // world +x
  math::Vector3 Up() const;       // world +y

  math::Matrix4x4 LocalToWorldMatrix() const;
  math::Matrix4x4 WorldToLocalMatrix() const;
  math::Vector3 TransformPoint(const math::Vector3& local) const;
  math::Vector3 InverseTransformPoint(const math::Vector3& world) const;
  math::Vector3 TransformDirection(const math::Vector3& local) const;  // rotation only
  math::Vector3 InverseTransformDirection(const math::Vector3& world) const;
  math::Vector3 TransformVector(const math::Vector3& local) const;  // rotation and scale

  void Translate(const math::Vector3& delta, Space space = Space::Self);
  void Rotate(const math::Vector3& euler_degrees, Space space = Space::Self);
  // Turns so that forward points at `target` with up as close to `up` as possible.
  void LookAt(const math::Vector3& target, math::Vector3 up = math::Vector3::kUp);

  // Tree helpers (see SceneObject).
  Transform* Parent() const;
  void SetParent(Transform* parent, bool keep_world = true);
  std::size_t ChildCount() const;
  Transform* Child(std::size_t index) const;
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);

  virtual bool IsRect() const { return false; }

 protected:
  friend class SceneObject;
  void CopyLocalFrom(const Transform& other);

 private:
  math::Vector3 local_position_{0, 0, 0};
  math::Quaternion local_rotation_ = math::Quaternion::Identity();
  math::Vector3 local_scale_{1, 1, 1};
  static inline std::uint64_t placement_version_ = 0;
};

// A transform for UI: its rectangle relative to the parent's rectangle. The anchors are
// fractions of the parent rectangle; the offsets are derived from anchored position, size
// delta and pivot. Layout (the resulting rectangle) is computed by the UI module.
class RectTransform final : public Transform {
 public:
  const math::Vector2& AnchorMin() const { return anchor_min_; }
  const math::Vector2& AnchorMax() const { return anchor_max_; }
  const math::Vector2& Pivot() const { return pivot_; }
  const math::Vector2& AnchoredPosition() const { return anchored_position_; }
  const math::Vector2& SizeDelta() const { return size_delta_; }
  void SetAnchorMin(const math::Vector2& v) { anchor_min_ = v; }
  void SetAnchorMax(const math::Vector2& v) { anchor_max_ = v; }
  void SetPivot(const math::Vector2& v) { pivot_ = v; }
  void SetAnchoredPosition(const math::Vector2& v) { anchored_position_ = v; }
  void SetSizeDelta(const math::Vector2& v) { size_delta_ = v; }

  // Lower-left corner relative to the lower-left anchor, and upper-right relative to the
  // upper-right anchor.
  math::Vector2 OffsetMin() const;
  math::Vector2 OffsetMax() const;
  void SetOffsetMin(const math::Vector2& v);  // moves that corner only
  void SetOffsetMax(const math::Vector2& v);

  bool IsRect() const override { return true; }

 private:
  friend class SceneObject;
  friend class Transform;
  void CopyRectFrom(const RectTransform& other);

  math::Vector2 anchor_min_{0.5f, 0.5f};
  math::Vector2 anchor_max_{0.5f, 0.5f};
  math::Vector2 pivot_{0.5f, 0.5f};
  math::Vector2 anchored_position_{0, 0};
  math::Vector2 size_delta_{100, 100};
};

}  // namespace engine
