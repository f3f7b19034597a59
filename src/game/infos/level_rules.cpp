/*
 * Walks a level's object tree and gathers one sentence per broken rule, so a single run reports
 * them together; only a tree without rooms ends the check early. The template overload builds a
 * temporary instance, passes its root to the tree overload and prefixes the messages it gets back.
 */
#include "game/infos/level_rules.h"

#include "assets/instantiate.h"
#include "assets/template.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "game/infos/level_info.h"
#include "game/infos/paintable_info.h"
#include "game/infos/room_info.h"
#include "paint/channel_counter.h"
#include "paint/paintable_mesh.h"

namespace Tidewell::Playkit::Infos {

namespace {

std::string Quoted(const engine::SceneObject& o) {
  return "'" + o.Name() + "'";
}

// Looks for the counters directly, because ConsiderForComplete is set in OnInfoCreate, which has
// not run on an instance built for the check.
bool Counted(const PaintableInfo& paintable) {
  return !paintable.Owner().GetComponentsInChildren<paint::ChannelCounter>(true).empty();
}

}  // namespace

std::vector<std::string> LevelRules::Violations(const engine::SceneObject& root) {
  std::vector<std::string> out;
  if (!root.GetComponent<LevelInfo>())
    out.push_back("the root " + Quoted(root) + " has no LevelInfo");
  const auto rooms = root.GetComponentsInChildren<RoomInfo>(true);
  if (rooms.empty()) {
    out.push_back("there is no room (RoomInfo) below the root");
    return out;
  }
  if (rooms.front()->Order() != 0)
    out.push_back(
        "the starting room (order 0) must be the first room in the tree, but the first, " +
        Quoted(rooms.front()->Owner()) + ", has order " + std::to_string(rooms.front()->Order()));
  for (const RoomInfo* room : rooms) {
    const auto& positions = room->PlayerPositions();
    if (positions.empty() || !positions.front())
      out.push_back("room " + Quoted(room->Owner()) + " has no player position");
    // The search below a room also finds paintables of a room nested in it, so each is counted
    // only for the room its parent lookup returns: one own and two nested paintables give 1 here,
    // not 3.
    int counted = 0;
    for (const PaintableInfo* p : room->Owner().GetComponentsInChildren<PaintableInfo>(true))
      if (p->Owner().GetComponentInParent<RoomInfo>() == room && Counted(*p)) ++counted;
    if (counted == 0)
      out.push_back("room " + Quoted(room->Owner()) +
                    " has no counted paintable (a PaintableInfo with channel counters)");
  }
  for (const PaintableInfo* p : root.GetComponentsInChildren<PaintableInfo>(true)) {
    // This test comes first because the search in children includes the object itself and would
    // accept a mesh placed there.
    if (p->Owner().GetComponent<paint::PaintableMesh>()) {
      out.push_back("paintable " + Quoted(p->Owner()) +
                    " has its paintable mesh on the PaintableInfo's own object; it must sit on "
                    "an object below it");
    } else if (!p->Owner().GetComponentInChildren<paint::PaintableMesh>(true)) {
      out.push_back("paintable " + Quoted(p->Owner()) + " has no paintable mesh below it");
    }
    if (!p->Owner().GetComponentInParent<RoomInfo>())
      out.push_back("paintable " + Quoted(p->Owner()) + " lies in no room");
  }
  return out;
}

std::vector<std::string> LevelRules::Violations(const assets::Template& level) {
  engine::Engine& engine = engine::Engine::Current();
  engine::SceneObject& holder = engine.CreateObject("LevelRules check");
  // Must come before Instantiate, as an active holder would let the level's callbacks run.
  holder.SetActive(false);
  std::vector<std::string> out;
  try {
    engine::SceneObject& root = assets::Instantiate(level, &holder);
    out = Violations(root);
  } catch (...) {
    engine.DestroyImmediate(holder);
    throw;
  }
  // The level hangs below the holder and goes with it; the messages are plain strings and outlast
  // the tree.
  engine.DestroyImmediate(holder);
  for (auto& message : out) message = "level " + level.Id() + ": " + message;
  return out;
}

}  // namespace Tidewell::Playkit::Infos
