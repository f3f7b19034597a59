// assets/instantiate.h: builds scene objects from a loaded template. Game code and the scene
// manager call it, e.g.
//   auto ball = assets::Database::Main().LoadTemplate("templates/ball.json");
//   engine::SceneObject& b = assets::Instantiate(*ball, position, rotation);
//
// The whole tree is built first, with every field of every component and every reference set;
// only then are the callbacks due delivered (OnCreate, OnActivate...), parent before children.
// If building fails (a component's constructor throws), everything built so far is destroyed
// at once, without callbacks, and the error propagates. Uses the engine of `parent`, or the
// current engine when there is no parent; the root goes to the active scene or under `parent`.
#pragma once

#include "engine/scene_object.h"
#include "math/quaternion.h"
#include "math/vector3.h"

namespace assets {

class Template;

// The root keeps the template's local position, rotation and scale, relative to `parent`.
engine::SceneObject& Instantiate(const Template& source, engine::SceneObject* parent = nullptr);

// The root is placed at a world position and rotation (its scale stays the template's).
engine::SceneObject& Instantiate(const Template& source, const math::Vector3& position,
                                 const math::Quaternion& rotation,
                                 engine::SceneObject* parent = nullptr);

}  // namespace assets
