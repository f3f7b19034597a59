/*
 * Works out world-space poses by walking up the parent chain on each call, as only local values
 * are stored. Reads combine the parent's world result with the local value, recursing until a
 * root, whose local values are its world values. Writes go the other way: a world value is brought
 * into the parent's space, stored as local, and the placement version is raised so that caches
 * notice. Tree calls are passed on to the owning object, and the rect part converts between corner
 * offsets and the stored anchored position and size.
 */
#include "engine/transform.h"

#include "engine/scene_object.h"

namespace engine {

namespace {
const Transform* ParentTransform(const Transform& t) {
  SceneObject* parent = t.Owner().Parent();
  return parent ? &parent->GetTransform() : nullptr;
}
}  // namespace

math::Vector3 Transform::Position() const {
  const Transform* parent = ParentTransform(*this);
  return parent ? parent->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(const math::Vector3& world) {
  // Undoes the parent's whole matrix, scale included: under an unrotated parent at x = 10 with
  // scale 2, world x = 14 is stored as local x = 2.
  const Transform* parent = ParentTransform(*this);
  local_position_ = parent ? parent->InverseTransformPoint(world) : world;
  NotePlacementChanged();
}

math::Quaternion Transform::Rotation() const {
  const Transform* parent = ParentTransform(*this);
  // The order matters: the local turn applies first, then the parent's.
  return parent ? parent->Rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(const math::Quaternion& world) {
  const Transform* parent = ParentTransform(*this);
  // Solves world = parent * local for local; normalizing keeps rounding errors from building up
  // over repeated writes.
  local_rotation_ =
      (parent ? math::Quaternion::Inverse(parent->Rotation()) * world : world).Normalized();
  NotePlacementChanged();
}

math::Vector3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform(*this);
  return parent ? math::Vector3::Scale(parent->LossyScale(), local_scale_) : local_scale_;
}

math::Vector3 Transform::Forward() const {
  return Rotation() * math::Vector3::kForward;
}
math::Vector3 Transform::Right() const {
  return Rotation() * math::Vector3::kRight;
}
math::Vector3 Transform::Up() const {
  return Rotation() * math::Vector3::kUp;
}

math::Matrix4x4 Transform::LocalToWorldMatrix() const {
  // The parent's matrix goes on the left, so a point passes through this object's own pose first
  // and the root's last.
  const math::Matrix4x4 local =
      math::Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
  const Transform* parent = ParentTransform(*this);
  return parent ? parent->LocalToWorldMatrix() * local : local;
}

math::Matrix4x4 Transform::WorldToLocalMatrix() const {
  return LocalToWorldMatrix().Inverse();
}

math::Vector3 Transform::TransformPoint(const math::Vector3& local) const {
  return LocalToWorldMatrix().MultiplyPoint3x4(local);
}

math::Vector3 Transform::InverseTransformPoint(const math::Vector3& world) const {
  return WorldToLocalMatrix().MultiplyPoint3x4(world);
}

math::Vector3 Transform::TransformDirection(const math::Vector3& local) const {
  return Rotation() * local;
}

math::Vector3 Transform::InverseTransformDirection(const math::Vector3& world) const {
  return math::Quaternion::Inverse(Rotation()) * world;
}

math::Vector3 Transform::TransformVector(const math::Vector3& local) const {
  return LocalToWorldMatrix().MultiplyVector(local);
}

void Transform::Translate(const math::Vector3& delta, Space space) {
  // Self turns the delta by the world rotation but does not scale it, so a delta of length 1 moves
  // 1 world unit even under a scaled parent.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const math::Vector3& euler_degrees, Space space) {
  const math::Quaternion turn = math::Quaternion::Euler(euler_degrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) {
    SetLocalRotation(local_rotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::LookAt(const math::Vector3& target, math::Vector3 up) {
  const math::Vector3 forward = target - Position();
  // A target at this very position gives no direction, so the rotation stays as it is.
  if (forward.SqrMagnitude() == 0) return;
  SetRotation(math::Quaternion::LookRotation(forward, up));
}

Transform* Transform::Parent() const {
  SceneObject* parent = Owner().Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keep_world) {
  Owner().SetParent(parent ? &parent->Owner() : nullptr, keep_world);
}

std::size_t Transform::ChildCount() const {
  return Owner().ChildCount();
}

Transform* Transform::Child(std::size_t index) const {
  return &Owner().Child(index)->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
  SceneObject* found = Owner().FindChild(path);
  return found ? &found->GetTransform() : nullptr;
}

int Transform::SiblingIndex() const {
  return Owner().SiblingIndex();
}

void Transform::SetSiblingIndex(int index) {
  Owner().SetSiblingIndex(index);
}

void Transform::CopyLocalFrom(const Transform& other) {
  local_position_ = other.local_position_;
  local_rotation_ = other.local_rotation_;
  local_scale_ = other.local_scale_;
  NotePlacementChanged();
  // The rect values are copied only when both sides are rect transforms; otherwise a rect target
  // keeps its own.
  const auto* from = dynamic_cast<const RectTransform*>(&other);
  auto* to = dynamic_cast<RectTransform*>(this);
  if (from && to) to->CopyRectFrom(*from);
}

math::Vector2 RectTransform::OffsetMin() const {
  return anchored_position_ - math::Vector2::Scale(size_delta_, pivot_);
}

math::Vector2 RectTransform::OffsetMax() const {
  return anchored_position_ + math::Vector2::Scale(size_delta_, math::Vector2{1, 1} - pivot_);
}

// Size shrinks by the change while the anchored position takes the share that keeps the
// upper-right corner still. With size 100, pivot 0.5 and position 0, moving the minimum from -50
// to -30 gives size 80 and position 10, so the maximum stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(const math::Vector2& v) {
  const math::Vector2 change = v - OffsetMin();
  size_delta_ = size_delta_ - change;
  anchored_position_ =
      anchored_position_ + math::Vector2::Scale(change, math::Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMax(const math::Vector2& v) {
  // The change must be measured before size and position are altered, since OffsetMax is derived
  // from both.
  const math::Vector2 change = v - OffsetMax();
  size_delta_ = size_delta_ + change;
  anchored_position_ = anchored_position_ + math::Vector2::Scale(change, pivot_);
}

void RectTransform::CopyRectFrom(const RectTransform& other) {
  anchor_min_ = other.anchor_min_;
  anchor_max_ = other.anchor_max_;
  pivot_ = other.pivot_;
  anchored_position_ = other.anchored_position_;
  size_delta_ = other.size_delta_;
}

}  // namespace engine
