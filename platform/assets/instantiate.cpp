/*
 * Turns a template's flat node list into live scene objects in two passes: the first creates
 * objects and attaches components, the second fills in fields once the whole tree exists, so they
 * can refer to later nodes. Both Instantiate overloads go through Build, which suspends activation
 * around the passes and resumes it on success and on failure alike. The overload with a world
 * position has Build leave the root inactive, places it, then activates it if the template says
 * so.
 */
#include "assets/instantiate.h"

#include <vector>

#include "assets/template.h"
#include "assets/template_data.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/transform.h"

namespace assets {

namespace detail {

namespace {

engine::SceneObject& NewObject(engine::Engine& engine, const NodeData& node,
                               engine::SceneObject* parent) {
  engine::SceneObject& object = node.rect ? engine.CreateRectObject(node.name, parent)
                                          : engine.CreateObject(node.name, parent);
  engine::Transform& t = object.GetTransform();
  t.SetLocalPosition(node.position);
  t.SetLocalRotation(node.rotation);
  t.SetLocalScale(node.scale);
  if (node.rect) {
    auto& r = static_cast<engine::RectTransform&>(t);
    r.SetAnchorMin(node.anchor_min);
    r.SetAnchorMax(node.anchor_max);
    r.SetPivot(node.pivot);
    r.SetAnchoredPosition(node.anchored_position);
    r.SetSizeDelta(node.size_delta);
  }
  if (node.layer != 0) object.SetLayer(node.layer);
  if (node.tag != object.Tag()) object.SetTag(node.tag);
  return object;
}

// Everything below `root` while activation is suspended: objects, components, fields.
void BuildTree(const TemplateData& data, engine::Engine& engine, engine::SceneObject& root) {
  const std::size_t count = data.nodes.size();
  std::vector<engine::SceneObject*> objects(count, nullptr);
  std::vector<engine::Component*> components;
  components.reserve(data.component_count);
  std::vector<std::size_t> first_component(count, 0);
  std::vector<void*> selves;
  selves.reserve(data.component_count);

  for (std::size_t i = 0; i < count; ++i) {
    const NodeData& node = data.nodes[i];
    // A parent must come before its children in the node list, since objects[node.parent] stays
    // null until that node's turn. The root was already made by Build.
    engine::SceneObject& object =
        i == 0 ? root : NewObject(engine, node, objects[static_cast<std::size_t>(node.parent)]);
    objects[i] = &object;
    if (!node.active) object.SetActive(false);
    // Index of the node's first component in the flat list: nodes with 2, 0 and 1 components get
    // 0, 2 and 2.
    first_component[i] = components.size();
    for (const ComponentData& c : node.components) {
      MadeComponent made = c.type->make();
      engine::Component& added = object.AddComponent(std::move(made.component));
      // The cast is unchecked, so enabled may be false only for component types derived from
      // Behaviour.
      if (!c.enabled) static_cast<engine::Behaviour&>(added).SetEnabled(false);
      components.push_back(&added);
      // The address as the registered type, which can differ from the Component pointer; the field
      // accessors cast from void* to that type.
      selves.push_back(made.self);
    }
  }

  ApplyContext context;
  context.objects = objects.data();
  context.components = components.data();
  context.first_component = first_component.data();
  std::size_t k = 0;
  for (const NodeData& node : data.nodes) {
    context.base = node.ref_base;
    // k runs through selves in the order the first pass filled it, so both passes must visit nodes
    // and components alike.
    for (const ComponentData& c : node.components) ApplyFields(c.fields, selves[k++], context);
  }
}

}  // namespace

engine::SceneObject& Build(const Template& source, engine::Engine& engine,
                           engine::SceneObject* parent, bool hold_inactive) {
  const TemplateData& data = source.Data();
  // The root holds no component yet, so creating it before suspending runs no callback; any
  // failure after this point has a root to clean up.
  engine::SceneObject& root = NewObject(engine, data.nodes.front(), parent);
  engine.SuspendActivation();
  try {
    BuildTree(data, engine, root);
    // Done before activation resumes, so the root does not become active until the caller
    // activates it.
    if (hold_inactive) root.SetActive(false);
  } catch (...) {
    // Inactive before resuming, so no callback reaches the half-built tree.
    root.SetActive(false);
    engine.ResumeActivation(root);
    engine.DestroyImmediate(root);
    throw;
  }
  engine.ResumeActivation(root);
  return root;
}

}  // namespace detail

namespace {
engine::Engine& EngineOf(engine::SceneObject* parent) {
  return parent ? parent->GetEngine() : engine::Engine::Current();
}
}  // namespace

engine::SceneObject& Instantiate(const Template& source, engine::SceneObject* parent) {
  return detail::Build(source, EngineOf(parent), parent, false);
}

engine::SceneObject& Instantiate(const Template& source, const math::Vector3& position,
                                 const math::Quaternion& rotation, engine::SceneObject* parent) {
  engine::Engine& engine = EngineOf(parent);
  // Placed while held inactive, so callbacks already see the world position.
  engine::SceneObject& root = detail::Build(source, engine, parent, true);
  root.GetTransform().SetPosition(position);
  root.GetTransform().SetRotation(rotation);
  // A root that the template marks inactive stays inactive.
  if (source.Data().nodes.front().active) root.SetActive(true);
  return root;
}

}  // namespace assets
