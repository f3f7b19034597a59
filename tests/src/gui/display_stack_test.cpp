/*
 * Checks where each display mode puts a controller in the stack and what it does to those already
 * there. Two tables drive most of it: one shows some controllers, then one more, and the other
 * closes one and looks at what comes back. The cases give types by name, and ShowNamed turns each
 * into a typed Show call. The outcome is compared as the stack's text, the set of hidden names,
 * the presence of the modal object and a count of events. The stack's text lists Type:Mode pairs
 * from the bottom to the top.
 */
#include <gtest/gtest.h>

#include <set>

#include "gui/modal.h"
#include "gui_fixture.h"

namespace guitest {
namespace {

using Tidewell::Gui::GuiControllerBase;

class DisplayStack : public GuiTest {
 protected:
  // Shows a controller of the type named (one of the test types) with the mode.
  GuiController* ShowNamed(const std::string& name, DisplayMode mode) {
    // Show takes the type as a template argument, so a name from a table has to be matched by
    // hand. A new test type needs its own line here before a case can use it.
    if (name == "TestScreen") return Gui().Show<TestScreen>(mode);
    if (name == "OtherScreen") return Gui().Show<OtherScreen>(mode);
    if (name == "TestDialog") return Gui().Show<TestDialog>(mode);
    if (name == "OtherDialog") return Gui().Show<OtherDialog>(mode);
    if (name == "ThirdDialog") return Gui().Show<ThirdDialog>(mode);
    if (name == "TestOverlay") return Gui().Show<TestOverlay>(mode);
    ADD_FAILURE() << "no test type " << name;
    return nullptr;
  }
  // Goes by the dynamic type of each controller, which gives the concrete test type and not the
  // base class. Entries without a controller are passed over, and a set leaves the stack's order
  // out of the comparison.
  std::set<std::string> HiddenNames() {
    std::set<std::string> out;
    for (const auto& e : Gui().Stack())
      if (e.Controller && e.Controller->IsHidden())
        out.insert(engine::ShortTypeName(typeid(*e.Controller)));
    return out;
  }
};

struct Shown {
  std::string type;
  DisplayMode mode;
};

// One row of the first table. The controllers in before are shown in order, then the one under
// test, and the other fields describe the state right after that last show.
struct ModeCase {
  const char* name;
  std::vector<Shown> before;
  Shown shown;
  const char* stack;             // after showing
  std::set<std::string> hidden;  // stacked controllers hidden after showing
  bool blocker;
  int top_changes;  // TopChanged raised by the last show (closes that end at once count too)
};

// Makes GoogleTest print a failing case by its name rather than as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class DisplayModes : public DisplayStack, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayModes, WhatEachModeDoesToWhatIsShown) {
  const ModeCase& c = GetParam();
  for (const Shown& s : c.before) ASSERT_NE(ShowNamed(s.type, s.mode), nullptr);
  int top_changes = 0;
  // Added only now, so that the shows that prepare the case are not counted.
  Gui().AddTopChanged(Tidewell::Common::Delegate<void(GuiControllerBase*)>::FromCallable(
      [&](GuiControllerBase*) { ++top_changes; }));
  GuiController* shown = ShowNamed(c.shown.type, c.shown.mode);
  ASSERT_NE(shown, nullptr);
  // No frame has passed since the show, so the order, the hiding and the blocker have to be
  // settled within Show itself.
  EXPECT_EQ(StackText(), c.stack);
  EXPECT_EQ(HiddenNames(), c.hidden);
  EXPECT_EQ(Gui().ModalObject() != nullptr, c.blocker);
  EXPECT_EQ(top_changes, c.top_changes);
  Frame();
  // Whatever left the stack has gone back to the pool (the test templates close at once).
  for (const Shown& s : c.before)
    if (std::string(c.stack).find(s.type + ":") == std::string::npos)
      EXPECT_FALSE(Engine().Find("GuiPool")->FindChild(s.type)->ActiveSelf()) << s.type;
}

const DisplayMode kScreen = DisplayMode::Screen, kDialog = DisplayMode::Dialog,
                  kAddFront = DisplayMode::DialogAddFront,
                  kCloseOthers = DisplayMode::DialogCloseOthers,
                  kHideScreen = DisplayMode::DialogHideScreen,
                  kPersistent = DisplayMode::Persistent;

// The counts of top changes follow from what closes and what ends up on top. A screen replacing a
// screen gives 2, one for the close and one for the newcomer. A screen slipped under the overlay
// gives 0, as the overlay stays on top. Closing two dialogs for a new one gives 3. The blocker is
// there whenever a dialog is left in the stack, whichever of the dialog modes it was shown with.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayModes,
    ::testing::Values(
        ModeCase{"ScreenClosesTheOpenScreen",
                 {{"TestScreen", kScreen}},
                 {"OtherScreen", kScreen},
                 "OtherScreen:Screen",
                 {},
                 false,
                 2},
        ModeCase{"ScreenGoesBelowThePersistentOverlay",
                 {{"TestOverlay", kPersistent}},
                 {"TestScreen", kScreen},
                 "TestScreen:Screen,TestOverlay:Persistent",
                 {},
                 false,
                 0},
        ModeCase{"PersistentStaysOnTop",
                 {{"TestScreen", kScreen}},
                 {"TestOverlay", kPersistent},
                 "TestScreen:Screen,TestOverlay:Persistent",
                 {},
                 false,
                 1},
        ModeCase{"DialogLeavesEverythingAsItIs",
                 {{"TestScreen", kScreen}, {"TestDialog", kDialog}},
                 {"ThirdDialog", kDialog},
                 "TestScreen:Screen,TestDialog:Dialog,ThirdDialog:Dialog",
                 {},
                 true,
                 1},
        ModeCase{
            "AddFrontHidesTheOtherDialogs",
            {{"TestScreen", kScreen}, {"TestDialog", kDialog}, {"OtherDialog", kDialog}},
            {"ThirdDialog", kAddFront},
            "TestScreen:Screen,TestDialog:Dialog,OtherDialog:Dialog,ThirdDialog:DialogAddFront",
            {"TestDialog", "OtherDialog"},
            true,
            1},
        ModeCase{"CloseOthersClosesTheOtherDialogs",
                 {{"TestScreen", kScreen}, {"TestDialog", kDialog}, {"OtherDialog", kAddFront}},
                 {"ThirdDialog", kCloseOthers},
                 "TestScreen:Screen,ThirdDialog:DialogCloseOthers",
                 {},
                 true,
                 3},
        ModeCase{"HideScreenHidesScreensAndDialogs",
                 {{"TestScreen", kScreen}, {"TestDialog", kDialog}},
                 {"ThirdDialog", kHideScreen},
                 "TestScreen:Screen,TestDialog:Dialog,ThirdDialog:DialogHideScreen",
                 {"TestScreen", "TestDialog"},
                 true,
                 1}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayStack, ScreenShownUnderAnOverlayIsDrawnBelowIt) {
  auto* overlay = Gui().Show<TestOverlay>(kPersistent);
  auto* screen = Gui().Show<TestScreen>(kScreen);
  // Later siblings are drawn over earlier ones, so the screen must come directly before the
  // overlay although it was shown after it.
  EXPECT_EQ(screen->Owner().SiblingIndex() + 1, overlay->Owner().SiblingIndex());
}

// One row of the second table: what is shown, in order, which type is then closed, and the state a
// frame later.
struct CloseCase {
  const char* name;
  std::vector<Shown> shown;
  const char* close;  // the type closed
  const char* stack;
  std::set<std::string> hidden;
  bool blocker;
  int unhidden;  // controllers shown again by the close
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class Closing : public DisplayStack, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, ClosingADialogShowsWhatItHid) {
  const CloseCase& c = GetParam();
  std::vector<GuiController*> controllers;
  // Keeps the pointers from the shows, so that each controller can be watched and closed through
  // its base class.
  for (const Shown& s : c.shown) controllers.push_back(ShowNamed(s.type, s.mode));
  // The listeners are added once all the shows are done, so the hiding that those did is not seen.
  // Only changes to not hidden are counted.
  int reopened = 0;
  for (GuiController* controller : controllers)
    controller->HiddenStateChanged.Add(Tidewell::Common::Delegate<void(bool)>::FromCallable(
        [&](bool hidden) { reopened += hidden ? 0 : 1; }));
  // The types within a case differ, so the name picks out exactly one controller to close.
  for (GuiController* controller : controllers)
    if (engine::ShortTypeName(typeid(*controller)) == c.close) Gui().Close(controller, true);
  Frame();
  EXPECT_EQ(StackText(), c.stack);
  EXPECT_EQ(HiddenNames(), c.hidden);
  EXPECT_EQ(Gui().ModalObject() != nullptr, c.blocker);
  EXPECT_EQ(reopened, c.unhidden);
}

// In the first case no dialog is left, so the screen returns and the blocker goes. In the second
// the uncovered dialog returns and, being a dialog itself, keeps the blocker up. In the last the
// closed dialog was the hidden one: the top dialog stays as it was, and leaving the stack must not
// count as being shown again, hence 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Closing,
    ::testing::Values(
        CloseCase{"LastHideScreenDialogBringsTheScreenBack",
                  {{"TestScreen", kScreen}, {"TestDialog", kHideScreen}},
                  "TestDialog",
                  "TestScreen:Screen",
                  {},
                  false,
                  1},
        CloseCase{"AddFrontBringsTheDialogBelowBack",
                  {{"TestScreen", kScreen}, {"TestDialog", kDialog}, {"OtherDialog", kAddFront}},
                  "OtherDialog",
                  "TestScreen:Screen,TestDialog:Dialog",
                  {},
                  true,
                  1},
        CloseCase{"ClosingTheHiddenDialogLeavesTheTopOneAlone",
                  {{"TestScreen", kScreen}, {"TestDialog", kDialog}, {"OtherDialog", kAddFront}},
                  "TestDialog",
                  "TestScreen:Screen,OtherDialog:DialogAddFront",
                  {},
                  true,
                  0}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace guitest
