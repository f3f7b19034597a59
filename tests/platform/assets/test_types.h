// Component, record and enum types the asset tests register, and a fixture with an engine,
// a registry and a database reading tests/platform/assets/data.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/config_asset.h"
#include "assets/database.h"
#include "assets/fields.h"
#include "assets/registry.h"
#include "assets/template.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "math/animation_curve.h"
#include "math/color.h"
#include "math/quaternion.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "math/vector4.h"

namespace assets_test {

enum class Quality { Low, Medium, High };

struct Waypoint {
  math::Vector3 position;
  float wait = 1.0f;
  static void Describe(assets::Fields<Waypoint>& f) {
    f.Add("position", &Waypoint::position).Add("wait", &Waypoint::wait);
  }
};

// Covers a plain value, an enum, a curve, a list and a reference to another asset in one record.
struct CoreConfig : assets::ConfigAsset {
  std::string title;
  float gravity = 0;
  Quality quality = Quality::Low;
  math::AnimationCurve curve;
  std::vector<math::Color> palette;
  // Shared and const: several holders may use the same template, and none can change it through
  // this pointer.
  std::shared_ptr<const assets::Template> bullet;
  static void Describe(assets::Fields<CoreConfig>& f) {
    f.Add("title", &CoreConfig::title)
        .Add("gravity", &CoreConfig::gravity)
        .Add("quality", &CoreConfig::quality)
        .Add("curve", &CoreConfig::curve)
        .Add("palette", &CoreConfig::palette)
        .Add("bullet", &CoreConfig::bullet);
  }
};

// Unlike CoreConfig it does not derive from ConfigAsset, yet it is registered as a record in the
// same way.
struct OtherConfig {
  int value = 0;
  static void Describe(assets::Fields<OtherConfig>& f) { f.Add("value", &OtherConfig::value); }
};

// A record that refers to a scene object, which exists only inside a scene and not in a config
// file of its own.
struct RefConfig {
  engine::Ref<engine::SceneObject> target;
  static void Describe(assets::Fields<RefConfig>& f) { f.Add("target", &RefConfig::target); }
};

// What a behaviour saw of its fields when a callback reached it.
struct Sighting {
  std::string who;   // "<object>.<callback>"
  std::string what;  // the values it read
};
using Sightings = std::vector<Sighting>;

// Logs its fields on creation and activation. For an object named Splash with damage 1 that holds
// itself, OnCreate adds "Splash.Create" with "damage=1 holder=Splash".
class Gun : public engine::Behaviour {
 public:
  // The log is borrowed, not owned, and must exist whenever a callback runs.
  explicit Gun(Sightings* seen) : seen_(seen) {}
  int Damage() const { return damage_; }
  engine::SceneObject* Holder() const { return holder_.Get(); }
  // Being a static member lets it name the private fields, so these can be bound without a setter.
  static void Describe(assets::Fields<Gun>& f) {
    f.Add("damage", &Gun::damage_).Add("holder", &Gun::holder_);
  }

 protected:
  void OnCreate() override { Note("Create"); }
  void OnActivate() override { Note("Activate"); }

 private:
  void Note(const std::string& callback) {
    // The holder is tested before it is used; an unset or destroyed one is written as "-", so the
    // entry stays readable.
    seen_->push_back(
        {Owner().Name() + "." + callback,
         "damage=" + std::to_string(damage_) + " holder=" + (holder_ ? holder_->Name() : "-")});
  }
  Sightings* seen_;
  int damage_ = 0;
  engine::Ref<engine::SceneObject> holder_;
};

// Records only its creation, so a missing Activate entry in the log does not mean that a spinner
// stayed inactive.
class Spinner : public engine::Behaviour {
 public:
  explicit Spinner(Sightings* seen) : seen_(seen) {}
  float Rate() const { return rate_; }
  engine::SceneObject* Pivot() const { return pivot_.Get(); }
  engine::SceneObject* Mesh() const { return mesh_.Get(); }
  static void Describe(assets::Fields<Spinner>& f) {
    f.Add("rate", &Spinner::rate_).Add("pivot", &Spinner::pivot_).Add("mesh", &Spinner::mesh_);
  }

 protected:
  void OnCreate() override {
    // The cast cuts off the fraction, which keeps the text short: a rate of 2.75 is logged as
    // "rate=2". Use Rate() where the exact value matters.
    seen_->push_back(
        {Owner().Name() + ".Create", "rate=" + std::to_string(static_cast<int>(rate_)) +
                                         " pivot=" + (pivot_ ? pivot_->Name() : "-") +
                                         " mesh=" + (mesh_ ? mesh_->Name() : "-")});
  }

 private:
  Sightings* seen_;
  float rate_ = 0;
  engine::Ref<engine::SceneObject> pivot_;
  engine::Ref<engine::SceneObject> mesh_;
};

// Reads its private fields and references, and what they point at, in OnCreate/OnActivate.
class Inspector : public engine::Behaviour {
 public:
  // Borrows the log, as Gun does.
  explicit Inspector(Sightings* seen) : seen_(seen) {}
  float Speed() const { return speed_; }
  engine::SceneObject* Target() const { return target_.Get(); }
  Gun* GetGun() const { return gun_.Get(); }
  Gun* AnyGun() const { return any_gun_.Get(); }
  engine::Transform* Body() const { return body_.Get(); }
  Spinner* BallSpinner() const { return ball_spinner_.Get(); }
  engine::SceneObject* BallMesh() const { return ball_mesh_.Get(); }
  const std::shared_ptr<const CoreConfig>& Config() const { return config_; }
  const std::shared_ptr<const assets::Template>& Bullet() const { return bullet_; }
  static void Describe(assets::Fields<Inspector>& f) {
    f.Add("speed", &Inspector::speed_)
        .Add("target", &Inspector::target_)
        .Add("gun", &Inspector::gun_)
        .Add("any_gun", &Inspector::any_gun_)
        .Add("body", &Inspector::body_)
        .Add("ball_spinner", &Inspector::ball_spinner_)
        .Add("ball_mesh", &Inspector::ball_mesh_)
        .Add("config", &Inspector::config_)
        .Add("bullet", &Inspector::bullet_);
  }

 protected:
  void OnCreate() override { Note("Create"); }
  void OnActivate() override { Note("Activate"); }

 private:
  // Follows the references instead of only testing them, so an entry also shows whether the
  // objects they point at already had their own values. The any_gun, body and ball_mesh fields are
  // left out and can be checked through their getters.
  void Note(const std::string& callback) {
    // The position is read in the callback, so it shows whether the transform was placed by that
    // time.
    const math::Vector3 p = GetTransform().Position();
    // to_string on a float writes six decimals, so 4 becomes "speed=4.000000"; tests that compare
    // the text must spell it that way.
    std::string what = "speed=" + std::to_string(speed_);
    what += " target=" + std::string(target_ ? target_->Name() : "-");
    // Reads damage from the other component. A gun whose fields were not yet filled in would show
    // 0, its starting value.
    what += " gun.damage=" + (gun_ ? std::to_string(gun_->Damage()) : std::string("-"));
    what += " ball.rate=" +
            (ball_spinner_ ? std::to_string(static_cast<int>(ball_spinner_->Rate())) : "-");
    what += " config=" + (config_ ? config_->title : std::string("-"));
    what += " bullet=" + (bullet_ ? bullet_->RootName() : std::string("-"));
    // Coordinates are cut towards zero, so 1.9 is written as 1 and -0.5 as 0.
    what += " at=" + std::to_string(static_cast<int>(p.x)) + "," +
            std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z));
    seen_->push_back({Owner().Name() + "." + callback, what});
  }
  Sightings* seen_;
  // Starts at 1 and not 0, so a file that sets another speed can be told from a field never
  // touched.
  float speed_ = 1;
  engine::Ref<engine::SceneObject> target_;
  // A typed reference to a component, where target_ refers to a whole object.
  engine::Ref<Gun> gun_;
  engine::Ref<Gun> any_gun_;
  engine::Ref<engine::Transform> body_;
  engine::Ref<Spinner> ball_spinner_;
  engine::Ref<engine::SceneObject> ball_mesh_;
  // Assets are held by shared pointer to const, while scene objects are held by Ref, which does
  // not keep them alive.
  std::shared_ptr<const CoreConfig> config_;
  std::shared_ptr<const assets::Template> bullet_;
};

// One field of every bindable kind, public for the checks.
class AllTypes : public engine::Behaviour {
 public:
  int count = 0;
  // Holds only 0 to 255, so it is the narrow integer case next to `count`.
  std::uint8_t small = 0;
  float ratio = 0;
  double precise = 0;
  bool flag = false;
  std::string label;
  Quality quality = Quality::Low;
  math::Vector2 offset;
  math::Vector3 direction;
  math::Vector4 weights;
  math::Color tint;
  math::Color solid;
  math::Quaternion facing;
  math::AnimationCurve curve;
  // Starts with one entry, so a check can tell whether loading replaced the list, added to it or
  // left it alone.
  std::vector<std::string> names{"default"};
  // The length is fixed at four, unlike the vectors, and the empty braces set each corner to its
  // default.
  std::array<math::Vector2, 4> corners{};
  // Records inside a list; `home` below is the same record held directly.
  std::vector<Waypoint> waypoints;
  Waypoint home;
  // References inside a list, each of which has to be resolved on its own.
  std::vector<engine::Ref<engine::SceneObject>> marks;
  engine::Ref<engine::SceneObject> nothing;

  static void Describe(assets::Fields<AllTypes>& f) {
    f.Add("count", &AllTypes::count)
        .Add("small", &AllTypes::small)
        .Add("ratio", &AllTypes::ratio)
        .Add("precise", &AllTypes::precise)
        .Add("flag", &AllTypes::flag)
        .Add("label", &AllTypes::label)
        .Add("quality", &AllTypes::quality)
        .Add("offset", &AllTypes::offset)
        .Add("direction", &AllTypes::direction)
        .Add("weights", &AllTypes::weights)
        .Add("tint", &AllTypes::tint)
        .Add("solid", &AllTypes::solid)
        .Add("facing", &AllTypes::facing)
        .Add("curve", &AllTypes::curve)
        .Add("names", &AllTypes::names)
        .Add("corners", &AllTypes::corners)
        .Add("waypoints", &AllTypes::waypoints)
        .Add("home", &AllTypes::home)
        .Add("marks", &AllTypes::marks)
        .Add("nothing", &AllTypes::nothing);
  }
};

// A component that is no behaviour.
class Marker : public engine::Component {};

// Fails while it is being built.
class Exploding : public engine::Behaviour {
 public:
  // Throws whenever an instance is built, which makes a load fail after its file was read. The
  // exception is a plain runtime_error. Registering the type builds nothing and so does not throw.
  Exploding() { throw std::runtime_error("exploding constructor"); }
};

// The factories keep a reference to `seen`, so the log must outlive every use of the registry that
// creates components.
inline void RegisterTestTypes(assets::Registry& registry, Sightings& seen) {
  // Ties the names used in text to the enum values; a new enumerator needs an entry here as well.
  registry.RegisterEnum<Quality>(
      {{"Low", Quality::Low}, {"Medium", Quality::Medium}, {"High", Quality::High}}, "Quality");
  registry.RegisterRecord<Waypoint>("Waypoint");
  registry.RegisterRecord<CoreConfig>("CoreConfig");
  registry.RegisterRecord<OtherConfig>("OtherConfig");
  registry.RegisterRecord<RefConfig>("RefConfig");
  // Gun, Spinner and Inspector need a factory because their constructors take the log. The types
  // registered without one are default constructible.
  registry.RegisterComponent<Gun>("Gun", [&seen] { return std::make_unique<Gun>(&seen); });
  registry.RegisterComponent<Spinner>("Spinner",
                                      [&seen] { return std::make_unique<Spinner>(&seen); });
  registry.RegisterComponent<Inspector>("Inspector",
                                        [&seen] { return std::make_unique<Inspector>(&seen); });
  registry.RegisterComponent<AllTypes>("AllTypes");
  registry.RegisterComponent<Marker>("Marker");
  registry.RegisterComponent<Exploding>("Exploding");
}

// Gives each test a new engine, log, registry and database, so nothing carries over between tests.
class AssetsFixture : public ::testing::Test {
 protected:
  AssetsFixture() {
    // Types are registered in the constructor, so they are known before a derived fixture or a
    // test body loads anything.
    RegisterTestTypes(registry, seen);
    database.SetRoot(PLAYKIT_ASSETS_TEST_DATA);
  }

  // Lists the entries in the order the callbacks ran, so comparing the whole vector checks the
  // order and also that nothing else was called.
  std::vector<std::string> Who() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.who);
    return out;
  }
  // Returns the first match only; a later entry with the same name is not seen. A missing one
  // gives "(nothing)", which shows up in the failure message of the comparison.
  std::string SeenBy(const std::string& who) const {
    for (const auto& s : seen)
      if (s.who == who) return s.what;
    return "(nothing)";
  }
  // Compared before and after a failed load to show that no object was left behind.
  std::size_t ObjectCount() const { return engine.AllObjects(true).size(); }

  // Declared first and so destroyed last, after the log. A behaviour must therefore not write to
  // the log while the engine is being torn down.
  engine::Engine engine;
  Sightings seen;
  assets::Registry registry;
  // Takes the registry, so it has to be declared after it.
  assets::Database database{registry};
};

}  // namespace assets_test
