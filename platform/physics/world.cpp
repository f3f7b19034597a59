#include "physics/world.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/transform.h"
#include "logging/log.h"
#include "physics/bullet_bridge.h"
#include "physics/character_controller.h"
#include "physics/collider.h"
#include "physics/mesh_collider.h"
#include "physics/rigid_body.h"
#include "rx/instance_stack.h"

namespace physics {
namespace {

rx::InstanceStack<World>& Worlds() {
  static rx::InstanceStack<World> worlds;
  return worlds;
}

bool IsTriangleMesh(const btCollisionObjectWrapper* wrap) {
  return wrap->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
         wrap->getCollisionObject()->getCollisionShape()->getShapeType() ==
             TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Bullet's edge fix turns the normal to the face's but leaves the point on the convex shape
// where the edge touched it; a rolling ball then gets pushed at a point that moves into the
// surface and hops. The point is moved to where the shape meets the face's plane.
void PlaceOnFace(btManifoldPoint& point, const btCollisionObjectWrapper* convex,
                 const btCollisionObjectWrapper* mesh, const btVector3& plane_point) {
  if (!convex->getCollisionShape()->isConvex()) return;
  const auto* shape = static_cast<const btConvexShape*>(convex->getCollisionShape());
  const btVector3& n = point.m_normalWorldOnB;
  const btTransform& pose = convex->getWorldTransform();
  const btVector3 on_a = pose * shape->localGetSupportingVertex(-(pose.getBasis().transpose() * n));
  const btScalar distance = (on_a - plane_point).dot(n);
  point.m_positionWorldOnA = on_a;
  point.m_positionWorldOnB = on_a - n * distance;
  point.m_localPointA = convex->getCollisionObject()->getWorldTransform().invXform(on_a);
  point.m_localPointB =
      mesh->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
  point.m_distance1 = distance;
}

// Called by Bullet for each new contact with an object flagged for it (mesh colliders). Bullet
// puts the convex shape first and the mesh second.
bool AdjustMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                       const btCollisionObjectWrapper* wrap1, int part1, int index1) {
  if (!IsTriangleMesh(wrap1)) return true;
  constexpr int kBothSides = BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED;
  const btVector3 normal = point.m_normalWorldOnB;
  const btVector3 on_plane = point.m_positionWorldOnB;
  btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1, kBothSides);
  if (point.m_normalWorldOnB != normal) PlaceOnFace(point, wrap0, wrap1, on_plane);
  return true;
}

// Pairs pass when their layers collide; static and kinematic objects never pair with each
// other (nothing would move).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return !(o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject());
  }
};

int LayerGroup(int layer) {
  return static_cast<int>(1u << layer);
}
int LayerMask(int layer) {
  return static_cast<int>(Layers::CollisionMask(layer));
}

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask)
      : ClosestRayResultCallback(from, to), layer_mask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layer_mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normal_in_world) override {
    // Each call is closer than the one before.
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_shapePart : -1;
    index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }
  std::uint32_t layer_mask;
  int part = -1;
  int index = -1;
};

}  // namespace

struct World::Impl {
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<Collider*> colliders;   // registered, activation order
  std::vector<RigidBody*> bodies;     // registered, activation order
  std::vector<Collider*> unresolved;  // left by a removed body; placed at the next sync
  std::uint64_t layers_version = 0;
  math::Vector3 gravity{0, -9.81f, 0};

  // Collider pairs touching after the last step, by instance id, lower id first.
  std::set<std::pair<int, int>> touching;
  struct Pending {
    engine::Ref<RigidBody> body;
    Collision collision;
  };
  std::vector<Pending> pending;  // collected in the step, delivered in the events phase

  rx::DisposableBag hooks;  // ended with the world, so no hook outlives it
  // Transforms were last pushed at this placement version (see SyncTransforms).
  std::uint64_t synced_version = 0;
  bool synced_once = false;

  // The collider a contact or hit on `object` belongs to; `child` is the compound child index.
  static Collider* ColliderOf(const btCollisionObject* object, int child) {
    if (object->getUserIndex() == detail::kStaticColliderObject)
      return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != detail::kRigidBodyObject) return nullptr;
    auto* body = static_cast<RigidBody*>(object->getUserPointer());
    if (body->parts_.empty()) return nullptr;
    if (body->uses_compound_ && child >= 0 && child < static_cast<int>(body->parts_.size()))
      return body->parts_[child];
    return body->parts_[0];
  }
};

// ------------------------------------------------------------------ life

World::World(engine::Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  gContactAddedCallback = &AdjustMeshContact;
  impl_->world.setGravity(detail::ToBt(impl_->gravity));
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->layers_version = Layers::Version();
  Worlds().Push(this);
  impl_->hooks.Add(engine_.AddPhaseHook(engine::Phase::PhysicsSimulation,
                                        [this] { Step(static_cast<float>(engine_.DeltaTime())); }));
  impl_->hooks.Add(
      engine_.AddPhaseHook(engine::Phase::CollisionEvents, [this] { DeliverCollisionEvents(); }));
  // Bodies first, so that each collider finds its body.
  for (RigidBody* body : engine_.FindObjectsOfType<RigidBody>())
    if (body->IsActiveAndEnabled()) Add(*body);
  for (Collider* collider : engine_.FindObjectsOfType<Collider>())
    if (collider->IsActiveAndEnabled()) Add(*collider);
}

World::~World() {
  impl_->hooks.Dispose();
  for (RigidBody* body : impl_->bodies) {
    RemoveFromBullet(*body);
    body->world_ = nullptr;
    for (Collider* c : body->colliders_) c->attached_ = nullptr;
    body->colliders_.clear();
    body->RebuildShape();
  }
  for (Collider* collider : impl_->colliders) {
    RemoveStatic(*collider);
    collider->world_ = nullptr;
    collider->attached_ = nullptr;
  }
  Worlds().Remove(this);
}

World& World::Current() {
  World* world = Worlds().Top();
  if (!world) throw std::logic_error("physics: no physics world exists");
  return *world;
}

World* World::TryCurrent() {
  return Worlds().Top();
}

math::Vector3 World::Gravity() const {
  return impl_->gravity;
}

void World::SetGravity(const math::Vector3& gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(detail::ToBt(gravity));
  for (RigidBody* body : impl_->bodies) body->ApplySettings();  // bodies keep their own copy
}

btCollisionWorld& World::Bullet() {
  return impl_->world;
}

std::size_t World::ColliderCount() const {
  return impl_->colliders.size();
}

std::size_t World::BodyCount() const {
  return impl_->bodies.size();
}

// ------------------------------------------------------------------ registration

void World::Add(Collider& collider) {
  if (collider.world_) return;
  collider.world_ = this;
  impl_->colliders.push_back(&collider);
  collider.built_scale_ = detail::ColliderScale(collider);
  collider.shape_ = collider.BuildShape(collider.built_scale_);
  Resolve(collider);
}

void World::Remove(Collider& collider) {
  if (collider.world_ != this) return;
  RemoveStatic(collider);
  if (RigidBody* body = collider.attached_) {
    Erase(body->colliders_, &collider);
    collider.attached_ = nullptr;
    body->RebuildShape();
  }
  Erase(impl_->colliders, &collider);
  Erase(impl_->unresolved, &collider);
  ForgetContacts(collider);
  collider.world_ = nullptr;
}

void World::Add(RigidBody& body) {
  if (body.world_) return;
  body.world_ = this;
  impl_->bodies.push_back(&body);
  const engine::Transform& t = body.GetTransform();
  body.synced_position_ = t.Position();
  body.synced_rotation_ = t.Rotation();
  const btTransform pose = detail::ToBt(body.synced_position_, body.synced_rotation_);
  body.body_->setWorldTransform(pose);
  body.body_->setInterpolationWorldTransform(pose);
  body.synced_layer_ = body.Owner().Layer();
  // Colliders below it that were static or part of an ancestor's body now move with it.
  for (Collider* c : std::vector<Collider*>(impl_->colliders))
    if (c->Owner().IsChildOf(body.Owner())) Resolve(*c);
  body.RebuildShape();
}

void World::Remove(RigidBody& body) {
  if (body.world_ != this) return;
  RemoveFromBullet(body);
  Erase(impl_->bodies, &body);
  body.world_ = nullptr;
  std::vector<Collider*> left = std::move(body.colliders_);
  body.colliders_.clear();
  for (Collider* c : left) {
    c->attached_ = nullptr;
    ForgetContacts(*c);
    // Placed at the next sync: the object tree may be in the middle of deactivating.
    impl_->unresolved.push_back(c);
  }
  body.RebuildShape();
}

void World::Resolve(Collider& collider) {
  RigidBody* body = nullptr;
  if (collider.JoinsRigidBodies()) {
    for (engine::SceneObject* o = &collider.Owner(); o && !body; o = o->Parent()) {
      RigidBody* candidate = o->GetComponent<RigidBody>();
      if (candidate && candidate->world_ == this) body = candidate;
    }
  }
  if (body == collider.attached_) {
    if (!body) InsertStatic(collider);
    return;
  }
  if (RigidBody* old = collider.attached_) {
    Erase(old->colliders_, &collider);
    collider.attached_ = nullptr;
    old->RebuildShape();
  }
  ForgetContacts(collider);
  if (body) {
    RemoveStatic(collider);
    collider.attached_ = body;
    body->colliders_.push_back(&collider);
    body->RebuildShape();
  } else {
    InsertStatic(collider);
  }
}

void World::InsertStatic(Collider& collider) {
  if (!collider.shape_) {
    RemoveStatic(collider);
    return;
  }
  if (!collider.static_object_) {
    collider.static_object_ = std::make_unique<btCollisionObject>();
    collider.static_object_->setUserPointer(&collider);
    collider.static_object_->setUserIndex(detail::kStaticColliderObject);
  }
  btCollisionObject& object = *collider.static_object_;
  if (collider.static_in_world_ && object.getCollisionShape() == collider.shape_->shape.get())
    return;
  RemoveStatic(collider);
  object.setCollisionShape(collider.shape_->shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (dynamic_cast<CharacterController*>(&collider)) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.forceActivationState(DISABLE_DEACTIVATION);
  }
  if (collider.shape_->concave) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  object.setCollisionFlags(flags);
  detail::ColliderPose(collider, collider.synced_position_, collider.synced_rotation_);
  object.setWorldTransform(detail::ToBt(collider.synced_position_, collider.synced_rotation_));
  collider.synced_layer_ = collider.Owner().Layer();
  impl_->world.addCollisionObject(&object, LayerGroup(collider.synced_layer_),
                                  LayerMask(collider.synced_layer_));
  collider.static_in_world_ = true;
}

void World::RemoveStatic(Collider& collider) {
  if (!collider.static_in_world_) return;
  impl_->world.removeCollisionObject(collider.static_object_.get());
  collider.static_in_world_ = false;
}

void World::AddToBullet(RigidBody& body) {
  RemoveFromBullet(body);
  body.ApplySettings();
  body.synced_layer_ = body.Owner().Layer();
  impl_->world.addRigidBody(body.body_.get(), LayerGroup(body.synced_layer_),
                            LayerMask(body.synced_layer_));
  body.in_world_ = true;
}

void World::RemoveFromBullet(RigidBody& body) {
  if (!body.in_world_) return;
  impl_->world.removeRigidBody(body.body_.get());
  body.in_world_ = false;
}

void World::ColliderShapeChanged(Collider& collider) {
  // The old shape stays alive until nothing in Bullet refers to it.
  std::unique_ptr<detail::ColliderShape> old = std::move(collider.shape_);
  collider.built_scale_ = detail::ColliderScale(collider);
  collider.shape_ = collider.BuildShape(collider.built_scale_);
  ForgetContacts(collider);
  if (RigidBody* body = collider.attached_) {
    body->RebuildShape();
  } else {
    RemoveStatic(collider);
    InsertStatic(collider);
  }
}

void World::ForgetContacts(const Collider& collider) {
  const int id = collider.InstanceId();
  std::erase_if(impl_->touching,
                [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

// ------------------------------------------------------------------ stepping

void World::SyncTransforms() {
  Impl& im = *impl_;
  // Nothing moved, changed layer or was left without a body since the last push: every
  // pose in Bullet is current, so queries between changes cost nothing here.
  if (im.synced_once && im.unresolved.empty() &&
      im.synced_version == engine::Transform::PlacementVersion() &&
      im.layers_version == Layers::Version())
    return;
  for (Collider* c : std::exchange(im.unresolved, {}))
    if (c->world_ == this) Resolve(*c);

  const bool layers_changed = Layers::Version() != im.layers_version;
  im.layers_version = Layers::Version();
  bool static_moved = false;

  for (Collider* c : im.colliders) {
    if (detail::ColliderScale(*c) != c->built_scale_) ColliderShapeChanged(*c);
    if (c->attached_ || !c->static_in_world_) continue;
    btCollisionObject& object = *c->static_object_;
    math::Vector3 p;
    math::Quaternion q;
    detail::ColliderPose(*c, p, q);
    if (p != c->synced_position_ || q != c->synced_rotation_) {
      c->synced_position_ = p;
      c->synced_rotation_ = q;
      object.setWorldTransform(detail::ToBt(p, q));
      im.world.updateSingleAabb(&object);
      static_moved = true;
    }
    const int layer = c->Owner().Layer();
    if (layers_changed || layer != c->synced_layer_) {
      // A new broadphase entry: pairs of the old layer go and those of the new one are found.
      c->synced_layer_ = layer;
      im.world.removeCollisionObject(&object);
      im.world.addCollisionObject(&object, LayerGroup(layer), LayerMask(layer));
      static_moved = true;  // wakes the bodies that rested on it
    }
  }

  for (RigidBody* b : im.bodies) {
    if (!b->in_world_) continue;
    btRigidBody& body = *b->body_;
    const engine::Transform& t = b->GetTransform();
    const math::Vector3 p = t.Position();
    const math::Quaternion q = t.Rotation();
    if (p != b->synced_position_ || q != b->synced_rotation_) {
      // Kinematic: Bullet derives its velocity from the move. Dynamic: a teleport.
      b->synced_position_ = p;
      b->synced_rotation_ = q;
      body.setWorldTransform(detail::ToBt(p, q));
      if (!b->kinematic_) body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
      im.world.updateSingleAabb(&body);
    }
    if (layers_changed || b->Owner().Layer() != b->synced_layer_) AddToBullet(*b);
    // Bullet does not wake bodies resting on geometry that moved.
    if (static_moved) body.activate(true);
  }
  im.synced_version = engine::Transform::PlacementVersion();
  im.synced_once = true;
}

void World::Step(float dt) {
  SyncTransforms();
  Impl& im = *impl_;
  im.world.stepSimulation(dt, 0, dt);
  for (RigidBody* b : im.bodies) {
    if (b->kinematic_ || !b->in_world_ || !b->body_->isActive()) continue;
    const btTransform& pose = b->body_->getWorldTransform();
    engine::Transform& t = b->GetTransform();
    t.SetPosition(detail::FromBt(pose.getOrigin()));
    t.SetRotation(detail::FromBt(pose.getRotation()));
    // Read back: the transform stores local values, so the world pose may round differently.
    b->synced_position_ = t.Position();
    b->synced_rotation_ = t.Rotation();
  }
  CollectContacts();
}

void World::CollectContacts() {
  Impl& im = *impl_;
  struct Point {
    const btManifoldPoint* point;
    bool first_is_a;  // the pair's lower-id collider is the manifold's body 0
    // A predictive point holds the swept body's centre at the moment of impact instead of the
    // point on body 1's surface: this far along the normal lies the surface.
    btScalar predictive_offset = 0;
  };
  struct Pair {
    Collider* a = nullptr;  // lower instance id
    Collider* b = nullptr;
    std::vector<Point> points;
  };
  std::map<std::pair<int, int>, Pair> current;
  const int manifolds = im.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      // Bullet keeps a point while the surfaces are within the manifold's small contact
      // threshold; the solver acts on it from then on, so that is when a collision begins.
      // A swept (continuous) body meets a surface through a predictive point, made from
      // where the body was before the step: it lies farther off, yet the solver pushed on it,
      // and the body may have bounced off within the step.
      const btManifoldPoint& pt = m->getContactPoint(j);
      const bool predictive = pt.getDistance() > m->getContactBreakingThreshold();
      if (predictive && !(pt.getAppliedImpulse() > 0)) continue;
      btScalar offset = 0;
      if (predictive)
        if (const btRigidBody* swept = btRigidBody::upcast(m->getBody0()))
          offset = swept->getCcdSweptSphereRadius();
      Collider* c0 = Impl::ColliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = Impl::ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool zero_first = c0->InstanceId() < c1->InstanceId();
      Pair& pair = current[zero_first ? std::pair(c0->InstanceId(), c1->InstanceId())
                                      : std::pair(c1->InstanceId(), c0->InstanceId())];
      pair.a = zero_first ? c0 : c1;
      pair.b = zero_first ? c1 : c0;
      pair.points.push_back({&pt, zero_first, offset});
    }
  }

  std::set<std::pair<int, int>> touching;
  for (auto& [key, pair] : current) {
    touching.insert(key);
    if (im.touching.contains(key)) continue;
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? pair.a : pair.b;
      Collider* other = side == 0 ? pair.b : pair.a;
      RigidBody* body = self->attached_;
      if (!body) continue;
      Collision collision;
      collision.other_collider = other;
      collision.other_body = other->attached_;
      for (const Point& p : pair.points) {
        // Bullet's normal is on body 1, pointing at body 0.
        const bool self_is_body0 = (side == 0) == p.first_is_a;
        ContactPoint cp;
        const math::Vector3 n = detail::FromBt(p.point->m_normalWorldOnB);
        if (p.predictive_offset > 0) {
          // Body 0 is the swept one: its point is its centre, the surface's lies behind it.
          const math::Vector3 surface =
              detail::FromBt(p.point->getPositionWorldOnB()) - n * p.predictive_offset;
          cp.point = self_is_body0 ? surface : surface + n * p.predictive_offset;
          cp.separation = 0;
        } else {
          cp.point = detail::FromBt(self_is_body0 ? p.point->getPositionWorldOnB()
                                                  : p.point->getPositionWorldOnA());
          cp.separation = p.point->getDistance();
        }
        cp.normal = self_is_body0 ? n : -n;
        cp.this_collider = self;
        cp.other_collider = other;
        collision.contacts.push_back(std::move(cp));
      }
      im.pending.push_back({body, std::move(collision)});
    }
  }
  im.touching = std::move(touching);
}

void World::DeliverCollisionEvents() {
  auto events = std::exchange(impl_->pending, {});
  for (auto& e : events) {
    RigidBody* body = e.body.Get();
    if (!body || body->world_ != this || !body->IsActiveAndEnabled()) continue;
    try {
      body->collision_enter_.OnNext(e.collision);
    } catch (...) {
      logging::LogException(std::current_exception());
    }
  }
}

// ------------------------------------------------------------------ queries

std::optional<RaycastHit> World::Raycast(const math::Vector3& origin,
                                         const math::Vector3& direction, float max_distance,
                                         std::uint32_t layer_mask) {
  const math::Vector3 dir = direction.Normalized();
  if (dir == math::Vector3::kZero || !(max_distance > 0)) return std::nullopt;
  SyncTransforms();
  Impl& im = *impl_;

  // An endless ray ends beyond everything there is: Bullet reports hits as fractions of the
  // ray's length, so a needlessly long ray loses precision.
  float length = max_distance;
  if (!std::isfinite(length)) {
    btVector3 lo, hi;
    im.broadphase.getBroadphaseAabb(lo, hi);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
      const math::Vector3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                                 (i & 4) ? hi.z() : lo.z()};
      far = std::max(far, math::Vector3::Distance(origin, corner));
    }
    length = far + 1.0f;
  }
  const btVector3 from = detail::ToBt(origin);
  const btVector3 to = detail::ToBt(origin + dir * length);
  RayCallback callback(from, to, layer_mask);
  im.world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;

  RaycastHit hit;
  hit.point = detail::FromBt(callback.m_hitPointWorld);
  hit.normal = detail::FromBt(callback.m_hitNormalWorld).Normalized();
  if (math::Vector3::Dot(hit.normal, dir) > 0) hit.normal = -hit.normal;
  hit.distance = callback.m_closestHitFraction * length;
  const btCollisionObject* object = callback.m_collisionObject;
  const bool compound = object->getUserIndex() == detail::kRigidBodyObject &&
                        static_cast<RigidBody*>(object->getUserPointer())->uses_compound_;
  Collider* collider = Impl::ColliderOf(object, compound ? callback.index : -1);
  hit.collider = collider;
  if (collider) {
    hit.rigid_body = collider->attached_;
    if (!compound && dynamic_cast<MeshCollider*>(collider)) hit.triangle_index = callback.index;
  }
  return hit;
}

std::optional<RaycastHit> Raycast(const math::Vector3& origin, const math::Vector3& direction,
                                  float max_distance, std::uint32_t layer_mask) {
  World* world = World::TryCurrent();
  if (!world) return std::nullopt;
  return world->Raycast(origin, direction, max_distance, layer_mask);
}

}  // namespace physics
