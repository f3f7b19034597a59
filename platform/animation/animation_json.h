// animation/animation_json.h: clips and animator controllers read from JSON files.
// Bad input throws assets::LoadError naming the file and the JSON pointer of the offending
// value; nothing is half-loaded. Called by whoever sets up animators and clip-list
// animations (screen templates, the demo, tests).
//
// A clip:
//   {"name": "open", "length": 0.5, "loop": false,
//    "curves": [{"path": "Panel", "property": "localScale.x", "linear": true,
//                "keys": [{"time": 0, "value": 0.3}, [0.5, 1.0]]}],
//    "events": [{"time": 0.5, "name": "Opened"}]}
// "length" defaults to the time of the last key; "loop" to false; "path" to "" (the animated
// object itself). A key is {"time", "value", "in", "out"} (tangents default to flat, or to the
// straight line between keys when the curve says "linear": true) or [time, value].
//
// A controller:
//   {"name": "Dialog", "clips": [{...a clip...}, "close.json"],
//    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Open", "clip": "open", "speed": 1}],
//    "default": "Idle", "triggers": ["open"],
//    "transitions": [{"from": "*", "to": "Open", "trigger": "open"},
//                    {"from": "Open", "to": "Idle", "exit_time": 1}]}
// A clip given as a string is a clip file relative to the controller's folder. "default"
// defaults to the first state; "from" to any state ("*").
// Fields not listed here are refused, so a misspelt name does not pass silently.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "animation/animation_clip.h"
#include "animation/animator_controller.h"

namespace animation {

// Reads a clip file.
std::shared_ptr<const AnimationClip> LoadClip(const std::filesystem::path& file);
// Reads clip JSON text; `file` is the name errors show.
std::shared_ptr<const AnimationClip> ParseClip(std::string_view text, const std::string& file);

// Reads a controller file; clip files it names are read relative to its folder.
std::shared_ptr<const AnimatorController> LoadController(const std::filesystem::path& file);
// Reads controller JSON text; `file` is the name errors show, `clip_folder` where clip files
// named by the controller are read from.
std::shared_ptr<const AnimatorController> ParseController(std::string_view text,
                                                          const std::string& file,
                                                          const std::filesystem::path& clip_folder);

}  // namespace animation
