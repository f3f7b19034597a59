/*
 * Turns parsed JSON into checked values and into writers, small callables that later store those
 * values into live objects. ParseValue picks the conversion from a TypeDesc and calls itself for
 * list elements and, through ParseFields, for record fields. Checking happens while parsing, where
 * a failure can name the JSON pointer at fault; a writer only stores. References cannot be
 * finished at that point, so ParseReference hands a shared RefSlot to the context, and its writer
 * reads the slot when run. Asset ids go through the database, which may load further files before
 * the parse continues.
 */
#include "assets/value_parser.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "assets/database.h"
#include "assets/load_error.h"
#include "assets/registry.h"
#include "assets/template.h"
#include "engine/transform.h"
#include "math/html_color.h"

namespace assets::detail {

using nlohmann::json;

// Throws on every call. The parsers rely on this: after a failed check they go straight on to use
// the value as if the check had passed, with no return in between.
void ParseContext::Fail(const std::string& pointer, const std::string& detail) const {
  throw LoadError(file, pointer, detail);
}

// Escapes the key by the JSON Pointer rules, so that a slash inside a key is not taken for a
// separator: key "a/b~c" under "/fields" gives "/fields/a~1b~0c". Going character by character
// keeps an inserted '~' from being escaped again.
std::string PointerTo(const std::string& pointer, std::string_view key) {
  std::string out = pointer;
  out += '/';
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string PointerTo(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

// Wording for the "got ..." half of error messages. The library's three number kinds share one
// phrase, so a message about a wrong kind never depends on how a number was written.
std::string KindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    default:
      return "a binary value";
  }
}

// Opens path but reports errors under shown_as, with an empty pointer because the fault concerns
// the whole document. The text is read completely before parsing, which lets a read error be told
// apart from malformed JSON.
json ReadJsonFile(const std::string& path, const std::string& shown_as) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw LoadError(shown_as, "", std::string("cannot open the file: ") + std::strerror(errno));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw LoadError(shown_as, "", "cannot read the file");
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors, and numbers too large to hold (out_of_range), which are just as
    // malformed for us. Drop the library's "[json.exception.x.nnn] " prefix; keep the rest.
    std::string reason = e.what();
    // The erase runs up to and including the first "] ", hence end + 2. A message without the
    // prefix is left whole.
    if (auto end = reason.find("] "); reason.starts_with("[json.") && end != std::string::npos)
      reason.erase(0, end + 2);
    throw LoadError(shown_as, "", "malformed JSON: " + reason);
  }
}

// Stops at the first key that is not in the allowed list, with the pointer on that key. It says
// nothing about missing keys; callers handle those themselves, and they make sure that the value
// is an object first.
void CheckKeys(const ParseContext& context, const json& object, const std::string& pointer,
               std::initializer_list<std::string_view> allowed) {
  for (const auto& item : object.items()) {
    bool known = false;
    for (auto key : allowed) known = known || key == item.key();
    if (known) continue;
    std::string list;
    for (auto key : allowed) list += (list.empty() ? "" : ", ") + std::string(key);
    context.Fail(PointerTo(pointer, item.key()),
                 "unknown key \"" + item.key() + "\" (expected one of " + list + ")");
  }
}

// ---------------------------------------------------------------- plain values

std::string ParseString(const ParseContext& context, const json& value,
                        const std::string& pointer) {
  if (!value.is_string()) context.Fail(pointer, "expected a string, got " + KindOf(value));
  return value.get<std::string>();
}

bool ParseBool(const ParseContext& context, const json& value, const std::string& pointer) {
  if (!value.is_boolean()) context.Fail(pointer, "expected a boolean, got " + KindOf(value));
  return value.get<bool>();
}

// Accepts the three ways the library stores a number and brings them to one int64 before the
// common range check. With a range of 0..255, both 3 and 3.0 give 3, 2.5 is not an integer, and
// 300 is out of range.
std::int64_t ParseInteger(const ParseContext& context, const json& value, std::int64_t min,
                          std::int64_t max, const std::string& pointer) {
  auto out_of_range = [&](const std::string& shown) {
    context.Fail(pointer, shown + " is out of range (" + std::to_string(min) + ".." +
                              std::to_string(max) + ")");
  };
  std::int64_t v = 0;
  // This test has to come before is_number_integer, which is also true for unsigned numbers.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    // Compared while still unsigned: 18446744073709551615 would turn into -1 in the cast below and
    // could then pass the range check of a signed type.
    if (u > static_cast<std::uint64_t>(max)) out_of_range(std::to_string(u));
    v = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    v = value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    // Integral values written with a fraction part (3.0) are integers; 2^53 bounds the exact ones.
    const double d = value.get<double>();
    // Written as a negated condition so that a NaN, for which each comparison is false, would be
    // refused too. The bound also keeps the cast to int64 defined.
    if (!(std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0))
      context.Fail(pointer, "expected an integer, got " + value.dump());
    v = static_cast<std::int64_t>(d);
  } else {
    context.Fail(pointer, "expected an integer, got " + KindOf(value));
  }
  if (v < min || v > max) out_of_range(std::to_string(v));
  return v;
}

namespace {
// Does no range check. Double fields take the result as it is, while ParseFloat and ParseTangent
// each decide what to do with numbers that a float cannot hold.
double ParseNumber(const ParseContext& context, const json& value, const std::string& pointer) {
  if (!value.is_number()) context.Fail(pointer, "expected a number, got " + KindOf(value));
  return value.get<double>();
}
}  // namespace

float ParseFloat(const ParseContext& context, const json& value, const std::string& pointer) {
  const double d = ParseNumber(context, value, pointer);
  // Checked as a double, before narrowing, because converting a value outside the float range is
  // undefined. So 1e39 fails here, while a tiny value such as 1e-50 passes and becomes 0.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
    context.Fail(pointer, value.dump() + " is out of range for a float");
  return static_cast<float>(d);
}

namespace {
// The length must be exactly N. A bad element is reported at its own index, for example
// "/position/1", and a wrong length at the array itself.
template <std::size_t N>
std::array<float, N> ParseFloats(const ParseContext& context, const json& value,
                                 const std::string& pointer) {
  if (!value.is_array() || value.size() != N) {
    const std::string got =
        value.is_array() ? "an array of " + std::to_string(value.size()) : KindOf(value);
    context.Fail(pointer, "expected an array of " + std::to_string(N) + " numbers, got " + got);
  }
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = ParseFloat(context, value[i], PointerTo(pointer, i));
  return out;
}
}  // namespace

math::Vector2 ParseVector2(const ParseContext& context, const json& value,
                           const std::string& pointer) {
  auto f = ParseFloats<2>(context, value, pointer);
  return {f[0], f[1]};
}

math::Vector3 ParseVector3(const ParseContext& context, const json& value,
                           const std::string& pointer) {
  auto f = ParseFloats<3>(context, value, pointer);
  return {f[0], f[1], f[2]};
}

// The JSON holds three Euler angles, not the four quaternion components; an array of four numbers
// is refused by ParseVector3.
math::Quaternion ParseRotation(const ParseContext& context, const json& value,
                               const std::string& pointer) {
  return math::Quaternion::Euler(ParseVector3(context, value, pointer));
}

namespace {

math::Vector4 ParseVector4(const ParseContext& context, const json& value,
                           const std::string& pointer) {
  auto f = ParseFloats<4>(context, value, pointer);
  return {f[0], f[1], f[2], f[3]};
}

// The form is chosen by kind and length: a string is an HTML colour, three numbers get alpha 1,
// four carry their own alpha. Numbers in arrays are checked only against the float range, not
// limited to 0..1.
math::Color ParseColor(const ParseContext& context, const json& value, const std::string& pointer) {
  if (value.is_string()) {
    auto parsed = math::ParseHtmlColor(value.get<std::string>());
    if (!parsed)
      context.Fail(pointer,
                   "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", got " + value.dump());
    return *parsed;
  }
  if (value.is_array() && value.size() == 3) {
    auto f = ParseFloats<3>(context, value, pointer);
    return {f[0], f[1], f[2], 1.0f};
  }
  if (value.is_array() && value.size() == 4) {
    auto f = ParseFloats<4>(context, value, pointer);
    return {f[0], f[1], f[2], f[3]};
  }
  const std::string got =
      value.is_array() ? "an array of " + std::to_string(value.size()) : KindOf(value);
  context.Fail(pointer, "expected a colour as [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + got);
}

// JSON has no infinity, which makes a curve segment a step: numbers beyond the float range
// stand in for it.
float ParseTangent(const ParseContext& context, const json& value, const std::string& pointer) {
  const double d = ParseNumber(context, value, pointer);
  // The sign is kept: 1e39 becomes INFINITY and -1e39 becomes -INFINITY. This is the one place
  // where a number too large for a float is accepted instead of failing.
  if (std::fabs(d) > FLT_MAX) return d > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(d);
}

// An object without "keys" gives a default curve. A key of two numbers leaves the tangents as
// Keyframe sets them; one of four replaces both, and a length of three is refused because a single
// tangent would be ambiguous.
math::AnimationCurve ParseCurve(const ParseContext& context, const json& value,
                                const std::string& pointer) {
  if (!value.is_object()) context.Fail(pointer, "expected an object, got " + KindOf(value));
  CheckKeys(context, value, pointer, {"keys"});
  math::AnimationCurve curve;
  auto keys = value.find("keys");
  if (keys == value.end()) return curve;
  const std::string keys_pointer = PointerTo(pointer, "keys");
  if (!keys->is_array()) context.Fail(keys_pointer, "expected an array, got " + KindOf(*keys));
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    const std::string key_pointer = PointerTo(keys_pointer, i);
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
      const std::string got = k.is_array() ? "an array of " + std::to_string(k.size()) : KindOf(k);
      context.Fail(key_pointer,
                   "expected [time, value] or [time, value, inTangent, outTangent], got " + got);
    }
    math::Keyframe key;
    key.time = ParseFloat(context, k[0], PointerTo(key_pointer, 0));
    key.value = ParseFloat(context, k[1], PointerTo(key_pointer, 1));
    if (k.size() == 4) {
      key.in_tangent = ParseTangent(context, k[2], PointerTo(key_pointer, 2));
      key.out_tangent = ParseTangent(context, k[3], PointerTo(key_pointer, 3));
    }
    // AddKey reports a time that is already taken with a negative result. The pointer goes to
    // element 0 of the key, the time, since that is the number to change.
    if (curve.AddKey(key) < 0)
      context.Fail(PointerTo(key_pointer, 0),
                   "a key at time " + k[0].dump() + " is already on the curve");
  }
  return curve;
}

// Paths are "" or "." (the root) or names separated by '/'.
void CheckPath(const ParseContext& context, const std::string& path, const std::string& pointer) {
  if (path.empty() || path == ".") return;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..")
      context.Fail(pointer, "malformed path \"" + path +
                                "\": names separated by '/', or \".\" for the template's root");
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
}

// Handles both object and component references. A null needs no lookup, so its writer just clears
// the field and no slot is recorded. Otherwise the path goes into a slot, and the writer turns the
// slot's indices into a pointer for the instance being filled.
Writer ParseReference(const ParseContext& context, const json& value, const TypeDesc& type,
                      const std::string& pointer) {
  const bool component = type.kind == FieldKind::ComponentRef;
  if (value.is_null()) {
    if (component)
      return
          [set = type.set_component](void* target, const ApplyContext&) { set(target, nullptr); };
    return [](void* target, const ApplyContext&) {
      *static_cast<engine::Ref<engine::SceneObject>*>(target) = nullptr;
    };
  }
  // Shared between context.refs and the writer, so node and component_index set on the slot after
  // parsing are seen when the writer runs. The slot keeps a bare pointer to the type, which
  // therefore has to outlive it.
  auto slot = std::make_shared<RefSlot>();
  slot->pointer = pointer;
  slot->type = &type;
  if (value.is_string()) {
    slot->path = value.get<std::string>();
  } else if (component && value.is_object()) {
    CheckKeys(context, value, pointer, {"path", "component"});
    auto path = value.find("path");
    if (path == value.end()) context.Fail(pointer, "a component reference needs a \"path\"");
    slot->path = ParseString(context, *path, PointerTo(pointer, "path"));
    if (auto name = value.find("component"); name != value.end()) {
      const std::string name_pointer = PointerTo(pointer, "component");
      slot->component = ParseString(context, *name, name_pointer);
      // The two transform names are accepted without asking the registry; other names must be
      // registered component types.
      if (slot->component != "Transform" && slot->component != "RectTransform" &&
          !context.registry->FindComponent(slot->component))
        context.Fail(name_pointer, "unknown component type \"" + slot->component + "\"");
    }
  } else {
    context.Fail(pointer, std::string(component ? "expected a path, {\"path\", \"component\"} "
                                                : "expected a path ") +
                              "or null, got " + KindOf(value));
  }
  // The path sits at a different place in the two accepted forms, so the error pointer has to
  // follow: the value itself for a string, its "path" member for an object.
  CheckPath(context, slot->path, value.is_object() ? PointerTo(pointer, "path") : pointer);
  // A context without a refs list has nowhere to record the slot, so a reference that is not null
  // is refused here.
  if (!context.refs)
    context.Fail(pointer, "references to scene objects and components belong in templates");
  context.refs->push_back(slot);

  // slot->node counts from the start of the slot's own tree, and base shifts it to where that tree
  // begins in c.objects: with base 10 and node 2 the target is objects[12]. The objects must
  // already exist when the writer runs.
  if (!component)
    return [slot](void* target, const ApplyContext& c) {
      *static_cast<engine::Ref<engine::SceneObject>*>(target) = c.objects[c.base + slot->node];
    };
  return [slot, set = type.set_component](void* target, const ApplyContext& c) {
    const auto node = static_cast<std::size_t>(c.base + slot->node);
    engine::SceneObject* object = c.objects[node];
    // A negative component_index stands for the object's transform, which is fetched from the
    // object and not from c.components. Otherwise the index counts from the node's first
    // component: with first_component[node] at 30 and index 1, the result is components[31].
    engine::Component* found = slot->component_index < 0
                                   ? static_cast<engine::Component*>(&object->GetTransform())
                                   : c.components[c.first_component[node] +
                                                  static_cast<std::size_t>(slot->component_index)];
    set(target, found);
  };
}

// T has to be the exact type of the field, because the void pointer is cast back without a check.
// The writer copies its value instead of moving it, so it can run for many targets.
template <class T>
Writer Assign(T value) {
  return [value = std::move(value)](void* target, const ApplyContext&) {
    *static_cast<T*>(target) = value;
  };
}

}  // namespace

// The checks run in order: the form of the id, then whether it is already being loaded, then
// whether the file exists. The middle one ends cycles before the caller starts another load; if
// the chain holds a.json and b.json, naming a.json again reports "a.json -> b.json -> a.json".
std::string ParseAssetId(const ParseContext& context, const json& value,
                         const std::string& pointer) {
  if (!value.is_string()) context.Fail(pointer, "expected an asset id, got " + KindOf(value));
  const std::string id = value.get<std::string>();
  if (auto problem = Database::IdProblem(id)) context.Fail(pointer, *problem);
  if (context.database->IsLoading(id)) {
    std::string chain;
    for (const auto& loading : context.database->LoadingChain()) chain += loading + " -> ";
    context.Fail(pointer, "\"" + id + "\" contains itself (" + chain + id + ")");
  }
  if (!context.database->Exists(id))
    context.Fail(pointer, "no asset \"" + id + "\" (" + context.database->PathOf(id) + ")");
  return id;
}

// Returns a writer whose target must point at a field of exactly the described type. The setters
// are copied from the type into the writers, so simple values need neither the JSON nor the
// TypeDesc afterwards.
Writer ParseValue(const ParseContext& context, const json& value, const TypeDesc& type,
                  const std::string& pointer) {
  switch (type.kind) {
    case FieldKind::Integer: {
      const std::int64_t v = ParseInteger(context, value, type.min, type.max, pointer);
      return [v, set = type.set_integer](void* target, const ApplyContext&) { set(target, v); };
    }
    case FieldKind::Float:
      return Assign(ParseFloat(context, value, pointer));
    case FieldKind::Double: {
      const double d = ParseNumber(context, value, pointer);
      return Assign(d);
    }
    case FieldKind::Bool:
      return Assign(ParseBool(context, value, pointer));
    case FieldKind::String:
      return Assign(ParseString(context, value, pointer));
    case FieldKind::Enum: {
      auto names = context.registry->FindEnum(type.type);
      if (!names)
        context.Fail(pointer, "the enum type " + Registry::CppName(type.type) +
                                  " is not registered (Registry::RegisterEnum)");
      // Built before the kind check because both error messages below list the accepted names.
      std::string list;
      for (const auto& [name, v] : names->values) list += (list.empty() ? "" : ", ") + name;
      if (!value.is_string())
        context.Fail(pointer, "expected one of " + list + ", got " + KindOf(value));
      const std::string given = value.get<std::string>();
      for (const auto& [name, v] : names->values) {
        if (name != given) continue;
        // The number is copied into the writer, so running it does not touch the registered names
        // again. Names must match exactly, including case.
        return [v = v, set = type.set_enum](void* target, const ApplyContext&) { set(target, v); };
      }
      context.Fail(pointer, "expected one of " + list + ", got \"" + given + "\"");
    }
    case FieldKind::Vector2:
      return Assign(ParseVector2(context, value, pointer));
    case FieldKind::Vector3:
      return Assign(ParseVector3(context, value, pointer));
    case FieldKind::Vector4:
      return Assign(ParseVector4(context, value, pointer));
    case FieldKind::Color:
      return Assign(ParseColor(context, value, pointer));
    case FieldKind::Quaternion:
      return Assign(ParseRotation(context, value, pointer));
    case FieldKind::Curve:
      return Assign(ParseCurve(context, value, pointer));
    case FieldKind::List:
    case FieldKind::Array: {
      // Lists and fixed arrays share this code; only the fixed kind has a length to match. Each
      // element gets its own writer, with its index in the pointer.
      const bool fixed = type.kind == FieldKind::Array;
      if (!value.is_array() || (fixed && value.size() != type.size)) {
        const std::string wanted =
            fixed ? "an array of " + std::to_string(type.size) + " elements" : "an array";
        const std::string got =
            value.is_array() ? "an array of " + std::to_string(value.size()) : KindOf(value);
        context.Fail(pointer, "expected " + wanted + ", got " + got);
      }
      std::vector<Writer> elements;
      elements.reserve(value.size());
      for (std::size_t i = 0; i < value.size(); ++i)
        elements.push_back(ParseValue(context, value[i], *type.element, PointerTo(pointer, i)));
      return [elements = std::move(elements), resize = type.resize, at = type.at](
                 void* target, const ApplyContext& c) {
        // Resizing comes first so that at(target, i) finds a slot for each writer: three JSON
        // elements leave a list of three, whatever it held before. Addresses are fetched on each
        // run since they belong to that target.
        if (resize) resize(target, elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) elements[i](at(target, i), c);
      };
    }
    case FieldKind::Record: {
      auto record = context.registry->FindRecord(type.target);
      if (!record)
        context.Fail(pointer, "the record type " + Registry::CppName(type.target) +
                                  " is not registered (Registry::RegisterRecord)");
      // Only the keys present in the JSON produce writes, so a record's other fields keep what the
      // target already holds.
      auto writes = ParseFields(context, value, record->fields, record->name, pointer);
      // The writes point at the record type's fields: keep it alive with them.
      return [record, writes = std::move(writes)](void* target, const ApplyContext& c) {
        ApplyFields(writes, target, c);
      };
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      return ParseReference(context, value, type, pointer);
    case FieldKind::TemplateRef: {
      std::shared_ptr<const Template> loaded;
      // A null leaves the pointer empty, and the writer then clears the field. Otherwise the
      // nested template is loaded completely before this call returns.
      if (!value.is_null())
        loaded = context.database->LoadTemplate(ParseAssetId(context, value, pointer));
      return Assign(std::move(loaded));
    }
    case FieldKind::ConfigRef: {
      std::shared_ptr<const void> converted;
      if (!value.is_null()) {
        const std::string id = ParseAssetId(context, value, pointer);
        LoadedConfig config = context.database->LoadConfig(id);
        // Asks whether the loaded record can be viewed as the field's target type. A null answer
        // means it is of another type, and the message names both.
        const void* as_target = type.convert(config.type->probe, config.object.get());
        if (!as_target)
          context.Fail(pointer, "\"" + id + "\" is a " + config.type->name + ", not a " +
                                    context.registry->NameOf(type.target));
        // Shares ownership with config.object but points at the converted address, which can
        // differ from the start of the object. The whole record thus stays alive for as long as
        // the field refers to it.
        converted = std::shared_ptr<const void>(config.object, as_target);
      }
      return [converted, set = type.set_config](void* target, const ApplyContext&) {
        set(target, converted);
      };
    }
    case FieldKind::FileRef: {
      std::string id;
      if (!value.is_null()) {
        id = ParseAssetId(context, value, pointer);
        // Only the extension of the id is compared with the file type; the contents are not opened
        // here. That the file exists was already settled by ParseAssetId.
        if (!HasFileExtension(type.file_type, id))
          context.Fail(pointer, "\"" + id + "\" is not " +
                                    std::string(FileTypeName(type.file_type)) + " (" +
                                    std::string(FileExtensionList(type.file_type)) + ")");
      }
      return [id, set = type.set_file](void* target, const ApplyContext&) { set(target, id); };
    }
  }
  // Reached only by a kind without a case above. No return value is needed because Fail throws.
  context.Fail(pointer, "unsupported field type");
}

// Each key must name one of infos, while fields absent from the JSON are simply left out of the
// result. The returned writes hold pointers into infos, so the caller has to keep that vector
// alive and unchanged while they are in use.
std::vector<FieldWrite> ParseFields(const ParseContext& context, const json& fields,
                                    const std::vector<FieldInfo>& infos,
                                    const std::string& type_name, const std::string& pointer) {
  if (!fields.is_object()) context.Fail(pointer, "expected an object, got " + KindOf(fields));
  std::vector<FieldWrite> writes;
  writes.reserve(fields.size());
  for (const auto& item : fields.items()) {
    const std::string field_pointer = PointerTo(pointer, item.key());
    const FieldInfo* info = nullptr;
    for (const auto& f : infos)
      if (f.name == item.key()) info = &f;
    if (!info) {
      std::string list;
      for (const auto& f : infos) list += (list.empty() ? "" : ", ") + f.name;
      // The message lists the names that would have been accepted, with separate wording for a
      // type that has no fields at all.
      context.Fail(field_pointer, "unknown field \"" + item.key() + "\" of " + type_name +
                                      (list.empty() ? " (it has none)" : " (it has " + list + ")"));
    }
    writes.push_back({info, ParseValue(context, item.value(), *info->type, field_pointer)});
  }
  return writes;
}

}  // namespace assets::detail
