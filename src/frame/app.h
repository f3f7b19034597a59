// frame/app.h: the game's root behaviour on the production scene and the game's container of
// contracts. Game managers register their contracts in App::Common(); gameplay code reaches
// the root object of all gameplay systems through App::Systems (activated when gameplay
// starts).
#pragma once

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "frame/container.h"

namespace Tidewell::Playkit {

class App : public engine::Behaviour {
 public:
  // `systems` is the root object holding every gameplay system (the scene's data).
  explicit App(engine::SceneObject* systems = nullptr) : _systems(systems) {}

  // The root scene object of all gameplay systems, set when an App is created.
  static inline engine::Ref<engine::SceneObject> Systems;

  // The game's container of contracts (created on first use).
  static Quenby::Common::Container& Common();

  // ---- test support: switches for tests only, never for game code
  // Replaces the game's container by a new empty one (dropping every waiter of the old one)
  // and forgets Systems.
  static void ResetForTests();

  // The scene's data: "_systems", a path to the systems root inside the App's own object.
  static void Describe(assets::Fields<App>& f) { f.Add("_systems", &App::_systems); }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::SceneObject> _systems;
};

}  // namespace Tidewell::Playkit
