/*
 * Checks what the back button does to the stack of open screens, overlays and dialogs. Back
 * injects a press and runs frames, and StackText then shows which entries are left. Dialogs
 * consume the press and close one at a time from the top, while screens and overlays let it pass.
 * The processing can also be switched off, with priorities deciding which request counts.
 */
#include <gtest/gtest.h>

#include "gui_fixture.h"

namespace guitest {
namespace {

class BackButton : public GuiTest {
 protected:
  // Two frames run after the press, so the input and whatever it closes have been handled before a
  // test reads the stack.
  void Back() {
    ui::PointerInput::InjectBackButton();
    Frame();
    Frame();
  }
};

TEST_F(BackButton, ThePressClosesOnlyTheTopmostDialog) {
  Gui().Show<TestScreen>(DisplayMode::Screen);
  Gui().Show<TestDialog>(DisplayMode::Dialog);
  Gui().Show<OtherDialog>(DisplayMode::Dialog);
  Back();
  EXPECT_EQ(StackText(), "TestScreen:Screen,TestDialog:Dialog");
  Back();
  EXPECT_EQ(StackText(), "TestScreen:Screen");
  EXPECT_EQ(Gui().ModalObject(), nullptr);
}

TEST_F(BackButton, ScreensAndOverlaysPassThePressOnAndNobodyTakesIt) {
  Gui().Show<TestOverlay>(DisplayMode::Persistent);
  Gui().Show<TestScreen>(DisplayMode::Screen);
  int heard = 0;
  // This listener is added beside the GUI's own handling and must hear the press exactly once.
  Gui().AddOnBackButton(Tidewell::Common::Delegate<void()>::FromCallable([&] { ++heard; }));
  Back();
  EXPECT_EQ(heard, 1) << "other listeners hear the same press";
  EXPECT_EQ(StackText(), "TestScreen:Screen,TestOverlay:Persistent");
}

TEST_F(BackButton, AScreenAnswersFalseAndADialogClosesAndAnswersTrue) {
  auto* screen = Gui().Show<TestScreen>(DisplayMode::Screen);
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::DialogAddFront);
  // The handlers are called directly here, without input or frames, so the answers and the closing
  // belong to the calls themselves.
  EXPECT_FALSE(screen->OnAndroidBackButton());
  EXPECT_TRUE(dialog->OnAndroidBackButton());
  EXPECT_EQ(StackText(), "TestScreen:Screen");
}

struct PriorityCase {
  const char* name;
  std::vector<std::pair<bool, int>> calls;  // (disable, priority); priority -1: no priority
  bool closes;                              // a back press still closes the dialog
};

void PrintTo(const PriorityCase& c, std::ostream* os) {
  *os << c.name;
}

class BackPriorities : public BackButton, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(BackPriorities, ProcessingIsSwitchedByTheHighestPriority) {
  Gui().Show<TestScreen>(DisplayMode::Screen);
  Gui().Show<TestDialog>(DisplayMode::Dialog);
  for (auto [disable, priority] : GetParam().calls) {
    // A negative priority marks the overload without a priority, which applies whatever was set
    // before.
    if (priority < 0) {
      Gui().DisableBackButtonProcessing(disable);
    } else {
      Gui().DisableBackButtonProcessing(disable, priority);
    }
  }
  Back();
  // Compares two booleans, whether only the screen is left and whether the case expects that.
  EXPECT_EQ(StackText() == "TestScreen:Screen", GetParam().closes) << StackText();
}

// A request counts when its priority is at least that of the last one applied. After disabling
// with 5, enabling with 1 is ignored, while 5 or 7 switches the processing on again.
INSTANTIATE_TEST_SUITE_P(
    Table, BackPriorities,
    ::testing::Values(PriorityCase{"Disabled", {{true, 5}}, false},
                      PriorityCase{"LowerPriorityIsIgnored", {{true, 5}, {false, 1}}, false},
                      PriorityCase{"EqualPriorityApplies", {{true, 5}, {false, 5}}, true},
                      PriorityCase{"HigherPriorityApplies", {{true, 5}, {false, 7}}, true},
                      PriorityCase{"PlainSwitchIgnoresPriority", {{true, 5}, {false, -1}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace guitest
