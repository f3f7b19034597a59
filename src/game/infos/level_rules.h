// game/infos/level_rules.h: the limits a level template must respect for the gameplay systems
// to play it, checked before the level is used:
//   - the root carries a LevelInfo and at least one room lies below it;
//   - the first room in the tree is the starting room (order 0): it spawns the player that the
//     other rooms bind to;
//   - every room has a first player position;
//   - every room holds at least one counted paintable (a PaintableInfo with channel
//     counters), else it never finishes;
//   - every PaintableInfo has a paintable mesh below its own object, never on it: the
//     paintables system switches the mesh's object off and on.
// The game flow checks each level template once before it loads it (MGame); tests and tools
// call it too.
#pragma once

#include <string>
#include <vector>

namespace assets {
class Template;
}
namespace engine {
class SceneObject;
}

namespace Tidewell::Playkit::Infos {

class LevelRules {
 public:
  LevelRules() = delete;

  // Every broken rule of the level whose root is `root`, each as one sentence.
  static std::vector<std::string> Violations(const engine::SceneObject& root);
  // The same for a template, built for the check under an inactive holder (so no callback
  // runs) and destroyed again. Each message starts with "level <template id>: ".
  static std::vector<std::string> Violations(const assets::Template& level);
};

}  // namespace Tidewell::Playkit::Infos
