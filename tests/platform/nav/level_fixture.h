// A level of a 10 × 10 floor split by a wall along z = 0 that leaves a gap for x > 2.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "nav/nav.h"
#include "physics/physics.h"

class Level : public ::testing::Test {
 protected:
  Level() {
    // Subscribes before the boxes are created, so errors from building the level are collected
    // too.
    errors_sub =
        logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType type) {
          if (type == logging::LogType::Error) errors.emplace_back(text);
        });
    // The floor's top lies at y = 0. The wall spans x from -5 to 2.
    Box("floor", {0, -0.1f, 0}, {10, 0.2f, 10});
    Box("wall", {-1.5f, 1, 0}, {7, 2, 0.3f});
  }
  // The callback writes to errors, which is destroyed before engine, so it must be detached first.
  ~Level() override { errors_sub.Dispose(); }

  engine::SceneObject& Box(const std::string& name, math::Vector3 position, math::Vector3 size,
                           engine::SceneObject* parent = nullptr) {
    // Under root by default, where level_mesh looks for its geometry.
    auto& o = engine.CreateObject(name, parent ? parent : &root);
    o.GetTransform().SetPosition(position);
    o.AddComponent<physics::BoxCollider>().SetSize(size);
    return o;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(1.0 / 60);
  }

  // The order matters: root is created from engine, and level_mesh from root.
  engine::Engine engine;
  engine::SceneObject& root = engine.CreateObject("level");
  nav::LevelNavMesh& level_mesh = root.AddComponent<nav::LevelNavMesh>();
  std::vector<std::string> errors;
  rx::Disposable errors_sub;
};
