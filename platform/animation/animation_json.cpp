/*
 * Turns JSON text into clips and controllers, refusing input that does not fit the expected shape.
 * The text is parsed into one document, which is then walked from the root down. Small readers
 * check a value's type and hand back the C++ value, while an At carries the path walked so far so
 * that a failure can name the exact spot. The controller parser goes through clips, states,
 * default, triggers and transitions in that order, because later sections name things that earlier
 * ones added. Results are built in local objects and returned once complete, so an exception
 * leaves no partial result.
 */
#include "animation/animation_json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "assets/load_error.h"

namespace animation {

namespace {

using nlohmann::json;

// Where a value sits, for error messages.
struct At {
  // Held by reference and shared by the At values derived with operator/, so the caller's string
  // must outlive them.
  const std::string& file;
  // Starts empty at the root and gains one step per level: the third key of the first curve sits
  // at /curves/0/keys/2.
  std::string pointer;

  At operator/(std::string_view key) const { return {file, pointer + "/" + std::string(key)}; }
  At operator/(std::size_t index) const { return {file, pointer + "/" + std::to_string(index)}; }
  [[noreturn]] void Fail(const std::string& detail) const {
    throw assets::LoadError(file, pointer, detail);
  }
};

std::string KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::discarded:
      return "nothing";
    // nlohmann keeps signed, unsigned and floating-point numbers as separate types; they all end
    // up here.
    default:
      return "a number";
  }
}

// Refuses a field outside `fields` and points the error at that field. Presence is not checked
// here; Required does that.
void ExpectObject(const json& v, const At& at, std::initializer_list<std::string_view> fields) {
  if (!v.is_object()) at.Fail("expected an object, got " + KindOf(v));
  for (const auto& [key, value] : v.items()) {
    if (std::find(fields.begin(), fields.end(), key) == fields.end())
      (at / key).Fail("unknown field '" + key + "'");
  }
}

const json& ExpectArray(const json& v, const At& at) {
  if (!v.is_array()) at.Fail("expected an array, got " + KindOf(v));
  return v;
}

std::string String(const json& v, const At& at) {
  if (!v.is_string()) at.Fail("expected a string, got " + KindOf(v));
  return v.get<std::string>();
}

std::string NonEmptyString(const json& v, const At& at) {
  std::string s = String(v, at);
  if (s.empty()) at.Fail("must not be empty");
  return s;
}

float Number(const json& v, const At& at) {
  if (!v.is_number()) at.Fail("expected a number, got " + KindOf(v));
  // Checked as a double before narrowing. The bound lies just below the largest float (about
  // 3.4e38), so the cast cannot overflow: 1e39 is a valid double but is refused.
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::abs(d) > 3.0e38) at.Fail("number out of range");
  return static_cast<float>(d);
}

bool Bool(const json& v, const At& at) {
  if (!v.is_boolean()) at.Fail("expected a boolean, got " + KindOf(v));
  return v.get<bool>();
}

// Points into `object`, so the result lives no longer than the document. A field written as null
// gives a non-null pointer and then fails the caller's type check; it does not count as absent.
const json* Field(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const json& Required(const json& object, std::string_view key, const At& at) {
  const json* v = Field(object, key);
  if (!v) at.Fail("missing field '" + std::string(key) + "'");
  return *v;
}

// Rethrows parser exceptions as LoadError so that callers handle one error type. The pointer is
// empty because there is no document to point into yet.
json ParseText(std::string_view text, const std::string& file) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {  // syntax errors and numbers too large to hold
    throw assets::LoadError(file, "", std::string("not valid JSON: ") + e.what());
  }
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw assets::LoadError(file.string(), "", "cannot be read");
  std::ostringstream text;
  // An empty file gets through as an empty string, since only bad() is tested afterwards;
  // ParseText then refuses it.
  text << in.rdbuf();
  if (in.bad()) throw assets::LoadError(file.string(), "", "cannot be read");
  return text.str();
}

// A key plus whether its tangents were written in the file. The flags let Curve tell an explicit
// tangent of 0, which it must keep, from a missing one it may fill in.
struct ReadKey {
  math::Keyframe key;
  bool has_in = false;
  bool has_out = false;
};

ReadKey Key(const json& v, const At& at) {
  ReadKey k;
  // The short form carries no tangents, so both flags stay false: [0.5, 1.0] gives time 0.5 and
  // value 1.
  if (v.is_array()) {
    if (v.size() != 2) at.Fail("expected [time, value]");
    k.key.time = Number(v[0], at / std::size_t{0});
    k.key.value = Number(v[1], at / std::size_t{1});
    return k;
  }
  ExpectObject(v, at, {"time", "value", "in", "out"});
  k.key.time = Number(Required(v, "time", at), at / "time");
  k.key.value = Number(Required(v, "value", at), at / "value");
  if (const json* in = Field(v, "in")) {
    k.key.in_tangent = Number(*in, at / "in");
    k.has_in = true;
  }
  if (const json* out = Field(v, "out")) {
    k.key.out_tangent = Number(*out, at / "out");
    k.has_out = true;
  }
  return k;
}

math::AnimationCurve Curve(const json& keys_json, bool linear, const At& at) {
  const json& keys = ExpectArray(keys_json, at);
  if (keys.empty()) at.Fail("a curve needs at least one key");
  std::vector<ReadKey> read;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ReadKey k = Key(keys[i], at / i);
    // Times are compared after narrowing to float, so two that differ only beyond float precision
    // count as equal. Equal times would make the slope below divide by zero. This runs before the
    // sort, while `i` is still the key's place in the file.
    for (const auto& earlier : read)
      if (earlier.key.time == k.key.time)
        (at / i / "time").Fail("two keys at time " + std::to_string(k.key.time));
    read.push_back(k);
  }
  std::sort(read.begin(), read.end(),
            [](const ReadKey& a, const ReadKey& b) { return a.key.time < b.key.time; });
  if (linear) {
    // Value change per second between two neighbouring keys. From (0, 0.3) to (0.5, 1.0) it is 0.7
    // / 0.5 = 1.4, which becomes the first key's out tangent and the second key's in tangent.
    auto slope = [&](std::size_t a, std::size_t b) {
      return (read[b].key.value - read[a].key.value) / (read[b].key.time - read[a].key.time);
    };
    for (std::size_t i = 0; i < read.size(); ++i) {
      // The first key has no segment before it and the last none after it, so those outer tangents
      // keep what they had. A lone key is left untouched.
      if (!read[i].has_in && i > 0) read[i].key.in_tangent = slope(i - 1, i);
      if (!read[i].has_out && i + 1 < read.size()) read[i].key.out_tangent = slope(i, i + 1);
    }
  }
  math::AnimationCurve curve;
  for (const auto& k : read) curve.AddKey(k.key);
  return curve;
}

std::shared_ptr<AnimationClip> ClipFrom(const json& v, const At& at) {
  ExpectObject(v, at, {"name", "length", "loop", "curves", "events"});
  const std::string name = NonEmptyString(Required(v, "name", at), at / "name");
  // The Field test has to come first: operator[] on a const json must not be called with a missing
  // key.
  const bool loop = Field(v, "loop") ? Bool(v["loop"], at / "loop") : false;

  struct ReadCurve {
    std::string path, property;
    math::AnimationCurve curve;
  };
  // Curves are held back here because the clip takes its length on construction, and that length
  // may depend on the last key of them all.
  std::vector<ReadCurve> curves;
  // Starting at 0 keeps the default length from going negative when all keys lie before 0. Curves
  // ending at 0.5 and 0.8 leave 0.8 here.
  float last_key = 0.0f;
  if (const json* list = Field(v, "curves")) {
    const At list_at = at / "curves";
    ExpectArray(*list, list_at);
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& c = (*list)[i];
      const At c_at = list_at / i;
      ExpectObject(c, c_at, {"path", "property", "linear", "keys"});
      ReadCurve rc;
      if (const json* path = Field(c, "path")) rc.path = String(*path, c_at / "path");
      rc.property = NonEmptyString(Required(c, "property", c_at), c_at / "property");
      const bool linear = Field(c, "linear") ? Bool(c["linear"], c_at / "linear") : false;
      rc.curve = Curve(Required(c, "keys", c_at), linear, c_at / "keys");
      // Curve refuses an empty list, so there is a last key to read, and it adds keys in ascending
      // time.
      last_key = std::max(last_key, rc.curve.Keys().back().time);
      curves.push_back(std::move(rc));
    }
  }

  // A written length wins over the last key, even when it is shorter.
  float length = last_key;
  if (const json* l = Field(v, "length")) {
    length = Number(*l, at / "length");
    if (length < 0.0f) (at / "length").Fail("must be >= 0");
  }
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  for (auto& c : curves) clip->AddCurve(std::move(c.path), std::move(c.property), c.curve);

  if (const json* list = Field(v, "events")) {
    const At list_at = at / "events";
    ExpectArray(*list, list_at);
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& e = (*list)[i];
      const At e_at = list_at / i;
      ExpectObject(e, e_at, {"time", "name"});
      const float time = Number(Required(e, "time", e_at), e_at / "time");
      // Both ends are allowed: with a length of 0.5, an event at 0.5 passes and one at 0.6 fails.
      // The check needs the final length, so events are read last.
      if (time < 0.0f || time > length)
        (e_at / "time").Fail("must lie within the clip (0 to " + std::to_string(length) + ")");
      clip->AddEvent(time, NonEmptyString(Required(e, "name", e_at), e_at / "name"));
    }
  }
  return clip;
}

}  // namespace

std::shared_ptr<const AnimationClip> ParseClip(std::string_view text, const std::string& file) {
  const json root = ParseText(text, file);
  return ClipFrom(root, At{file, ""});
}

std::shared_ptr<const AnimationClip> LoadClip(const std::filesystem::path& file) {
  return ParseClip(ReadFile(file), file.string());
}

// Looks names up before handing them to the controller, so that an unknown or repeated one is
// reported with its place in the JSON and not as the controller's std::invalid_argument.
std::shared_ptr<const AnimatorController> ParseController(
    std::string_view text, const std::string& file, const std::filesystem::path& clip_folder) {
  const json root = ParseText(text, file);
  const At at{file, ""};
  ExpectObject(root, at, {"name", "clips", "states", "default", "triggers", "transitions"});
  std::string name;
  if (const json* n = Field(root, "name")) name = String(*n, at / "name");
  auto controller = std::make_shared<AnimatorController>(name);

  const At clips_at = at / "clips";
  const json& clips = ExpectArray(Required(root, "clips", at), clips_at);
  std::set<std::string> clip_names;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const At c_at = clips_at / i;
    std::shared_ptr<const AnimationClip> clip;
    if (clips[i].is_string()) {
      const std::string relative = NonEmptyString(clips[i], c_at);
      // An error inside the clip file names that file. It is wrapped again so that the message
      // also shows which entry of this controller asked for it, such as /clips/1.
      try {
        clip = LoadClip(clip_folder / relative);
      } catch (const assets::LoadError& e) {
        c_at.Fail("clip file: " + std::string(e.what()));
      }
    } else {
      clip = ClipFrom(clips[i], c_at);
    }
    // AddClip would quietly replace a clip of the same name, so repeats have to be caught before
    // the call. Inline clips and clip files share this one set of names.
    if (!clip_names.insert(clip->Name()).second)
      c_at.Fail("a second clip named '" + clip->Name() + "'");
    controller->AddClip(std::move(clip));
  }

  const At states_at = at / "states";
  const json& states = ExpectArray(Required(root, "states", at), states_at);
  if (states.empty()) states_at.Fail("a controller needs at least one state");
  for (std::size_t i = 0; i < states.size(); ++i) {
    const json& s = states[i];
    const At s_at = states_at / i;
    ExpectObject(s, s_at, {"name", "clip", "speed"});
    const std::string state_name = NonEmptyString(Required(s, "name", s_at), s_at / "name");
    const std::string clip_name = NonEmptyString(Required(s, "clip", s_at), s_at / "clip");
    const float speed = Field(s, "speed") ? Number(s["speed"], s_at / "speed") : 1.0f;
    if (controller->FindState(state_name) >= 0)
      (s_at / "name").Fail("a second state named '" + state_name + "'");
    if (!controller->FindClip(clip_name)) (s_at / "clip").Fail("no clip named '" + clip_name + "'");
    controller->AddState(state_name, clip_name, speed);
  }

  // Without this field the choice made by AddState stands.
  if (const json* d = Field(root, "default")) {
    const std::string state_name = NonEmptyString(*d, at / "default");
    if (controller->FindState(state_name) < 0)
      (at / "default").Fail("no state named '" + state_name + "'");
    controller->SetDefaultState(state_name);
  }

  // Triggers that a transition uses may be left out, since AddTransition declares them; this list
  // is needed for the others.
  if (const json* list = Field(root, "triggers")) {
    const At list_at = at / "triggers";
    ExpectArray(*list, list_at);
    for (std::size_t i = 0; i < list->size(); ++i)
      controller->AddTrigger(NonEmptyString((*list)[i], list_at / i));
  }

  if (const json* list = Field(root, "transitions")) {
    const At list_at = at / "transitions";
    ExpectArray(*list, list_at);
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& t = (*list)[i];
      const At t_at = list_at / i;
      ExpectObject(t, t_at, {"from", "to", "trigger", "exit_time"});
      // "*" is not looked up as a state, whether it is written out or comes from this default. An
      // empty "from" is refused here, although AddTransition would take it as any state.
      std::string from = "*";
      if (const json* f = Field(t, "from")) from = NonEmptyString(*f, t_at / "from");
      if (from != "*" && controller->FindState(from) < 0)
        (t_at / "from").Fail("no state named '" + from + "'");
      const std::string to = NonEmptyString(Required(t, "to", t_at), t_at / "to");
      if (controller->FindState(to) < 0) (t_at / "to").Fail("no state named '" + to + "'");
      std::optional<std::string> trigger;
      if (const json* tr = Field(t, "trigger")) trigger = NonEmptyString(*tr, t_at / "trigger");
      std::optional<float> exit_time;
      if (const json* et = Field(t, "exit_time")) {
        exit_time = Number(*et, t_at / "exit_time");
        if (*exit_time < 0.0f) (t_at / "exit_time").Fail("must be >= 0");
      }
      if (!trigger && !exit_time) t_at.Fail("a transition needs a trigger or an exit_time");
      controller->AddTransition(from, to, trigger, exit_time);
    }
  }
  return controller;
}

// Clip names resolve against the controller's own folder: "close.json" named in ui/dialog.json is
// read from ui/close.json.
std::shared_ptr<const AnimatorController> LoadController(const std::filesystem::path& file) {
  return ParseController(ReadFile(file), file.string(), file.parent_path());
}

}  // namespace animation
