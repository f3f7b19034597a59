/*
 * Checks how controllers are made from templates and how the manager keeps track of them. The
 * first half asks for types whose template or controller is absent and registers broken template
 * files, expecting a logged error and an unchanged GUI each time. The second half opens real
 * dialogs and screens and looks at the history of names, the lookups by type and the ways of
 * closing. Log output is caught by LogLines objects, which hear only what is logged after they are
 * built.
 */
#include <gtest/gtest.h>

#include "gui/controllers/screen_message.h"
#include "gui/gui_templates.h"
#include "gui/modal.h"
#include "gui_fixture.h"
#include "pool/object_pool.h"

namespace guitest {
namespace {

class Factory : public GuiTest {};

TEST_F(Factory, ATypeWithoutATemplateLogsAndShowsNothing) {
  // A screen is opened first so that the stack has something in it that the failed dialog could
  // disturb. The failure must not leave a blocker behind either.
  Gui().Show<TestScreen>(DisplayMode::Screen);
  LogLines errors(logging::LogType::Error);
  EXPECT_EQ(Gui().Show<Unpooled>(DisplayMode::Dialog), nullptr);
  EXPECT_TRUE(errors.Has("No such gui in GuiPool: guitest::Unpooled"));
  EXPECT_EQ(StackText(), "TestScreen:Screen");
  EXPECT_EQ(Gui().ModalObject(), nullptr);
  EXPECT_EQ(Gui().TryGetOrCreate<Unpooled>(DisplayMode::Dialog), nullptr);
  Frame();
}

TEST_F(Factory, ATemplateWithoutItsControllerShowsNothing) {
  LogLines errors(logging::LogType::Error);
  // The NoController type is registered, so the failure comes from the template and not from an
  // unknown type.
  EXPECT_EQ(Gui().Show<NoController>(DisplayMode::Screen), nullptr);
  EXPECT_TRUE(errors.Has("guitest::NoController")) << "the error names the type";
  EXPECT_EQ(StackText(), "");
}

struct BadTemplate {
  // The file lies in testgui/bad; the pointer is the path to the faulty element inside the JSON,
  // and the detail is a further piece of text that the error must contain.
  const char* file;
  const char* pointer;
  const char* detail;
};

class BadTemplates : public Factory, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplates, AreRefusedAtLoadNamingTheFileAndThePointer) {
  LogLines errors(logging::LogType::Error);
  pool::ObjectPool* gui_pool = pool::ObjectPool::Find("GuiPool");
  ASSERT_NE(gui_pool, nullptr);
  const std::string id = std::string("testgui/bad/") + GetParam().file;
  EXPECT_FALSE(Tidewell::Gui::GuiTemplates::Register(*gui_pool, id));
  // Exactly one error per file is required, and this must be fatal because the next line reads the
  // first entry.
  ASSERT_EQ(errors.lines.size(), 1u);
  const std::string& line = errors.lines[0];
  EXPECT_NE(line.find(GetParam().file), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().pointer), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().detail), std::string::npos) << line;
  // A template is known by its file name without the extension, so "BadField.json" would have
  // become "BadField". A refused file must not leave such an entry in the pool.
  EXPECT_FALSE(gui_pool->HasTemplate(
      std::string(GetParam().file).substr(0, std::string(GetParam().file).find('.'))));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTemplates,
    ::testing::Values(BadTemplate{"UnknownComponent.json", "/components/1/type", "NoSuchWidget"},
                      BadTemplate{"BadField.json", "/children/0/components/0/fields/fontSize",
                                  "expected"}),
    [](const auto& info) {
      // GoogleTest does not accept a dot in a parameterised test name, so the extension is cut
      // off.
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

TEST_F(Factory, AFolderWithBadTemplatesRegistersTheGoodOnes) {
  LogLines errors(logging::LogType::Error);
  engine::SceneObject& object = Engine().CreateObject("OtherPool");
  // A fresh pool is used because GuiPool was already filled during set-up, which would make the
  // check for TestScreen pass by itself.
  auto& other = object.AddComponent<pool::ObjectPool>("OtherPool");
  EXPECT_EQ(Tidewell::Gui::GuiTemplates::RegisterFolder(other, "testgui/bad"), 0);
  // The error count is read before the second folder is registered, so it covers the two bad files
  // alone.
  EXPECT_EQ(errors.lines.size(), 2u);
  EXPECT_GT(Tidewell::Gui::GuiTemplates::RegisterFolder(other, "testgui"), 5);
  EXPECT_TRUE(other.HasTemplate("TestScreen"));
}

TEST_F(Factory, TheNestedNamespaceTypeMapsToItsLastNameSegment) {
  EXPECT_EQ(Tidewell::Gui::GuiType::Of<TestScreen>().name, "TestScreen");
  EXPECT_EQ(Tidewell::Gui::GuiType::Of<Tidewell::Gui::Controllers::ScreenMessage>().name,
            "ScreenMessage");
}

class History : public GuiTest {};

// Six rounds of two dialogs make twelve openings, of which the two oldest names drop out. Index 0
// is the last one opened, OtherDialog, and index 1 the TestDialog before it.
TEST_F(History, KeepsTheTenNewestNamesNewestFirst) {
  EXPECT_EQ(Gui().LastOpenedGui(), "");
  for (int i = 0; i < 6; ++i) {
    Gui().Show<TestDialog>(DisplayMode::Dialog);
    Gui().Show<OtherDialog>(DisplayMode::Dialog);
  }
  EXPECT_EQ(Gui().OpenedGui().size(), 10u);
  EXPECT_EQ(Gui().LastOpenedGui(), "OtherDialog");
  EXPECT_EQ(Gui().OpenedGui()[1], "TestDialog");
}

TEST_F(History, LookupsFindTheLowestOfATypeAndWaitWhenAsked) {
  auto* first = Gui().Show<TestDialog>(DisplayMode::Dialog);
  Gui().Show<TestDialog>(DisplayMode::Dialog);
  // With two dialogs of the same type stacked, the lookup must give the one opened first.
  // TryGetOrCreate must find that same one too, and so skip its init callback.
  EXPECT_EQ(Gui().TryGet<TestDialog>(), first);
  EXPECT_EQ(Gui().GetAll<TestDialog>().size(), 2u);
  EXPECT_EQ(Gui().GetAll<Counting>().size(), 2u) << "a base type finds what derives from it";
  EXPECT_EQ(Gui().TryGetOrCreate<TestDialog>(
                DisplayMode::Dialog,
                [](TestDialog*) { ADD_FAILURE() << "no init for a controller already there"; }),
            first);

  TestScreen* found = nullptr;
  // With false the request ends at once, so the screen opened further down must not be needed to
  // settle it.
  Gui().TryGet<TestScreen>([&](TestScreen* s) { found = s; }, false);
  EXPECT_EQ(found, nullptr);
  int calls = 0;
  // With true the request stays pending. The callback must stay silent for as long as there is no
  // such screen, then run once and not again on the following frames.
  Gui().TryGet<TestScreen>(
      [&](TestScreen* s) {
        found = s;
        ++calls;
      },
      true);
  Frames(3);
  EXPECT_EQ(calls, 0);
  auto* screen = Gui().Show<TestScreen>(DisplayMode::Screen);
  Frames(3);
  EXPECT_EQ(found, screen);
  EXPECT_EQ(calls, 1);
}

TEST_F(History, ClosingWhatIsNotStackedWarnsAndChangesNothing) {
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  Gui().Close(dialog, false);
  // Listening starts after the first close, so the warning can only come from the second one.
  LogLines warnings(logging::LogType::Warning);
  Gui().Close(dialog, false);
  EXPECT_TRUE(warnings.Has("Cannot close screen guitest::TestDialog. It's not in the GUI stack"));
}

TEST_F(History, CloseAllExceptKeepsTheListedTypesAndTheBlockerWhenAsked) {
  Gui().Show<TestScreen>(DisplayMode::Screen);
  Gui().Show<TestDialog>(DisplayMode::Dialog);
  Gui().Show<OtherDialog>(DisplayMode::Dialog);
  // The blocker is kept by listing Modal among the types. With an empty list, as in the later
  // call, the blocker goes together with the rest, and this is checked without stepping a frame.
  Gui().CloseAllExcept({typeid(TestScreen), typeid(OtherDialog), typeid(Tidewell::Gui::Modal)});
  EXPECT_EQ(StackText(), "TestScreen:Screen,OtherDialog:Dialog");
  EXPECT_NE(Gui().ModalObject(), nullptr);
  Gui().ImmediatelyCloseAllExcept({});
  EXPECT_EQ(StackText(), "");
  EXPECT_EQ(Gui().ModalObject(), nullptr);
}

}  // namespace
}  // namespace guitest
