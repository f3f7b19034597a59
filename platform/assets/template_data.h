// assets/template_data.h: the validated intermediate form of a template, internal to the
// assets module. The loader parses JSON into it once; Instantiate only replays it: every
// value is already checked and turned into a writer that sets one field of a new object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/fields.h"
#include "assets/registry.h"
#include "assets/template.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "math/quaternion.h"
#include "math/vector2.h"
#include "math/vector3.h"

namespace assets::detail {

// What a writer sees of the instance being built.
struct ApplyContext {
  engine::SceneObject* const* objects = nullptr;   // by node index
  engine::Component* const* components = nullptr;  // the template's components, in node order
  const std::size_t* first_component = nullptr;    // by node index, into `components`
  int base = 0;  // node index of the root of the template that wrote the value
};

// Sets one value into the field at `target`.
using Writer = std::function<void(void* target, const ApplyContext& context)>;

struct FieldWrite {
  const FieldInfo* field = nullptr;
  Writer write;
};

inline void ApplyFields(const std::vector<FieldWrite>& writes, void* object,
                        const ApplyContext& context) {
  for (const auto& w : writes) w.write(w.field->access(object), context);
}

// A reference by path, resolved once the whole tree of its template is known.
struct RefSlot {
  std::string pointer;             // where it is written, for errors
  std::string path;                // "" or "." for the root, else names from the root: "Body/Gun"
  std::string component;           // a component type name, or "" for the first fitting component
  const TypeDesc* type = nullptr;  // ObjectRef or ComponentRef
  int node = -1;                   // relative to the root of its template
  int component_index = -1;        // in the node's components; -1 is the transform
};

struct ComponentData {
  std::shared_ptr<const ComponentType> type;
  bool enabled = true;
  std::vector<FieldWrite> fields;
};

struct NodeData {
  std::string name = "Object";
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  bool rect = false;
  math::Vector3 position{0, 0, 0};
  math::Quaternion rotation = math::Quaternion::Identity();
  math::Vector3 scale{1, 1, 1};
  math::Vector2 anchor_min{0.5f, 0.5f};
  math::Vector2 anchor_max{0.5f, 0.5f};
  math::Vector2 pivot{0.5f, 0.5f};
  math::Vector2 anchored_position{0, 0};
  math::Vector2 size_delta{100, 100};
  int parent = -1;   // node index; -1 for the root
  int ref_base = 0;  // node index of the root of the template its components come from
  std::vector<ComponentData> components;
};

struct TemplateData {
  std::vector<NodeData> nodes;  // depth first, parents before children; [0] is the root
  std::size_t component_count = 0;
  int depth = 0;  // levels of objects below the root, at most kMaxTreeDepth
};

// Builds an instance. With `hold_inactive` the root is left inactive (the scene manager
// activates it later); otherwise the callbacks due are delivered before returning.
engine::SceneObject& Build(const Template& source, engine::Engine& engine,
                           engine::SceneObject* parent, bool hold_inactive);

}  // namespace assets::detail
