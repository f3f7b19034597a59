/*
 * Keeps one program-wide list of named methods and turns a component and a name into a callable
 * action. Registration appends to the list, and ActionEntry::Resolve searches it through Bind, so
 * a method must be registered before the entries naming it are resolved.
 */
#include "gui/data/action_entry.h"

#include <vector>

#include "engine/ref.h"
#include "frame/tidewell_log.h"

namespace Tidewell::Gui::Data {

namespace {
struct Method {
  std::string name;
  std::function<bool(engine::Component*)> accepts;
  std::function<void(engine::Component*)> call;
};
std::vector<Method>& Methods() {
  static std::vector<Method> methods;
  return methods;
}
}  // namespace

void ActionMethods::Add(std::string name, std::function<bool(engine::Component*)> accepts,
                        std::function<void(engine::Component*)> call) {
  Methods().push_back({std::move(name), std::move(accepts), std::move(call)});
}

std::function<void()> ActionMethods::Bind(engine::Component& component, const std::string& name) {
  for (const Method& m : Methods()) {
    // One name may be registered for several types; accepts picks the entry that fits this
    // component, and the earliest registered match wins.
    if (m.name != name || !m.accepts(&component)) continue;
    // The action holds a Ref and asks it again on each call, so it does nothing once Get() returns
    // null.
    engine::Ref<engine::Component> target(&component);
    auto call = m.call;
    return [target, call] {
      if (engine::Component* c = target.Get()) call(c);
    };
  }
  return {};
}

void ActionEntry::Resolve() {
  _action = nullptr;
  // A component that is found settles the search: _target is not tried even if the component lacks
  // the method.
  if (engine::Component* component = _component.Get()) {
    _action = ActionMethods::Bind(*component, _method);
  } else if (engine::SceneObject* target = _target.Get()) {
    for (const auto& c : target->Components())
      if ((_action = ActionMethods::Bind(*c, _method))) break;
  }
  if (!_action && !_method.empty())
    Tidewell::Utils::TidewellLog::LogWarningFormat("No method {0} on the action's target", _method);
}

}  // namespace Tidewell::Gui::Data
