/*
 * Turns JSON files into templates, scenes and configuration objects. ParseTree does the work for
 * the first two: ParseNode and ParseNested append a tree's objects to one flat list, references
 * met on the way are collected through the context, and RefResolver then turns their paths into
 * indices into that list. A scene runs ParseTree once per root. A configuration file has no tree,
 * so its fields are written straight into a new record. Input errors go through
 * ParseContext::Fail, which must not return, since the code after it goes on as if the check had
 * held.
 */
#include "assets/template_loader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <utility>
#include <vector>

#include "assets/load_error.h"
#include "assets/template_data.h"
#include "assets/value_parser.h"
#include "engine/transform.h"

namespace assets::detail {

using nlohmann::json;

namespace {

ParseContext ContextFor(Database& database, const std::string& id) {
  ParseContext context;
  context.database = &database;
  context.registry = &database.GetRegistry();
  context.file = database.PathOf(id);
  return context;
}

json ReadFile(Database& database, const std::string& id) {
  return ReadJsonFile((database.Root() / id).string(), database.PathOf(id));
}

void ParseTransform(const ParseContext& context, const json& value, const std::string& pointer,
                    bool rect, NodeData& node) {
  if (!value.is_object()) context.Fail(pointer, "expected an object, got " + KindOf(value));
  if (rect) {
    CheckKeys(context, value, pointer,
              {"position", "rotation", "scale", "anchorMin", "anchorMax", "pivot",
               "anchoredPosition", "sizeDelta"});
  } else {
    CheckKeys(context, value, pointer, {"position", "rotation", "scale"});
  }
  // Keys that are not given leave the node's value alone. That is the default for a plain object
  // and the nested template's own value for an override: with just "position" given, a nested root
  // scaled to 2 stays at 2.
  for (const auto& item : value.items()) {
    const std::string& key = item.key();
    const std::string at = PointerTo(pointer, key);
    if (key == "position") {
      node.position = ParseVector3(context, item.value(), at);
    } else if (key == "rotation") {
      node.rotation = ParseRotation(context, item.value(), at);
    } else if (key == "scale") {
      node.scale = ParseVector3(context, item.value(), at);
    } else if (key == "anchorMin") {
      node.anchor_min = ParseVector2(context, item.value(), at);
    } else if (key == "anchorMax") {
      node.anchor_max = ParseVector2(context, item.value(), at);
    } else if (key == "pivot") {
      node.pivot = ParseVector2(context, item.value(), at);
    } else if (key == "anchoredPosition") {
      node.anchored_position = ParseVector2(context, item.value(), at);
    } else if (key == "sizeDelta") {
      node.size_delta = ParseVector2(context, item.value(), at);
    }
  }
}

// "transform" or "rect" of an object or of a nested template's root.
void ParsePlacement(const ParseContext& context, const json& object, const std::string& pointer,
                    bool nested, NodeData& node) {
  auto transform = object.find("transform");
  auto rect = object.find("rect");
  if (transform != object.end() && rect != object.end())
    context.Fail(PointerTo(pointer, "rect"), "an object has either \"transform\" or \"rect\"");
  if (transform != object.end())
    ParseTransform(context, *transform, PointerTo(pointer, "transform"), false, node);
  if (rect != object.end()) {
    // A nested root keeps the kind of transform its template gave it. "rect" is refused on a plain
    // one, while "transform" on a rect root can change position, rotation and scale and leaves
    // node.rect set.
    if (nested && !node.rect)
      context.Fail(PointerTo(pointer, "rect"), "the nested template's root has no rect transform");
    node.rect = true;
    ParseTransform(context, *rect, PointerTo(pointer, "rect"), true, node);
  }
}

ComponentData ParseComponent(const ParseContext& context, const json& value,
                             const std::string& pointer) {
  if (!value.is_object()) context.Fail(pointer, "expected an object, got " + KindOf(value));
  CheckKeys(context, value, pointer, {"type", "enabled", "fields"});
  auto type_it = value.find("type");
  if (type_it == value.end()) context.Fail(pointer, "a component needs a \"type\"");
  const std::string type_pointer = PointerTo(pointer, "type");
  const std::string name = ParseString(context, *type_it, type_pointer);
  if (name == "Transform" || name == "RectTransform")
    context.Fail(type_pointer,
                 "the transform is set by the object's \"transform\" or \"rect\" key");
  ComponentData out;
  // The type has to be known before the other keys are read: it says whether "enabled": false is
  // allowed and which fields exist.
  out.type = context.registry->FindComponent(name);
  if (!out.type) context.Fail(type_pointer, "unknown component type \"" + name + "\"");
  if (auto enabled = value.find("enabled"); enabled != value.end()) {
    const std::string enabled_pointer = PointerTo(pointer, "enabled");
    out.enabled = ParseBool(context, *enabled, enabled_pointer);
    if (!out.enabled && !out.type->is_behaviour)
      context.Fail(enabled_pointer, name + " is not a behaviour and cannot be disabled");
  }
  if (auto fields = value.find("fields"); fields != value.end())
    out.fields = ParseFields(context, *fields, out.type->fields, out.type->name,
                             PointerTo(pointer, "fields"));
  return out;
}

void ParseNode(const ParseContext& context, const json& value, const std::string& pointer,
               int parent, TemplateData& data);

// Copies the nested template's flat list to the end of this one and shifts its indices by `base`.
// With 4 nodes already present and parent 3, nested parents -1, 0, 1 become 3, 4, 5. The overrides
// touch the copies only, since the loaded template is immutable.
void ParseNested(const ParseContext& context, const json& value, const std::string& pointer,
                 int parent, TemplateData& data) {
  CheckKeys(context, value, pointer, {"template", "name", "transform", "rect", "active"});
  const std::string id = ParseAssetId(context, value["template"], PointerTo(pointer, "template"));
  auto nested = context.database->LoadTemplate(id);
  const int base = static_cast<int>(data.nodes.size());
  for (const NodeData& node : nested->Data().nodes) {
    NodeData copy = node;
    copy.parent = node.parent < 0 ? parent : node.parent + base;
    // References inside the nested template were resolved relative to its own root, so each node
    // has to remember where that root now lies. A node with ref_base 2, from a template nested one
    // level deeper, gets 6 when base is 4.
    copy.ref_base = node.ref_base + base;
    data.nodes.push_back(std::move(copy));
  }
  // Taken after the loop, because push_back may move the nodes. The override keys can change only
  // this root, not the objects below it.
  NodeData& root = data.nodes[static_cast<std::size_t>(base)];
  if (auto name = value.find("name"); name != value.end())
    root.name = ParseString(context, *name, PointerTo(pointer, "name"));
  if (auto active = value.find("active"); active != value.end())
    root.active = ParseBool(context, *active, PointerTo(pointer, "active"));
  ParsePlacement(context, value, pointer, true, root);
}

// Adds one object and then its children, depth first. A root with children A and B, where A has a
// child C, gives the order root, A, C, B with parents -1, 0, 1, 0.
void ParseNode(const ParseContext& context, const json& value, const std::string& pointer,
               int parent, TemplateData& data) {
  if (!value.is_object()) context.Fail(pointer, "expected an object, got " + KindOf(value));
  if (value.contains("template")) {
    ParseNested(context, value, pointer, parent, data);
    return;
  }
  CheckKeys(context, value, pointer,
            {"name", "active", "layer", "tag", "transform", "rect", "components", "children"});
  const int index = static_cast<int>(data.nodes.size());
  NodeData node;
  node.parent = parent;
  if (auto it = value.find("name"); it != value.end())
    node.name = ParseString(context, *it, PointerTo(pointer, "name"));
  if (auto it = value.find("active"); it != value.end())
    node.active = ParseBool(context, *it, PointerTo(pointer, "active"));
  if (auto it = value.find("layer"); it != value.end())
    node.layer = static_cast<int>(ParseInteger(context, *it, 0, 31, PointerTo(pointer, "layer")));
  if (auto it = value.find("tag"); it != value.end())
    node.tag = ParseString(context, *it, PointerTo(pointer, "tag"));
  ParsePlacement(context, value, pointer, false, node);
  if (auto it = value.find("components"); it != value.end()) {
    const std::string at = PointerTo(pointer, "components");
    if (!it->is_array()) context.Fail(at, "expected an array, got " + KindOf(*it));
    for (std::size_t i = 0; i < it->size(); ++i)
      node.components.push_back(ParseComponent(context, (*it)[i], PointerTo(at, i)));
  }
  // The node goes in before its children, so that it lands at the position saved in `index` and
  // parents precede children. The children refer to it by index, because the list may be
  // reallocated as they are added.
  data.nodes.push_back(std::move(node));
  if (auto it = value.find("children"); it != value.end()) {
    const std::string at = PointerTo(pointer, "children");
    if (!it->is_array()) context.Fail(at, "expected an array, got " + KindOf(*it));
    for (std::size_t i = 0; i < it->size(); ++i)
      ParseNode(context, (*it)[i], PointerTo(at, i), index, data);
  }
}

// ---------------------------------------------------------------- references

class RefResolver {
 public:
  // The loop starts at 1 because the root's parent is -1 and cannot be used as an index. Children
  // are kept in file order, which decides FindNode's choice among equal names. The resolver stores
  // references, so context and data must outlive it.
  RefResolver(const ParseContext& context, const TemplateData& data)
      : context_(context), data_(data), children_(data.nodes.size()) {
    for (std::size_t i = 1; i < data.nodes.size(); ++i)
      children_[static_cast<std::size_t>(data.nodes[i].parent)].push_back(static_cast<int>(i));
  }

  void Resolve(RefSlot& slot) const {
    slot.node = FindNode(slot.path);
    if (slot.node < 0)
      context_.Fail(slot.pointer, "no object at path \"" + slot.path + "\" below the root \"" +
                                      data_.nodes.front().name + "\"");
    if (slot.type->kind == FieldKind::ComponentRef) ResolveComponent(slot);
  }

 private:
  int FindNode(const std::string& path) const {
    if (path.empty() || path == ".") return 0;
    int current = 0;
    std::size_t start = 0;
    // For "Body/Gun" the first pass takes [0, 4), the second starts at 5, finds no slash and takes
    // [5, 8), and start 9 ends the loop. Because of the <=, a trailing slash causes one more pass
    // with an empty name, so "Body/" finds nothing unless a child's name is empty.
    while (start <= path.size()) {
      const std::size_t slash = path.find('/', start);
      const std::size_t end = slash == std::string::npos ? path.size() : slash;
      const std::string_view name(path.data() + start, end - start);
      int next = -1;
      // The first child of that name wins and there is no way back: if two siblings are called
      // "Body", the second one's children cannot be reached by path.
      for (int child : children_[static_cast<std::size_t>(current)]) {
        if (data_.nodes[static_cast<std::size_t>(child)].name == name) {
          next = child;
          break;
        }
      }
      if (next < 0) return -1;
      current = next;
      start = end + 1;
    }
    return current;
  }

  void ResolveComponent(RefSlot& slot) const {
    const NodeData& node = data_.nodes[static_cast<std::size_t>(slot.node)];
    // The transform is not in node.components, so it needs a probe of its own, of the kind the
    // node really has.
    const Probe transform_probe =
        node.rect ? &ProbeAs<engine::RectTransform> : &ProbeAs<engine::Transform>;
    const std::string wanted = context_.registry->NameOf(slot.type->target);
    const std::string where = "\"" + (slot.path.empty() ? std::string(".") : slot.path) + "\"";
    // Without a component name the transform is tried before the listed components, so a reference
    // type that accepts both is bound to the transform.
    if (slot.component.empty()) {
      if (slot.type->accepts(transform_probe)) {
        slot.component_index = -1;
        return;
      }
      for (std::size_t k = 0; k < node.components.size(); ++k) {
        if (slot.type->accepts(node.components[k].type->probe)) {
          slot.component_index = static_cast<int>(k);
          return;
        }
      }
      context_.Fail(slot.pointer, where + " has no component that is a " + wanted);
    }
    if (slot.component == "Transform" || slot.component == "RectTransform") {
      if (slot.component == "RectTransform" && !node.rect)
        context_.Fail(slot.pointer, where + " has no RectTransform");
      if (!slot.type->accepts(transform_probe))
        context_.Fail(slot.pointer, slot.component + " is not a " + wanted);
      slot.component_index = -1;
      return;
    }
    // The first component of that name decides: if its type does not fit, the search stops with an
    // error, and a second component of the same name cannot be reached.
    for (std::size_t k = 0; k < node.components.size(); ++k) {
      const ComponentType& type = *node.components[k].type;
      if (type.name != slot.component) continue;
      if (!slot.type->accepts(type.probe))
        context_.Fail(slot.pointer, slot.component + " is not a " + wanted);
      slot.component_index = static_cast<int>(k);
      return;
    }
    context_.Fail(slot.pointer, where + " has no component " + slot.component);
  }

  const ParseContext& context_;
  const TemplateData& data_;
  std::vector<std::vector<int>> children_;
};

// One template tree: the objects, then its references once every object is known.
std::unique_ptr<TemplateData> ParseTree(const ParseContext& file_context, const json& root,
                                        const std::string& pointer) {
  // Each call collects into a list of its own, so that the references of one scene root are looked
  // up in that root's nodes only. Nested templates add none, as theirs were resolved when they
  // were loaded.
  std::vector<std::shared_ptr<RefSlot>> refs;
  ParseContext context = file_context;
  context.refs = &refs;
  auto data = std::make_unique<TemplateData>();
  ParseNode(context, root, pointer, -1, *data);
  RefResolver resolver(context, *data);
  for (auto& slot : refs) resolver.Resolve(*slot);
  for (const auto& node : data->nodes) data->component_count += node.components.size();
  return data;
}

}  // namespace

std::shared_ptr<const Template> LoadTemplateFile(Database& database, const std::string& id) {
  const json document = ReadFile(database, id);
  const ParseContext context = ContextFor(database, id);
  return std::make_shared<const Template>(id, ParseTree(context, document, ""));
}

std::shared_ptr<const SceneFile> LoadSceneFile(Database& database, const std::string& id) {
  const json document = ReadFile(database, id);
  const ParseContext context = ContextFor(database, id);
  if (!document.is_object()) context.Fail("", "expected an object, got " + KindOf(document));
  CheckKeys(context, document, "", {"name", "roots"});
  auto scene = std::make_shared<SceneFile>();
  scene->id = id;
  // Without a "name" key, "scenes/loading.json" is called "loading".
  scene->name = std::filesystem::path(id).stem().string();
  if (auto name = document.find("name"); name != document.end())
    scene->name = ParseString(context, *name, "/name");
  if (auto roots = document.find("roots"); roots != document.end()) {
    if (!roots->is_array()) context.Fail("/roots", "expected an array, got " + KindOf(*roots));
    for (std::size_t i = 0; i < roots->size(); ++i)
      scene->roots.push_back(std::make_shared<const Template>(
          id, ParseTree(context, (*roots)[i], PointerTo("/roots", i))));
  }
  return scene;
}

LoadedConfig LoadConfigFile(Database& database, const std::string& id) {
  const json document = ReadFile(database, id);
  const ParseContext context = ContextFor(database, id);
  if (!document.is_object()) context.Fail("", "expected an object, got " + KindOf(document));
  CheckKeys(context, document, "", {"type", "fields"});
  auto type_it = document.find("type");
  if (type_it == document.end()) context.Fail("", "a configuration asset needs a \"type\"");
  const std::string name = ParseString(context, *type_it, "/type");
  LoadedConfig out;
  out.type = context.registry->FindRecord(name);
  if (!out.type) context.Fail("/type", "unknown configuration type \"" + name + "\"");
  // All fields are parsed before the object is made, so a value that fails to parse never leaves a
  // half-written record.
  std::vector<FieldWrite> writes;
  if (auto fields = document.find("fields"); fields != document.end())
    writes = ParseFields(context, *fields, out.type->fields, out.type->name, "/fields");
  std::shared_ptr<void> object = out.type->make();
  // There are no scene objects here, so the writers get an empty context with null tables and can
  // work on the target only.
  ApplyFields(writes, object.get(), ApplyContext{});
  // The check, where the type has one, runs after the last write so that it can compare fields
  // with each other.
  if (out.type->check) out.type->check(object.get(), RecordCheck(context.file, "/fields"));
  out.object = std::move(object);
  return out;
}

}  // namespace assets::detail
