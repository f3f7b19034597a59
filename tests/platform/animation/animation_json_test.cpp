/*
 * Feeds JSON text and files to the clip and controller readers and checks both the objects they
 * build and the errors they throw. Well-formed input is compared field by field, including the
 * values used when a field is left out. Broken input comes from two tables of cases, each run as
 * its own test, which expect a LoadError with the file, a JSON pointer to the faulty place and a
 * telling part of the message. The tests that need real files write them to a folder made by the
 * fixture, while the tables pass their text directly to the parser.
 */
#include "animation/animation_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "animation/name_hash.h"
#include "assets/load_error.h"

namespace {

namespace fs = std::filesystem;
using animation::LoadController;
using animation::ParseClip;
using animation::ParseController;

// Gives a test its own folder, so that a controller can refer to clip files lying beside it.
class AnimationJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, which keeps tests of this fixture apart when they run
    // at the same time.
    folder =
        fs::temp_directory_path() /
        ("animation_json_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // caller loads the path.
    std::ofstream(path) << text;
    return path;
  }

  fs::path folder;
};

TEST_F(AnimationJsonTest, ClipReadsCurvesKeysAndEvents) {
  // The first curve mixes both key forms, [time, value] and an object, and lists the later key
  // first. The clip gives no length and the second curve no path, so the checks below also cover
  // what stands in for them.
  const auto clip = ParseClip(R"({
    "name": "open", "loop": true,
    "curves": [
      {"path": "Panel", "property": "localScale.x", "linear": true,
       "keys": [[0.5, 1.0], {"time": 0, "value": 0.5}]},
      {"property": "color.a", "keys": [{"time": 0, "value": 1, "in": 0, "out": 2}]}],
    "events": [{"time": 0.5, "name": "Opened"}]})",
                              "open.json");
  EXPECT_EQ(clip->Name(), "open");
  EXPECT_TRUE(clip->Loop());
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f) << "the last key's time";
  ASSERT_EQ(clip->Curves().size(), 2u);
  EXPECT_EQ(clip->Curves()[0].path, "Panel");
  // The keys run from 0.5 at time 0 to 1.0 at time 0.5, so halfway, at 0.25, the value is 0.75.
  // This holds only if the keys were put in time order.
  EXPECT_FLOAT_EQ(clip->Curves()[0].curve.Evaluate(0.25f), 0.75f) << "linear keys";
  EXPECT_EQ(clip->Curves()[1].path, "");
  EXPECT_FLOAT_EQ(clip->Curves()[1].curve.Keys()[0].out_tangent, 2.0f);
  ASSERT_EQ(clip->Events().size(), 1u);
  EXPECT_EQ(clip->Events()[0].name, "Opened");
}

TEST_F(AnimationJsonTest, ControllerReadsInlineAndFileClipsStatesAndTransitions) {
  // The controller names this file without a folder, so it is found only when looked up beside
  // dialog.json.
  Write("close.json", R"({"name": "close", "length": 0.25, "curves": []})");
  const auto path = Write("dialog.json", R"({
    "name": "Dialog",
    "clips": [{"name": "idle", "length": 1, "loop": true}, "close.json",
              {"name": "open", "length": 0.5}],
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Open", "clip": "open", "speed": 2},
               {"name": "Close", "clip": "close"}],
    "default": "Open",
    "triggers": ["poke"],
    "transitions": [{"to": "Open", "trigger": "open"},
                    {"from": "Close", "to": "Idle", "exit_time": 1}]})");
  const auto c = LoadController(path);
  EXPECT_EQ(c->Name(), "Dialog");
  ASSERT_EQ(c->Clips().size(), 3u);
  EXPECT_FLOAT_EQ(c->FindClip("close")->Length(), 0.25f);
  ASSERT_EQ(c->States().size(), 3u);
  EXPECT_FLOAT_EQ(c->States()[1].speed, 2.0f);
  // "Open" is the second state in the list, hence index 1; without "default" the test could not
  // tell the field from the first state.
  EXPECT_EQ(c->DefaultState(), 1);
  // "poke" is declared in "triggers" but used by no transition; "open" is the reverse, known only
  // through its transition. Both must exist.
  EXPECT_TRUE(c->HasTrigger(animation::NameHash("poke")));
  EXPECT_TRUE(c->HasTrigger(animation::NameHash("open")));
  ASSERT_EQ(c->Transitions().size(), 2u);
  // A transition without "from" can start in any state, which is stored as -1. Otherwise the index
  // of the state is stored: "Close" is the third, so 2.
  EXPECT_EQ(c->Transitions()[0].from, -1);
  EXPECT_EQ(c->Transitions()[1].from, 2);
  EXPECT_EQ(c->Transitions()[1].exit_time, 1.0f);
}

// One broken input and the error expected for it. The tables below use it for clips and for
// controllers.
struct BadInput {
  // Also becomes the test's name, so it must be unique within its table and made of letters and
  // digits.
  const char* what;
  const char* text;
  // Where the fault lies, as a JSON pointer; empty means the document as a whole.
  const char* pointer;
  const char* detail;  // a part of the message
};

// GoogleTest finds this by argument type and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.what;
}

class BadClipJson : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadClipJson, NamesTheFileAndThePointer) {
  const BadInput& c = GetParam();
  try {
    // The text is passed in directly and no such file is written here; the name is what the error
    // has to report.
    ParseClip(c.text, "clips/bad.json");
    // Reached only when nothing was thrown. An exception of another type passes the handler below
    // and fails the test as well.
    FAIL() << "accepted " << c.text;
  } catch (const assets::LoadError& e) {
    EXPECT_EQ(e.File(), "clips/bad.json");
    EXPECT_EQ(e.Pointer(), c.pointer);
    EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("clips/bad.json"), std::string::npos);
  }
}

// A missing field is reported at the object that lacks it, such as "/curves/0", and a bad value at
// the value itself, such as "/curves/0/property". Of two keys at one time the later is named: in
// [0, 1], [1, 2], [1, 3] that is key 2. 1e300 is a valid JSON number but far beyond a float, whose
// largest value is about 3.4e38. The event at time 2 fails because its clip ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipJson,
    ::testing::Values(
        BadInput{"Unparsable", R"({"name": )", "", "not valid JSON"},
        BadInput{"NotAnObject", R"([1, 2])", "", "expected an object, got an array"},
        BadInput{"NoName", R"({"length": 1})", "", "missing field 'name'"},
        BadInput{"NameNotString", R"({"name": 3})", "/name", "expected a string, got a number"},
        BadInput{"Misspelt", R"({"name": "a", "lenght": 1})", "/lenght", "unknown field"},
        BadInput{"NegativeLength", R"({"name": "a", "length": -1})", "/length", ">= 0"},
        BadInput{"LengthString", R"({"name": "a", "length": "1"})", "/length",
                 "expected a number, got a string"},
        BadInput{"LoopNotBool", R"({"name": "a", "loop": 1})", "/loop", "expected a boolean"},
        BadInput{"CurvesNotArray", R"({"name": "a", "curves": {}})", "/curves",
                 "expected an array"},
        BadInput{"NoProperty", R"({"name": "a", "curves": [{"keys": [[0, 1]]}]})", "/curves/0",
                 "missing field 'property'"},
        BadInput{"EmptyProperty",
                 R"({"name": "a", "curves": [{"property": "", "keys": [[0, 1]]}]})",
                 "/curves/0/property", "must not be empty"},
        BadInput{"NoKeys", R"({"name": "a", "curves": [{"property": "alpha", "keys": []}]})",
                 "/curves/0/keys", "at least one key"},
        BadInput{"KeyWrongShape",
                 R"({"name": "a", "curves": [{"property": "alpha", "keys": [[0, 1, 2]]}]})",
                 "/curves/0/keys/0", "[time, value]"},
        BadInput{
            "KeyValueNull",
            R"({"name": "a", "curves": [{"property": "alpha", "keys": [{"time": 0, "value": null}]}]})",
            "/curves/0/keys/0/value", "got null"},
        BadInput{
            "TwoKeysAtOneTime",
            R"({"name": "a", "curves": [{"property": "alpha", "keys": [[0, 1], [1, 2], [1, 3]]}]})",
            "/curves/0/keys/2/time", "two keys at time"},
        BadInput{"HugeNumber",
                 R"({"name": "a", "curves": [{"property": "alpha", "keys": [[1e300, 1]]}]})",
                 "/curves/0/keys/0/0", "out of range"},
        BadInput{"EventOutsideClip",
                 R"({"name": "a", "length": 1, "events": [{"time": 2, "name": "x"}]})",
                 "/events/0/time", "within the clip"},
        BadInput{"EventWithoutName", R"({"name": "a", "length": 1, "events": [{"time": 0}]})",
                 "/events/0", "missing field 'name'"}),
    [](const auto& info) { return std::string(info.param.what); });

class BadControllerJson : public ::testing::TestWithParam<BadInput> {};

// A list with one valid clip, "idle", without enclosing braces, so that it can stand as a member
// inside a case's object.
constexpr const char* kClips = R"("clips": [{"name": "idle", "length": 1}])";

TEST_P(BadControllerJson, NamesTheFileAndThePointer) {
  const BadInput& c = GetParam();
  std::string text = c.text;
  // Cases about states, triggers or transitions write CLIPS where a valid list belongs, which
  // keeps them short; 5 is the length of that word. The search is case-sensitive, so cases that
  // spell out their own "clips" stay as they are.
  if (const auto at = text.find("CLIPS"); at != std::string::npos) text.replace(at, 5, kClips);
  try {
    // The folder is where clip files named by the text are looked up; of these cases only
    // MissingClipFile names one.
    ParseController(text, "dialog.json", fs::temp_directory_path());
    FAIL() << "accepted " << text;
  } catch (const assets::LoadError& e) {
    EXPECT_EQ(e.File(), "dialog.json");
    EXPECT_EQ(e.Pointer(), c.pointer);
    EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << e.what();
  }
}

// Some cases hold a second fault and so fix the order of the checks: NoClips also has no states,
// and BadInlineClip has no "states" at all, yet the clips are reported. An error inside an inline
// clip is placed in the controller's document: "/loop" of the first clip becomes "/clips/0/loop".
// For a clip file that cannot be read, the pointer is the list entry that names it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerJson,
    ::testing::Values(
        BadInput{"Unparsable", "{", "", "not valid JSON"},
        BadInput{"NoClips", R"({"states": []})", "", "missing field 'clips'"},
        BadInput{"NoStates", R"({CLIPS, "states": []})", "/states", "at least one state"},
        BadInput{
            "ClipTwice",
            R"({"clips": [{"name": "a"}, {"name": "a"}], "states": [{"name": "A", "clip": "a"}]})",
            "/clips/1", "a second clip named 'a'"},
        BadInput{"BadInlineClip", R"({"clips": [{"name": "a", "loop": "yes"}]})", "/clips/0/loop",
                 "expected a boolean"},
        BadInput{"UnknownClip", R"({CLIPS, "states": [{"name": "A", "clip": "open"}]})",
                 "/states/0/clip", "no clip named 'open'"},
        BadInput{
            "StateTwice",
            R"({CLIPS, "states": [{"name": "A", "clip": "idle"}, {"name": "A", "clip": "idle"}]})",
            "/states/1/name", "a second state named 'A'"},
        BadInput{"SpeedString",
                 R"({CLIPS, "states": [{"name": "A", "clip": "idle", "speed": "fast"}]})",
                 "/states/0/speed", "expected a number"},
        BadInput{"UnknownDefault",
                 R"({CLIPS, "states": [{"name": "A", "clip": "idle"}], "default": "B"})",
                 "/default", "no state named 'B'"},
        BadInput{"TriggerNotString",
                 R"({CLIPS, "states": [{"name": "A", "clip": "idle"}], "triggers": [1]})",
                 "/triggers/0", "expected a string"},
        BadInput{
            "TransitionToUnknown",
            R"({CLIPS, "states": [{"name": "A", "clip": "idle"}], "transitions": [{"to": "B", "trigger": "t"}]})",
            "/transitions/0/to", "no state named 'B'"},
        BadInput{
            "TransitionFromUnknown",
            R"({CLIPS, "states": [{"name": "A", "clip": "idle"}], "transitions": [{"from": "B", "to": "A", "trigger": "t"}]})",
            "/transitions/0/from", "no state named 'B'"},
        BadInput{
            "TransitionWithoutCondition",
            R"({CLIPS, "states": [{"name": "A", "clip": "idle"}], "transitions": [{"to": "A"}]})",
            "/transitions/0", "a trigger or an exit_time"},
        BadInput{
            "NegativeExitTime",
            R"({CLIPS, "states": [{"name": "A", "clip": "idle"}], "transitions": [{"to": "A", "exit_time": -1}]})",
            "/transitions/0/exit_time", ">= 0"},
        BadInput{"MissingClipFile",
                 R"({"clips": ["no_such_clip_file.json"], "states": [{"name": "A", "clip": "a"}]})",
                 "/clips/0", "no_such_clip_file.json: cannot be read"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AnimationJsonTest, BrokenClipFileOfAControllerNamesBothFiles) {
  Write("close.json", R"({"name": "close", "length": true})");
  // The empty state list would be an error too, but the clip file is read first and its error is
  // the one expected.
  const auto path = Write("dialog.json", R"({"clips": ["close.json"], "states": []})");
  try {
    LoadController(path);
    FAIL();
  } catch (const assets::LoadError& e) {
    EXPECT_EQ(e.File(), path.string());
    EXPECT_EQ(e.Pointer(), "/clips/0");
    // The error's own file and pointer lead to the entry in the controller; the clip file's path,
    // pointer and message travel inside the detail. A reader can thus follow the fault from one
    // file to the other.
    EXPECT_NE(e.Detail().find((folder / "close.json").string() + ": /length: expected a number"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(AnimationJsonTest, MissingOrEmptyFileIsALoadError) {
  EXPECT_THROW(animation::LoadClip(folder / "absent.json"), assets::LoadError);
  // This file exists and can be read, so it gets past the opening and fails in the parser, unlike
  // the absent one above.
  const auto empty = Write("empty.json", "");
  try {
    animation::LoadClip(empty);
    FAIL();
  } catch (const assets::LoadError& e) {
    EXPECT_EQ(e.File(), empty.string());
    EXPECT_NE(e.Detail().find("not valid JSON"), std::string::npos);
  }
}

}  // namespace
