/*
 * Generates JSON files in a temporary folder and loads them at and beyond the loader's nesting
 * limits. Three limits are separate: the depth of the object tree, the depth of raw JSON arrays
 * and objects, and the number of asset files nested in one another. Input at a limit must load and
 * build, and input past it must end in a load error that names the exact place, even when the text
 * is nested many thousands of levels deep.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/database.h"
#include "assets/instantiate.h"
#include "assets/load_error.h"
#include "test_types.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// Objects each holding the next as its only child, `levels` below the root; the deepest
// one holds `innermost` (an object's members) instead.
std::string Chain(int levels, const std::string& innermost = "\"name\": \"Leaf\"") {
  // Two levels give {"children": [{"children": [{"name": "Leaf"}]}]}, so N levels make N + 1
  // objects. Each level costs two levels of JSON nesting, one for the object and one for its
  // array.
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{\"children\": [";
  text += "{" + innermost + "}";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Generated files in a folder of their own, read by the fixture's database.
class AssetLimits : public AssetsFixture {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the root
    // can be read from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "playkit-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    database.SetRoot(root_);
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // load can follow.
  void Write(const std::string& id, const std::string& text) { std::ofstream(root_ / id) << text; }

  fs::path root_;
};

// The second file reaches the limit across two files: 128 levels, then a template of 128 more,
// which makes 256. The object that names the template becomes that template's root, so the join
// adds no level.
TEST_F(AssetLimits, TheDeepestAllowedTreeLoadsAndBuilds) {
  Write("deep.json", Chain(assets::kMaxTreeDepth));
  Write("nesting.json", Chain(assets::kMaxTreeDepth / 2, "\"template\": \"half.json\""));
  Write("half.json", Chain(assets::kMaxTreeDepth / 2));
  for (const char* id : {"deep.json", "nesting.json"}) {
    SCOPED_TRACE(id);
    const std::size_t before = ObjectCount();
    engine::SceneObject& root = assets::Instantiate(*database.LoadTemplate(id));
    EXPECT_EQ(ObjectCount() - before, static_cast<std::size_t>(assets::kMaxTreeDepth + 1));
    int depth = 0;
    // Follows only children until the leaf, which has none. It counts steps and not objects, so
    // 257 objects give a depth of 256.
    for (engine::Transform* t = &root.GetTransform(); t->ChildCount() == 1; t = t->Child(0))
      ++depth;
    EXPECT_EQ(depth, assets::kMaxTreeDepth);
  }
}

TEST_F(AssetLimits, NestingPastALimitIsALoadErrorNamingWhere) {
  const std::string below_limit = Repeat("/children/0", assets::kMaxTreeDepth);
  // Every tree level opens an object and an array, so 512 levels use up all 1024. The object at
  // level 512 would be the 1025th, and the error points at it.
  const std::string json_limit = Repeat("/children/0", assets::kMaxJsonNesting / 2);
  struct Case {
    const char* name;
    std::string text;
    bool scene;
    std::string pointer;
    std::string detail;
  };
  // The counts subtracted from the JSON limit are the containers already open around the array. In
  // the field case the root, "components", the component and "fields" make 4, so the array 1020
  // steps inside the first one is number 1025. The escape case has 2 around it and leaves its
  // arrays unclosed, so the depth error must come before the parser reaches the end. The nested
  // template adds 200 and 100 levels and is reported at the reference in the outer file.
  const Case cases[] = {
      {"one level too deep", Chain(assets::kMaxTreeDepth + 1), false, below_limit + "/children/0",
       "objects nest deeper than 256 levels below the root"},
      {"twenty thousand levels", Chain(20000), false, json_limit,
       "arrays and objects nest deeper than 1024 levels"},
      {"a deep array in a field",
       "{\"components\": [{\"type\": \"Marker\", \"fields\": {\"x\": " + std::string(100000, '[') +
           std::string(100000, ']') + "}}]}",
       false, "/components/0/fields/x" + Repeat("/0", assets::kMaxJsonNesting - 4),
       "nest deeper than 1024 levels"},
      {"a nested template that goes past the limit", Chain(200, "\"template\": \"hundred.json\""),
       false, Repeat("/children/0", 200) + "/template",
       "\"hundred.json\" is 100 levels deep, so here its objects nest deeper than 256 levels"},
      {"a scene root too deep", "{\"roots\": [{}, " + Chain(assets::kMaxTreeDepth + 1) + "]}", true,
       "/roots/1" + below_limit + "/children/0", "objects nest deeper than 256 levels"},
      {"keys with pointer escapes", "{\"a/b\": {\"c~d\": " + std::string(2000, '[') + "}}", false,
       "/a~1b/c~0d" + Repeat("/0", assets::kMaxJsonNesting - 2), "nest deeper than 1024 levels"},
  };
  Write("hundred.json", Chain(100));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share the id "input.json", so nothing loaded by an earlier case may answer for the
    // new text.
    database.ClearCache();
    Write("input.json", c.text);
    try {
      if (c.scene) {
        database.LoadScene("input.json");
      } else {
        database.LoadTemplate("input.json");
      }
      // ADD_FAILURE records the problem and lets the remaining cases run, where FAIL would leave
      // the test.
      ADD_FAILURE() << "loaded";
    } catch (const assets::LoadError& e) {
      EXPECT_EQ(e.File(), database.PathOf("input.json"));
      EXPECT_EQ(e.Pointer(), c.pointer);
      EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << e.Detail();
    }
    EXPECT_TRUE(database.LoadingChain().empty());
  }
}

TEST_F(AssetLimits, ALongChainOfNestedFilesIsRefused) {
  // With a limit of 64 this is 74, so the files t0 to t74 form a chain of 75.
  constexpr int kFiles = assets::kMaxAssetNesting + 10;
  for (int i = 0; i < kFiles; ++i)
    Write("t" + std::to_string(i) + ".json",
          "{\"template\": \"t" + std::to_string(i + 1) + ".json\"}");
  Write("t" + std::to_string(kFiles) + ".json", "{\"name\": \"End\"}");
  try {
    database.LoadTemplate("t0.json");
    FAIL() << "loaded";
  } catch (const assets::LoadError& e) {
    EXPECT_EQ(e.Pointer(), "/template");
    EXPECT_NE(e.Detail().find("assets nest more than 64 levels deep (t0.json -> t1.json"),
              std::string::npos)
        << e.Detail();
  }
  EXPECT_TRUE(database.LoadingChain().empty());
  // The end of the chain is within reach from a file closer to it.
  const std::string closer = "t" + std::to_string(kFiles - assets::kMaxAssetNesting + 1) + ".json";
  // 74 - 64 + 1 is 11, and t11 to t74 are exactly 64 files, the longest chain that still loads.
  EXPECT_EQ(database.LoadTemplate(closer)->RootName(), "End");
}

}  // namespace
}  // namespace assets_test
