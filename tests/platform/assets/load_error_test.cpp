/*
 * Runs a table of faulty asset requests through the database and checks that each ends in a load
 * error naming the file, the JSON pointer of the value and the reason. Each table row becomes a
 * test of its own, loaded by the function its kind selects. Whatever the fault, the database's
 * record of loads in progress must be empty afterwards. Two further tests check that failures are
 * not cached, that earlier assets survive them, and that ids outside the assets folder are
 * refused.
 */
#include "assets/load_error.h"

#include <cctype>

#include <gtest/gtest.h>

#include "assets/instantiate.h"
#include "test_types.h"

namespace assets_test {
namespace {

// Selects which database call loads the input, since each expects a different layout of the file.
enum class Kind { Template, Config, Scene };

// One request and the error it must produce. The file is listed apart from the id because a fault
// in a nested template is reported against the nested file, as with "bad/nests_bad.json", whose
// error names "bad/wrong_type.json".
struct BadInput {
  const char* id;
  Kind kind;
  const char* file;     // the file the error names, relative to the data folder
  const char* pointer;  // the JSON pointer it names ("" for the whole file)
  const char* detail;   // a part of the message
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter, so a failing
// case prints its id instead of the struct's raw bytes.
void PrintTo(const BadInput& input, std::ostream* os) {
  *os << input.id;
}

// The pointer goes as deep as the fault allows: an unknown component type points at its "type"
// value, an unknown field at the field itself, and a bad curve key at the time inside that key,
// "/keys/1/0". Text that does not parse, or a file that is missing, has no value to point at, so
// the pointer is empty. The detail is matched as a substring and may leave out the rest of the
// message. A new row needs only a data file and its entry here.
const BadInput kBadInputs[] = {
    {"bad/unknown_component.json", Kind::Template, "bad/unknown_component.json",
     "/components/0/type", "unknown component type \"Nope\""},
    {"bad/unknown_field.json", Kind::Template, "bad/unknown_field.json",
     "/components/0/fields/damag", "unknown field \"damag\" of Gun (it has damage, holder)"},
    {"bad/wrong_type.json", Kind::Template, "bad/wrong_type.json",
     "/children/0/components/1/fields/speed", "expected a number, got a string"},
    {"bad/missing_nested.json", Kind::Template, "bad/missing_nested.json", "/children/0/template",
     "no asset \"templates/none.json\""},
    {"bad/missing_config.json", Kind::Template, "bad/missing_config.json",
     "/components/0/fields/config", "no asset \"configs/none.json\""},
    {"bad/malformed.json", Kind::Template, "bad/malformed.json", "",
     "malformed JSON: parse error at line 4, column 18"},
    // Regression: a number too large to hold once escaped as an uncaught library error.
    {"bad/huge_number.json", Kind::Template, "bad/huge_number.json", "",
     "malformed JSON: number overflow"},
    {"bad/bad_path.json", Kind::Template, "bad/bad_path.json", "/components/0/fields/target",
     "no object at path \"Body/Nope\""},
    {"bad/malformed_path.json", Kind::Template, "bad/malformed_path.json",
     "/components/0/fields/target", "malformed path \"Body//Gun\""},
    {"bad/wrong_component.json", Kind::Template, "bad/wrong_component.json",
     "/components/0/fields/gun", "Inspector is not a Gun"},
    {"bad/missing_component.json", Kind::Template, "bad/missing_component.json",
     "/components/0/fields/gun", "\"Body\" has no component that is a Gun"},
    {"bad/unknown_ref_component.json", Kind::Template, "bad/unknown_ref_component.json",
     "/components/0/fields/gun/component", "unknown component type \"Cannon\""},
    {"bad/escape.json", Kind::Template, "bad/escape.json", "/children/0/template",
     "asset id \"../outside.json\" leaves the assets folder"},
    {"bad/absolute.json", Kind::Template, "bad/absolute.json", "/children/0/template",
     "must be a path relative to the assets folder"},
    {"bad/bad_enum.json", Kind::Template, "bad/bad_enum.json", "/components/0/fields/quality",
     "expected one of Low, Medium, High, got \"Ultra\""},
    {"bad/bad_vector.json", Kind::Template, "bad/bad_vector.json", "/components/0/fields/direction",
     "expected an array of 3 numbers, got an array of 2"},
    {"bad/bad_layer.json", Kind::Template, "bad/bad_layer.json", "/layer",
     "40 is out of range (0..31)"},
    {"bad/unknown_key.json", Kind::Template, "bad/unknown_key.json", "/nmae",
     "unknown key \"nmae\""},
    {"bad/self_nesting.json", Kind::Template, "bad/self_nesting.json",
     "/children/0/children/0/template", "\"bad/self_nesting.json\" contains itself"},
    {"bad/wrong_config_type.json", Kind::Template, "bad/wrong_config_type.json",
     "/components/0/fields/config", "\"configs/other.json\" is a OtherConfig, not a CoreConfig"},
    {"bad/bad_color.json", Kind::Template, "bad/bad_color.json", "/components/0/fields/tint",
     "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", got \"#GG0000\""},
    {"bad/curve_duplicate.json", Kind::Template, "bad/curve_duplicate.json",
     "/components/0/fields/curve/keys/1/0", "a key at time 0 is already on the curve"},
    {"bad/array_length.json", Kind::Template, "bad/array_length.json",
     "/components/0/fields/corners", "expected an array of 4 elements, got an array of 3"},
    {"bad/fractional_int.json", Kind::Template, "bad/fractional_int.json",
     "/components/0/fields/count", "expected an integer, got 1.5"},
    {"bad/int_range.json", Kind::Template, "bad/int_range.json", "/components/0/fields/small",
     "256 is out of range (0..255)"},
    {"bad/bad_record_field.json", Kind::Template, "bad/bad_record_field.json",
     "/components/0/fields/waypoints/1/wait", "expected a number, got a string"},
    {"bad/disabled_component.json", Kind::Template, "bad/disabled_component.json",
     "/components/0/enabled", "Marker is not a behaviour"},
    {"bad/transform_component.json", Kind::Template, "bad/transform_component.json",
     "/components/0/type", "the transform is set by the object's \"transform\" or \"rect\""},
    {"bad/transform_and_rect.json", Kind::Template, "bad/transform_and_rect.json", "/rect",
     "either \"transform\" or \"rect\""},
    {"bad/not_an_object.json", Kind::Template, "bad/not_an_object.json", "",
     "expected an object, got an array"},
    // A fault inside a nested template is reported in the nested file.
    {"bad/nests_bad.json", Kind::Template, "bad/wrong_type.json",
     "/children/0/components/1/fields/speed", "expected a number, got a string"},
    {"templates/none.json", Kind::Template, "templates/none.json", "", "no such asset file"},
    {"bad/config_with_ref.json", Kind::Config, "bad/config_with_ref.json", "/fields/target",
     "references to scene objects and components belong in templates"},
    {"bad/config_unknown_type.json", Kind::Config, "bad/config_unknown_type.json", "/type",
     "unknown configuration type \"NopeConfig\""},
    {"configs/core.json", Kind::Config, "configs/core.json", "/type",
     "\"configs/core.json\" is a CoreConfig, not a OtherConfig"},
    {"bad/scene_bad_root.json", Kind::Scene, "bad/scene_bad_root.json",
     "/roots/1/components/0/type", "unknown component type \"Nope\""},
};

class LoadErrorTest : public AssetsFixture, public ::testing::WithParamInterface<BadInput> {
 protected:
  void Load(const BadInput& input) {
    switch (input.kind) {
      case Kind::Template:
        database.LoadTemplate(input.id);
        break;
      case Kind::Config:
        // This file is a valid CoreConfig that also serves other tests, so it fails only when
        // asked for as another record type. The remaining config inputs are faulty in themselves
        // and need no expected type.
        if (std::string(input.id) == "configs/core.json") {
          database.Load<OtherConfig>(input.id);
        } else {
          database.LoadConfig(input.id);
        }
        break;
      case Kind::Scene:
        database.LoadScene(input.id);
        break;
    }
  }
};

TEST_P(LoadErrorTest, NamesTheFileAndTheValue) {
  const BadInput& input = GetParam();
  // Built by the database, so the expected path matches the one in the error wherever the data
  // folder lies.
  const std::string file = database.PathOf(input.file);
  // Only LoadError is caught. An exception of another type escapes to GoogleTest and fails the
  // case, so parser errors must arrive here already converted.
  try {
    Load(input);
    FAIL() << "loaded " << input.id;
  } catch (const assets::LoadError& e) {
    EXPECT_EQ(e.File(), file);
    EXPECT_EQ(e.Pointer(), input.pointer);
    // The full message is the file, the pointer and the detail, joined by ": ". For the layer case
    // it reads as the file's path, then "/layer", then "40 is out of range (0..31)". An empty
    // pointer is left out together with its separator.
    const std::string prefix = *input.pointer ? file + ": " + input.pointer + ": " : file + ": ";
    EXPECT_TRUE(std::string(e.what()).starts_with(prefix)) << e.what();
    EXPECT_NE(e.Detail().find(input.detail), std::string::npos) << e.what();
  }
  // A load that throws must still take its entries off the chain. An id left behind could make a
  // later load of the same file look like a template that contains itself.
  EXPECT_TRUE(database.LoadingChain().empty());
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// The first row, "bad/unknown_component.json", becomes "bad_unknown_component_json_0"; the index
// keeps ids apart that differ only in replaced characters. The cast to unsigned char is needed
// because isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(BadInputs, LoadErrorTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                           std::string name = info.param.id;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + std::to_string(info.index);
                         });

using LoadErrorCacheTest = AssetsFixture;

// The second attempt matters: a half-loaded template left in the cache would be returned by it
// instead of an error. The robot loaded earlier must still be the cached object and still build.
TEST_F(LoadErrorCacheTest, AFailedLoadKeepsWhatWasLoadedAndCachesNothing) {
  auto robot = database.LoadTemplate("templates/robot.json");
  EXPECT_THROW(database.LoadTemplate("bad/nests_bad.json"), assets::LoadError);
  EXPECT_THROW(database.LoadTemplate("bad/nests_bad.json"), assets::LoadError);
  EXPECT_EQ(database.LoadTemplate("templates/robot.json"), robot);
  EXPECT_NO_THROW(assets::Instantiate(*robot));
}

// Exists answers false for these ids where loading throws. "/etc/hosts" is a real file on many
// systems, so the answer cannot come from the disk alone; the form of the id decides.
TEST_F(LoadErrorCacheTest, DirectIdsThatLeaveTheRootAreRefused) {
  for (const char* id : {"../data/templates/ball.json", "/etc/hosts", "templates/../x.json", ""}) {
    EXPECT_THROW(database.LoadTemplate(id), assets::LoadError) << id;
    EXPECT_FALSE(database.Exists(id)) << id;
  }
}

}  // namespace
}  // namespace assets_test
