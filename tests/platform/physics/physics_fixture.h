// A world with helpers that build static boxes, tessellated mesh walls and balls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "physics/physics.h"

// Tests derive from this and use its members directly. The layer matrix is static and outlives any
// one world, so it is reset on both ends: a test neither inherits rules nor leaves its own behind.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    physics::Layers::ResetCollisions();
    errors_sub =
        logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType type) {
          // Keeps errors and exceptions and drops the rest, so tests can assert an exact count.
          if (type == logging::LogType::Error || type == logging::LogType::Exception)
            errors.emplace_back(text);
        });
  }
  // Unsubscribes before the members go: the callback writes to errors, which is destroyed ahead of
  // the world and the engine, and a late message would reach a dead vector.
  ~PhysicsTest() override {
    errors_sub.Dispose();
    physics::Layers::ResetCollisions();
  }

  // Has no RigidBody, which is what makes it static; tests may add one to the returned object.
  engine::SceneObject& StaticBox(const std::string& name, math::Vector3 position,
                                 math::Vector3 size) {
    auto& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<physics::BoxCollider>().SetSize(size);
    return o;
  }

  // A square of 2 × half_size in the plane z = position.z, made of cells × cells quads, whose
  // triangles face -z (towards a ball coming from smaller z).
  engine::SceneObject& MeshWall(const std::string& name, math::Vector3 position, float half_size,
                                int cells) {
    std::vector<math::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    const float step = 2 * half_size / cells;
    // Lays out (cells + 1) squared vertices row by row, centred on the object's origin.
    for (int j = 0; j <= cells; ++j)
      for (int i = 0; i <= cells; ++i)
        vertices.push_back({-half_size + i * step, -half_size + j * step, 0});
    // Index of the vertex in column i, row j: with 2 cells a row has 3 vertices, so at(1, 1) is 1
    // * 3 + 1 = 4.
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
    // The winding decides which way a triangle faces. Cell (i, j) yields triangles 2 * (j * cells
    // + i) and the one after; the raycast tests depend on this order.
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i)
        indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j),
                                       at(i, j + 1), at(i + 1, j + 1)});
    auto& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<physics::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    return o;
  }

  // A floor in the plane y = height made of quads of `cell` size, facing up.
  engine::SceneObject& MeshFloor(const std::string& name, float height, float half_size,
                                 int cells) {
    auto& o = MeshWall(name, {0, height, 0}, half_size, cells);
    // Turning 90 degrees about x takes the wall's -z side to +y.
    o.GetTransform().SetRotation(math::Quaternion::Euler(90, 0, 0));
    return o;
  }

  // Gravity is off unless asked for, so a ball keeps the velocity a test gives it. The returned
  // body leads to the object through Owner().
  physics::RigidBody& Ball(const std::string& name, math::Vector3 position, float radius,
                           bool gravity = false) {
    auto& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<physics::SphereCollider>().SetRadius(radius);
    auto& body = o.AddComponent<physics::RigidBody>();
    body.SetUseGravity(gravity);
    return body;
  }

  // Expected speeds and distances in the tests are worked out from this 0.02 s step; changing it
  // breaks them.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Step(0.02);
  }

  // Order matters: the world is built on the engine and, as members go in reverse, is destroyed
  // before it.
  engine::Engine engine;
  physics::World world{engine};
  std::vector<std::string> errors;
  rx::Disposable errors_sub;
};

// Compares each axis separately, so eps bounds each component and not the distance; 0 demands
// equality.
inline void ExpectNear(const math::Vector3& actual, const math::Vector3& expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}
