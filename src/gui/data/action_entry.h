// gui/data/action_entry.h: a parameterless operation named in a template: a target (a
// component, or a scene object whose components are searched in order) and a method name,
// resolved through the methods types register by name:
//   ActionMethods::Register<ShopScreen>("OnSkinsTab", &ShopScreen::OnSkinsTab);
//   {"_component": {"path": "Shop", "component": "ShopScreen"}, "_method": "OnSkinsTab"}
// Dialog tabs run the resolved action when their tab is selected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/fields.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace Tidewell::Gui::Data {

class ActionMethods {
 public:
  ActionMethods() = delete;

  template <class T>
  static void Register(std::string name, void (T::*method)()) {
    Add(
        std::move(name), [](engine::Component* c) { return dynamic_cast<T*>(c) != nullptr; },
        [method](engine::Component* c) { (dynamic_cast<T*>(c)->*method)(); });
  }
  // The action of `name` on the component, or an empty one when its type has none.
  static std::function<void()> Bind(engine::Component& component, const std::string& name);

 private:
  static void Add(std::string name, std::function<bool(engine::Component*)> accepts,
                  std::function<void(engine::Component*)> call);
};

class ActionEntry {
 public:
  engine::Ref<engine::SceneObject> _target;
  std::string _method;
  std::vector<std::string> _candidates;  // an authoring aid; not read at run time
  engine::Ref<engine::Component> _component;

  // Binds _method on _component, or on the first component of _target that has it. An entry
  // that names nothing that can be found resolves to an empty action (with a warning).
  void Resolve();
  const std::function<void()>& Action() const { return _action; }

  static void Describe(assets::Fields<ActionEntry>& f) {
    f.Add("_target", &ActionEntry::_target)
        .Add("_method", &ActionEntry::_method)
        .Add("_candidates", &ActionEntry::_candidates)
        .Add("_component", &ActionEntry::_component);
  }

 private:
  std::function<void()> _action;
};

}  // namespace Tidewell::Gui::Data
