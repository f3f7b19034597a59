/*
 * Checks that LevelRules finds nothing wrong in the test level, and exactly one problem in each
 * copy spoiled in a single way. The fixture sets up a temporary asset root and parses the level; a
 * case's function edits that JSON in memory, and Check writes it out, loads it as a template and
 * returns the violations. The types must be registered and the database root set before a level is
 * loaded.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assets/database.h"
#include "assets/registry.h"
#include "authoring/scene_types.h"
#include "engine/engine.h"
#include "game/infos/level_rules.h"
#include "game/infos/register_info_types.h"
#include "temp_dir.h"

namespace game_test {
namespace {

using nlohmann::json;
using Tidewell::Playkit::Infos::LevelRules;

const std::filesystem::path kAssets = PLAYKIT_ASSETS_DIR;

json ReadJson(const std::filesystem::path& file) {
  // A missing or malformed file makes json::parse throw, so the test fails here and not later with
  // an empty level.
  std::ifstream in(file);
  return json::parse(in);
}

// The first object named `name` in the tree, depth first.
json* Find(json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  // Asking first matters: indexing a json object that can be changed adds a null member for an
  // absent key, which would alter the level being searched.
  if (node.contains("children"))
    for (auto& child : node["children"])
      if (json* found = Find(child, name)) return found;
  return nullptr;
}

// Gives a pointer into the level, so edits through it change the level itself. The cases
// dereference it at once and therefore rely on the test level having that component.
json* ComponentOf(json& node, const std::string& type) {
  for (auto& c : node["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

struct BrokenLevel {
  const char* name;
  std::function<void(json&)> spoil;
  const char* rule;  // part of the message
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BrokenLevel& c, std::ostream* out) {
  *out << c.name;
}

class LevelRulesTest : public ::testing::TestWithParam<BrokenLevel> {
 protected:
  LevelRulesTest() {
    authoring::RegisterSceneTypes(assets::Registry::Main());
    Tidewell::Playkit::Infos::RegisterInfoTypes(assets::Registry::Main());
    std::filesystem::create_directories(root.Path() / "levels");
    // Only the levels folder is a real directory, so writing the spoiled level stays in the
    // temporary root while the other assets are shared through links.
    for (const char* folder : {"templates", "textures", "meshes"})
      std::filesystem::create_directory_symlink(kAssets / folder, root.Path() / folder);
    assets::Database::Main().SetRoot(root.Path());
  }

  std::vector<std::string> Check(const json& level) {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. Every check reuses the same path, and the database is shared by the whole
    // process; without clearing the cache an earlier level could be returned.
    std::ofstream(root.Path() / "levels/level.json") << level.dump(1);
    assets::Database::Main().ClearCache();
    return LevelRules::Violations(*assets::Database::Main().LoadTemplate("levels/level.json"));
  }

  engine::Engine engine;
  TempDir root;
  // Parsed anew for each test, so one case's damage does not reach the next.
  json level = ReadJson(kAssets / "levels/test_two_rooms.json");
};

TEST_F(LevelRulesTest, TheTestLevelKeepsEveryRuleAndTheCheckLeavesNothingBehind) {
  const std::size_t objects = engine.AllObjects(true).size();
  EXPECT_EQ(Check(level), std::vector<std::string>{});
  // A frame runs before the second count, so that changes which take effect only with a step are
  // seen too.
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.AllObjects(true).size(), objects);
}

TEST_P(LevelRulesTest, ABrokenLevelIsNamedWithTheRuleItBreaks) {
  GetParam().spoil(level);
  const auto problems = Check(level);
  // Exactly one message is expected, so a case must not break a second rule along the way.
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  // With a start position of 0, rfind tries only the beginning of the text, which makes this a
  // prefix test.
  EXPECT_EQ(problems[0].rfind("level levels/level.json: ", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find(GetParam().rule), std::string::npos) << problems[0];
}

// The names also become test names, so they must be unique and use only letters, digits and
// underscores. The first case swaps the two orders, which keeps 0 and 1 both in use.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelRulesTest,
    ::testing::Values(
        BrokenLevel{"StartingRoomNotFirst",
                    [](json& l) {
                      (*ComponentOf(*Find(l, "Room0"), "RoomInfo"))["fields"]["_order"] = 1;
                      (*ComponentOf(*Find(l, "Room1"), "RoomInfo"))["fields"]["_order"] = 0;
                    },
                    "the first, 'Room0', has order 1"},
        BrokenLevel{"RoomWithoutPlayerPosition",
                    [](json& l) {
                      (*ComponentOf(*Find(l, "Room1"), "RoomInfo"))["fields"]["_playerPositions"] =
                          json::array();
                    },
                    "room 'Room1' has no player position"},
        BrokenLevel{"RoomWithoutCountedPaintable",
                    [](json& l) {
                      // Both objects lose their counter, since one left over would still give the
                      // room a counted paintable.
                      for (const char* name : {"Pillar", "Block"}) {
                        json& mesh = (*Find(*Find(l, name), "Mesh"))["components"];
                        for (auto it = mesh.begin(); it != mesh.end();)
                          it = (*it)["type"] == "ChannelCounter" ? mesh.erase(it) : it + 1;
                      }
                    },
                    "room 'Room1' has no counted paintable"},
        BrokenLevel{"PaintableMeshOnTheInfosObject",
                    [](json& l) {
                      json& crate = *Find(l, "Crate");
                      // The mesh component is moved, not duplicated: it is added here and erased
                      // from the child below, so only its place is wrong.
                      crate["components"].push_back({{"type", "PaintableMesh"}});
                      json& mesh = (*Find(crate, "Mesh"))["components"];
                      for (auto it = mesh.begin(); it != mesh.end();)
                        it = (*it)["type"] == "PaintableMesh" ? mesh.erase(it) : it + 1;
                    },
                    "paintable 'Crate' has its paintable mesh on the PaintableInfo's own object"},
        BrokenLevel{"NoLevelInfo",
                    [](json& l) {
                      auto& c = l["components"];
                      // Relies on LevelInfo being the first component of the level's root.
                      c.erase(c.begin());
                    },
                    "has no LevelInfo"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
