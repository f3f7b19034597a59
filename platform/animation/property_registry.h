// animation/property_registry.h: the properties that clips can animate, by name.
// A clip's curve names a property channel; the registry turns that name into a getter and a
// setter on the scene object at the curve's path. Built in: "localScale.x|y|z" and
// "localPosition.x|y|z" of the object's transform. Other modules register theirs (the UI
// module registers "alpha" and "color"); a colour property "color" gives the channels
// "color.r", "color.g", "color.b" and "color.a".
// Called by clip bindings (animators, clip-list animations) and by modules at startup.
// Main-thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/color.h"

namespace engine {
class SceneObject;
}

namespace animation {

// Reads a float property of an object; nullopt when the object has nothing to animate.
using FloatGetter = std::function<std::optional<float>(engine::SceneObject&)>;
using FloatSetter = std::function<void(engine::SceneObject&, float)>;
// Reads a colour property of an object; nullopt when the object has nothing to animate.
using ColorGetter = std::function<std::optional<math::Color>(engine::SceneObject&)>;
using ColorSetter = std::function<void(engine::SceneObject&, const math::Color&)>;

// One animatable float: a whole float property or one channel of a colour property.
struct Channel {
  std::string name;  // as written in curves, e.g. "alpha" or "color.a"
  FloatGetter get;   // current value; nullopt skips the object
  FloatSetter set;   // writes the animated value
};

class PropertyRegistry {
 public:
  PropertyRegistry();  // holds the built-in transform channels
  PropertyRegistry(const PropertyRegistry&) = delete;
  PropertyRegistry& operator=(const PropertyRegistry&) = delete;

  static PropertyRegistry& Main();  // the process-wide registry clips bind through

  // Registers (or replaces) a float property written in curves as `name`. A property that
  // owned a channel of the same name (a colour's "color.a", say) is removed first.
  void RegisterFloat(std::string name, FloatGetter get, FloatSetter set);
  // Registers (or replaces) a colour property; curves write "<name>.r" ... "<name>.a".
  void RegisterColor(std::string name, ColorGetter get, ColorSetter set);
  // Removes a property registered under `name` with its channels; false when there is none.
  bool Unregister(std::string_view name);

  // The channel a curve's property name stands for, or null when none is registered.
  // Bindings already made keep the channel they got.
  std::shared_ptr<const Channel> Find(std::string_view channel_name) const;
  // Every channel name that curves may use now, sorted.
  std::vector<std::string> ChannelNames() const;

  // ---- test support: switches for tests only, never for game code
  void ResetToBuiltIns();  // back to the built-in properties only

 private:
  void RegisterBuiltIns();
  // Unregisters whichever property owns that channel name, so a new one can take it.
  void ReleaseChannelName(std::string_view channel_name);

  std::map<std::string, std::shared_ptr<const Channel>, std::less<>> channels_;
  std::map<std::string, std::vector<std::string>, std::less<>> property_channels_;
};

}  // namespace animation
