/*
 * Walks a scene object along a Detour path corridor, which holds the agent's position and the
 * polygons still ahead. Bind ties the corridor to a level's mesh and to the object's transform,
 * and has to succeed before the corridor is planned on or moved. Each frame then measures the
 * remaining path, picks a speed, moves the corridor corner by corner and copies its position back
 * to the transform. The last written position and the level's generation tell the next Bind
 * whether the object or the mesh changed in between.
 */
#include "nav/agent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "math/quaternion.h"
#include "nav/level_nav_mesh.h"
#include "nav/nav_mesh.h"

namespace nav {
namespace {

constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 64;
constexpr int kMaxLegsPerFrame = 8;  // corners passed in one frame at most
// Tolerates rounding in the summed path length; with a stopping distance of 0, arrival would
// otherwise need an exact zero.
constexpr float kArrivalSlack = 1e-4f;

math::Vector3 ToVector(const float* p) {
  return {p[0], p[1], p[2]};
}

// Leaves the field as it was when the value is rejected. The isfinite test is needed for NaN,
// which is not less than 0.
bool SetIfValid(float& field, float value, const char* what, const std::string& owner) {
  if (!std::isfinite(value) || value < 0) {
    logging::LogError(std::string("nav: the agent's ") + what + " on '" + owner +
                      "' must not be negative, got " + std::to_string(value));
    return false;
  }
  field = value;
  return true;
}

}  // namespace

// The mesh pointer is borrowed from the level and set by Bind, so Corners, MoveTo and Plan may be
// called only after a Bind that succeeded.
struct Agent::Walk {
  dtPathCorridor corridor;
  const NavMesh* mesh = nullptr;

  Walk() { corridor.init(kMaxPathPolygons); }
  math::Vector3 Position() const { return ToVector(corridor.getPos()); }
  math::Vector3 Target() const { return ToVector(corridor.getTarget()); }
  int Corners(float* corners, unsigned char* flags, int max) {
    dtPolyRef polys[kMaxCorners];  // Detour writes them; unused here
    return corridor.findCorners(corners, flags, polys, std::min(max, kMaxCorners), &mesh->Query(),
                                &mesh->Filter());
  }
  // Detour slides the position along the mesh surface, so it can end short of p when an edge is in
  // the way. Callers read Position() afterwards.
  void MoveTo(const math::Vector3& p) {
    corridor.movePosition(&p.x, &mesh->Query(), &mesh->Filter());
  }
  // A path from where the corridor stands to the mesh point nearest `target`; false when none.
  bool Plan(const math::Vector3& target, bool& complete) {
    const math::Vector3 extents = mesh->SearchExtents();
    dtNavMeshQuery& query = mesh->Query();
    dtPolyRef end = 0;
    float end_point[3];
    query.findNearestPoly(&target.x, &extents.x, &mesh->Filter(), &end, end_point);
    if (!end) return false;
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    if (dtStatusFailed(query.findPath(corridor.getFirstPoly(), end, corridor.getPos(), end_point,
                                      &mesh->Filter(), polys, &count, kMaxPathPolygons)) ||
        count == 0)
      return false;
    // Detour returns a partial path when the end can't be reached, so the last polygon tells
    // whether it was. If not, the end point is pulled onto that last polygon. The corridor is
    // replaced only after the search has succeeded.
    complete = polys[count - 1] == end;
    if (!complete) query.closestPointOnPoly(polys[count - 1], end_point, end_point, nullptr);
    corridor.setCorridor(end_point, polys, count);
    return true;
  }
};

Agent::Agent() : walk_(std::make_unique<Walk>()) {}

Agent::~Agent() = default;

void Agent::SetSpeed(float speed) {
  SetIfValid(speed_, speed, "speed", Name());
}

void Agent::SetAcceleration(float acceleration) {
  SetIfValid(acceleration_, acceleration, "acceleration", Name());
}

void Agent::SetAngularSpeed(float degrees_per_second) {
  SetIfValid(angular_speed_, degrees_per_second, "angular speed", Name());
}

void Agent::SetStoppingDistance(float distance) {
  SetIfValid(stopping_distance_, distance, "stopping distance", Name());
}

bool Agent::IsOnNavMesh() const {
  const LevelNavMesh* level = level_.Get();
  return placed_ && level && level->GetNavMesh() && level->Generation() == level_generation_;
}

bool Agent::Bind() {
  engine::Transform& t = GetTransform();
  // Undoes the offset WritePosition adds: an object at height 1.5 with offset 0.5 is looked up at
  // height 1.
  const math::Vector3 at = t.Position() - math::Vector3{0, base_offset_, 0};
  const bool moved = !placed_ || t.Position() != written_position_;
  LevelNavMesh* level = level_.Get();
  // A rebuilt mesh has a new generation. The corridor's polygon references belong to the old one,
  // so the agent must then be placed again.
  const bool same_mesh = level && level->IsActiveAndEnabled() && level->GetNavMesh() &&
                         level->Generation() == level_generation_;
  if (same_mesh && !moved) return true;

  if (!same_mesh) {
    // The level whose mesh comes closest to the agent.
    level = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (LevelNavMesh* s : Owner().GetEngine().FindObjectsOfType<LevelNavMesh>()) {
      if (!s->IsActiveAndEnabled() || !s->GetNavMesh()) continue;
      const auto p = s->GetNavMesh()->NearestPoint(at);
      if (p && math::Vector3::Distance(*p, at) < best) {
        best = math::Vector3::Distance(*p, at);
        level = s;
      }
    }
    level_ = level;
    // Cleared before ResetPath, which then leaves alone a corridor that still refers to the
    // earlier mesh.
    placed_ = false;
    if (!level) {
      ResetPath();
      return false;
    }
    level_generation_ = level->Generation();
  }

  const NavMesh& mesh = *level->GetNavMesh();
  const math::Vector3 extents = mesh.SearchExtents();
  dtPolyRef ref = 0;
  float nearest[3];
  mesh.Query().findNearestPoly(&at.x, &extents.x, &mesh.Filter(), &ref, nearest);
  if (!ref) {
    placed_ = false;
    ResetPath();
    return false;
  }
  walk_->mesh = &mesh;
  walk_->corridor.reset(ref, nearest);
  placed_ = true;
  // The object is not snapped here; recording where it stands keeps the next Bind from taking it
  // for moved.
  written_position_ = t.Position();
  // The reset above dropped the path's polygons, so a path in progress is planned again from the
  // new place.
  if (has_path_) Replan();
  return true;
}

// Unlike SetDestination this leaves stopped_ alone, so an agent held in place stays held after
// being moved. A failed plan drops the path.
void Agent::Replan() {
  bool complete = false;
  if (!walk_->Plan(destination_, complete)) {
    ResetPath();
    return;
  }
  destination_ = walk_->Target();
  path_complete_ = complete;
  has_path_ = true;
  UpdateRemaining();
}

bool Agent::SetDestination(const math::Vector3& point) {
  if (!Bind()) return false;
  bool complete = false;
  if (!walk_->Plan(point, complete)) return false;
  destination_ = walk_->Target();
  path_complete_ = complete;
  has_path_ = true;
  stopped_ = false;
  UpdateRemaining();
  // A destination already within reach counts as arrived at once, without waiting for a frame.
  if (remaining_distance_ <= stopping_distance_ + kArrivalSlack) Arrive();
  return true;
}

void Agent::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (stopped) {
    current_speed_ = 0;
    velocity_ = math::Vector3::kZero;
  }
}

void Agent::ResetPath() {
  has_path_ = false;
  path_complete_ = false;
  remaining_distance_ = 0;
  current_speed_ = 0;
  velocity_ = math::Vector3::kZero;
  // Shrinks the corridor to the polygon under the agent, which keeps its place on the mesh.
  if (placed_) walk_->corridor.reset(walk_->corridor.getFirstPoly(), walk_->corridor.getPos());
}

bool Agent::Warp(const math::Vector3& point) {
  ResetPath();
  GetTransform().SetPosition(point + math::Vector3{0, base_offset_, 0});
  // Forces Bind to look up the mesh again even if the object was already at this position. The
  // path was reset first, so Bind has nothing to replan.
  placed_ = false;
  if (!Bind()) return false;
  WritePosition(walk_->Position());
  return true;
}

// Sums the legs from the agent through the corners: from (0, 0, 0) by (3, 0, 0) to (3, 0, 4) is 3
// + 4 = 7.
void Agent::UpdateRemaining() {
  if (!has_path_ || !placed_) {
    remaining_distance_ = 0;
    return;
  }
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  const int count = walk_->Corners(corners, flags, kMaxCorners);
  math::Vector3 previous = walk_->Position();
  float distance = 0;
  for (int i = 0; i < count; ++i) {
    const math::Vector3 c = ToVector(corners + i * 3);
    distance += math::Vector3::Distance(previous, c);
    previous = c;
  }
  // More corners than fetched: the rest counts as a straight line.
  if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END))
    distance += math::Vector3::Distance(previous, walk_->Target());
  remaining_distance_ = distance;
}

void Agent::Arrive() {
  stopped_ = true;
  current_speed_ = 0;
  velocity_ = math::Vector3::kZero;
}

void Agent::WritePosition(const math::Vector3& on_mesh) {
  engine::Transform& t = GetTransform();
  t.SetPosition(on_mesh + math::Vector3{0, base_offset_, 0});
  // Read back rather than copied, so rounding inside the transform is not taken for a move from
  // outside.
  written_position_ = t.Position();
}

void Agent::OnFrame() {
  // Reset first so that the early returns below report an agent standing still.
  velocity_ = math::Vector3::kZero;
  if (!Bind() || !has_path_) return;
  UpdateRemaining();
  const float dt = static_cast<float>(Owner().GetEngine().DeltaTime());
  // The dt test also protects the division by dt further down.
  if (stopped_ || dt <= 0) return;
  if (remaining_distance_ <= stopping_distance_ + kArrivalSlack) {
    Arrive();
    return;
  }

  // Accelerate towards top speed, but never faster than lets it brake to a halt in time.
  const float room = remaining_distance_ - stopping_distance_;
  if (acceleration_ > 0) {
    // The square root is the highest speed that can still brake to zero over the room left: with
    // acceleration 8 and room 0.25 it is sqrt(4) = 2. Room is positive here because of the arrival
    // test above.
    current_speed_ = std::min(
        {current_speed_ + acceleration_ * dt, speed_, std::sqrt(2 * acceleration_ * room)});
  } else {
    // Zero acceleration means full speed at once, with no braking.
    current_speed_ = speed_;
  }
  float step = std::min(current_speed_ * dt, room);

  const math::Vector3 before = walk_->Position();
  float corners[kMaxLegsPerFrame * 3];
  unsigned char flags[kMaxLegsPerFrame];
  // Spends the step over several corners: with 0.5 to go and a corner at 0.3, the agent moves to
  // it and has 0.2 left for the next leg. Corners are fetched again each time because the move
  // changes which one comes first.
  for (int leg = 0; leg < kMaxLegsPerFrame && step > 1e-6f; ++leg) {
    const int count = walk_->Corners(corners, flags, kMaxLegsPerFrame);
    if (count == 0) {
      // Detour drops corners closer than a centimetre: step onto the end itself.
      walk_->MoveTo(walk_->Target());
      break;
    }
    const math::Vector3 here = walk_->Position();
    const math::Vector3 corner = ToVector(corners);
    const float to_corner = math::Vector3::Distance(here, corner);
    if (to_corner > step) {
      walk_->MoveTo(here + (corner - here) * (step / to_corner));
      break;
    }
    walk_->MoveTo(corner);
    step -= to_corner;
    if (flags[0] & DT_STRAIGHTPATH_END) break;
  }
  const math::Vector3 after = walk_->Position();
  // Taken from the distance really covered, which the mesh may have cut short, not from
  // current_speed_.
  velocity_ = (after - before) / dt;
  WritePosition(after);

  if (update_rotation_) {
    // Height is left out so the object stays upright on slopes. A move too short to give a
    // direction keeps the old rotation.
    const math::Vector3 heading{after.x - before.x, 0, after.z - before.z};
    if (heading.SqrMagnitude() > 1e-12f) {
      engine::Transform& t = GetTransform();
      t.SetRotation(math::Quaternion::RotateTowards(
          t.Rotation(), math::Quaternion::LookRotation(heading), angular_speed_ * dt));
    }
  }
  UpdateRemaining();
  // Checked again after the move so arrival shows in the same frame.
  if (remaining_distance_ <= stopping_distance_ + kArrivalSlack) Arrive();
}

}  // namespace nav
