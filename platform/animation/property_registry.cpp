/*
 * Maps channel names to getters and setters that each handle a single float. Two maps are kept in
 * step: one finds a channel by name, the other lists the channels each property owns, so that a
 * property can be replaced or removed as a whole. Registration first evicts whatever holds the
 * names it needs, then fills both maps. Vectors and colours are split into one channel per
 * component, whose setter reads the whole value, changes its component and writes it back.
 */
#include "animation/property_registry.h"

#include "engine/scene_object.h"
#include "engine/transform.h"

namespace animation {

namespace {

// Component `axis` (0..2) of a vector read and written through a transform.
void RegisterVectorAxes(PropertyRegistry& registry, const std::string& name,
                        math::Vector3 (*get)(const engine::Transform&),
                        void (*set)(engine::Transform&, const math::Vector3&)) {
  static constexpr const char* kAxes[] = {"x", "y", "z"};
  // For "localScale", axis 1 registers "localScale.y".
  for (int axis = 0; axis < 3; ++axis) {
    registry.RegisterFloat(
        name + "." + kAxes[axis],
        [get, axis](engine::SceneObject& o) -> std::optional<float> {
          const math::Vector3 v = get(o.GetTransform());
          return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        },
        [get, set, axis](engine::SceneObject& o, float value) {
          // Reading the vector first keeps the other two axes; when several axes are animated,
          // each write builds on the one before.
          math::Vector3 v = get(o.GetTransform());
          (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
          set(o.GetTransform(), v);
        });
  }
}

// Any index other than 0, 1 or 2 selects alpha; the caller passes 0 to 3.
float& ChannelOf(math::Color& c, int index) {
  return index == 0 ? c.r : index == 1 ? c.g : index == 2 ? c.b : c.a;
}

}  // namespace

PropertyRegistry::PropertyRegistry() {
  RegisterBuiltIns();
}

PropertyRegistry& PropertyRegistry::Main() {
  // Built on the first call, with the built-in channels already registered by the constructor.
  static PropertyRegistry registry;
  return registry;
}

void PropertyRegistry::RegisterBuiltIns() {
  // The built-ins are registered as plain float properties per axis, so a vector property is
  // not one name of its own and cannot be removed as a whole by Unregister("localScale").
  RegisterVectorAxes(
      *this, "localScale", [](const engine::Transform& t) { return t.LocalScale(); },
      [](engine::Transform& t, const math::Vector3& v) { t.SetLocalScale(v); });
  RegisterVectorAxes(
      *this, "localPosition", [](const engine::Transform& t) { return t.LocalPosition(); },
      [](engine::Transform& t, const math::Vector3& v) { t.SetLocalPosition(v); });
}

// A channel name has at most one owner, because registration releases it before taking it. The
// return after Unregister is also essential: the erase invalidates the iterators of both loops.
void PropertyRegistry::ReleaseChannelName(std::string_view channel_name) {
  for (const auto& [property, names] : property_channels_) {
    for (const auto& n : names) {
      if (n == channel_name) {
        const std::string owner = property;  // Unregister erases the entry we look at
        Unregister(owner);
        return;
      }
    }
  }
}

void PropertyRegistry::RegisterFloat(std::string name, FloatGetter get, FloatSetter set) {
  Unregister(name);
  // The previous call removes a property with this very name; this one removes a property that
  // merely owns a channel so named. Registering a float "color.a" over a colour "color" therefore
  // takes "color.r", "color.g" and "color.b" away too.
  ReleaseChannelName(name);
  channels_[name] = std::make_shared<const Channel>(Channel{name, std::move(get), std::move(set)});
  // A float property is listed as its own single channel, so Unregister needs no special case for
  // it.
  property_channels_[name] = {name};
}

void PropertyRegistry::RegisterColor(std::string name, ColorGetter get, ColorSetter set) {
  Unregister(name);
  static constexpr const char* kSuffixes[] = {".r", ".g", ".b", ".a"};
  for (const char* suffix : kSuffixes) ReleaseChannelName(name + suffix);
  // All four channels share one getter and one setter, so any state held inside those callables is
  // shared rather than copied per channel.
  auto shared_get = std::make_shared<ColorGetter>(std::move(get));
  auto shared_set = std::make_shared<ColorSetter>(std::move(set));
  std::vector<std::string> names;
  for (int index = 0; index < 4; ++index) {
    std::string channel_name = name + kSuffixes[index];
    Channel channel{channel_name,
                    [shared_get, index](engine::SceneObject& o) -> std::optional<float> {
                      auto c = (*shared_get)(o);
                      if (!c) return std::nullopt;
                      return ChannelOf(*c, index);
                    },
                    // The other channels keep their current values.
                    [shared_get, shared_set, index](engine::SceneObject& o, float value) {
                      auto c = (*shared_get)(o);
                      // An object without the colour is left untouched, matching the getter's
                      // nullopt.
                      if (!c) return;
                      ChannelOf(*c, index) = value;
                      (*shared_set)(o, *c);
                    }};
    channels_[channel_name] = std::make_shared<const Channel>(std::move(channel));
    // The name is moved only now, since the map insertion above still needs it as a key.
    names.push_back(std::move(channel_name));
  }
  property_channels_[name] = std::move(names);
}

bool PropertyRegistry::Unregister(std::string_view name) {
  const auto it = property_channels_.find(name);
  if (it == property_channels_.end()) return false;
  for (const auto& channel : it->second) {
    const auto c = channels_.find(channel);
    if (c != channels_.end()) channels_.erase(c);
  }
  // The entry goes last, because the loop above reads the channel names out of it.
  property_channels_.erase(it);
  return true;
}

void PropertyRegistry::ResetToBuiltIns() {
  // Both maps are emptied together, which also drops everything other modules registered; they
  // must register again to be found.
  channels_.clear();
  property_channels_.clear();
  RegisterBuiltIns();
}

std::shared_ptr<const Channel> PropertyRegistry::Find(std::string_view channel_name) const {
  const auto it = channels_.find(channel_name);
  return it == channels_.end() ? nullptr : it->second;
}

std::vector<std::string> PropertyRegistry::ChannelNames() const {
  std::vector<std::string> names;
  names.reserve(channels_.size());
  for (const auto& [name, channel] : channels_) names.push_back(name);
  return names;
}

}  // namespace animation
