// assets/template_loader.h: reads template, scene and configuration files into their
// validated forms. Internal to the assets module; the asset database calls it. Every fault
// fails the whole load with a LoadError naming the file and the JSON pointer of the value;
// nothing is ever silently defaulted.
//
// Template file: one object.
//   {
//     "name": "Robot",                    string, default "Object"
//     "active": true,                     bool, default true
//     "layer": 0,                         integer 0..31, default 0
//     "tag": "Untagged",                  string, default "Untagged"
//     "transform": {                      optional; every key optional
//       "position": [0, 0, 0],            local position, default [0, 0, 0]
//       "rotation": [0, 90, 0],           local Euler degrees (z, then x, then y), default 0
//       "scale": [1, 1, 1]                local scale, default [1, 1, 1]
//     },
//     "rect": {                           instead of "transform", for UI objects: the same
//       "anchorMin": [0.5, 0.5],          three keys plus these, defaults as shown
//       "anchorMax": [0.5, 0.5],
//       "pivot": [0.5, 0.5],
//       "anchoredPosition": [0, 0],
//       "sizeDelta": [100, 100]
//     },
//     "components": [                     optional, in order after the transform
//       {"type": "Mover",                 a registered component type
//        "enabled": true,                 optional; false only for behaviours
//        "fields": {"speed": 2.5}}        optional; keys are the type's bound fields
//     ],
//     "children": [ objects... ]          optional
//   }
// A child (or a scene root) may instead nest another template:
//   {"template": "templates/ball.json",  the asset id of the nested template
//    "name": "Ball",                      optional override of its root's name
//    "transform": {...},                  optional; overrides the keys given (also "rect")
//    "active": false}                     optional override
// A template that nests itself, directly or not, is refused.
//
// Field values by bound type:
//   integers: JSON integers in the type's range; float, double: numbers; bool; string;
//   enums: the registered value name as a string;
//   Vector2/3/4: arrays of 2/3/4 numbers; Color: [r, g, b] (alpha 1), [r, g, b, a],
//   "#RRGGBB" or "#RRGGBBAA"; Quaternion: Euler degrees [x, y, z];
//   AnimationCurve: {"keys": [[time, value], [time, value, inTangent, outTangent], ...]};
//   std::vector<T>: an array; std::array<T, N>: an array of exactly N;
//   records: an object of the record's bound fields (omitted ones keep their defaults);
//   Ref<SceneObject>: a path inside the same template, "" or "." for its root and
//     "Body/Gun" for a descendant by names (first match at each level), or null;
//   Ref<T> for a component type T: a path (its first component that is a T, the transform
//     included) or {"path": "Body/Gun", "component": "Gun"}, or null;
//   shared_ptr<const Template> and shared_ptr<const T> (configuration records): an asset id,
//     or null;
//   ImageRef, SoundRef (assets/file_ref.h): the asset id of an existing file with an
//     extension of that type, or null.
// References inside nested templates keep pointing into the nested tree; paths of the outer
// template can reach into nested ones by their (possibly overridden) names.
//
// Scene file: {"name": "Production", "roots": [objects or nested templates...]}; each root is
// read like a template file of its own, so its paths start at that root. The name defaults
// to the file name without its extension.
//
// Configuration file: {"type": "CoreConfig", "fields": {...}} for a registered record type.
// Its values follow the rules above, except that references to scene objects and components
// are not allowed; then the record type's optional Check states its own limits.
#pragma once

#include <memory>
#include <string>

#include "assets/database.h"
#include "assets/scene_file.h"
#include "assets/template.h"

namespace assets::detail {

std::shared_ptr<const Template> LoadTemplateFile(Database& database, const std::string& id);
std::shared_ptr<const SceneFile> LoadSceneFile(Database& database, const std::string& id);
LoadedConfig LoadConfigFile(Database& database, const std::string& id);

}  // namespace assets::detail
