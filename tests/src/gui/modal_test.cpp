/*
 * Checks the blocker that the GUI keeps directly beneath the top dialog. It takes touches that
 * miss the dialog, closes the dialog on a click unless that dialog is modal, and moves as the
 * stack changes. The tests either click at screen positions and compare click counts and
 * StackText, or read sorting orders and sibling indices directly.
 */
#include <gtest/gtest.h>

#include "gui/modal.h"
#include "gui_fixture.h"
#include "rx/unit.h"

namespace guitest {
namespace {

class ModalBlocker : public GuiTest {
 protected:
  // Counts the clicks of a controller's button.
  static void CountClicks(GuiController& c, int& clicks) {
    // The handler keeps a reference to the counter, so the counter has to live as long as the
    // button can still be clicked.
    ButtonOf(c).Clicks().Subscribe([&clicks] { ++clicks; });
  }
};

TEST_F(ModalBlocker, TouchesBelowADialogReachTheBlockerNotTheScreen) {
  auto* screen = Gui().Show<TestScreen>(DisplayMode::Screen);
  int screen_clicks = 0;
  CountClicks(*screen, screen_clicks);
  const math::Vector2 middle = CentreOf(ButtonOf(*screen).Owner());
  Click(middle);
  EXPECT_EQ(screen_clicks, 1);

  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  dialog->SetIsModal(true);
  Frame();
  Click(middle);
  EXPECT_EQ(screen_clicks, 1) << "the blocker took the touch";
  EXPECT_EQ(StackText(), "TestScreen:Screen,TestDialog:Dialog") << "a modal dialog stays";

  dialog->SetIsModal(false);
  // The click has two effects to tell apart: the dialog closes, yet the screen's button under the
  // same point does not receive it, so the count stays at 1.
  Click(middle);
  Frame();
  EXPECT_EQ(screen_clicks, 1);
  EXPECT_EQ(StackText(), "TestScreen:Screen") << "a click on the blocker closed the dialog";
  Click(middle);
  EXPECT_EQ(screen_clicks, 2) << "with the dialog gone the screen is reachable again";
}

TEST_F(ModalBlocker, TheDialogItselfStillTakesTouches) {
  Gui().Show<TestScreen>(DisplayMode::Screen);
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  int dialog_clicks = 0;
  CountClicks(*dialog, dialog_clicks);
  Frame();
  Click(CentreOf(ButtonOf(*dialog).Owner()));
  EXPECT_EQ(dialog_clicks, 1);
  EXPECT_EQ(StackText(), "TestScreen:Screen,TestDialog:Dialog");
}

TEST_F(ModalBlocker, DialogsSortAboveEachOtherAndTheBlockerSitsJustBeneathTheTop) {
  Gui().Show<TestScreen>(DisplayMode::Screen);
  auto* first = Gui().Show<TestDialog>(DisplayMode::Dialog);
  auto* second = Gui().Show<OtherDialog>(DisplayMode::Dialog);
  // Dialogs take steps of two, here 2 and 4, which leaves 3 free for the blocker between them.
  EXPECT_EQ(first->SortingOrder(), 2);
  EXPECT_EQ(second->SortingOrder(), 4);
  // A controller's own order is relative; its canvas carries that number added to the order of the
  // static canvas.
  const int base = Gui().GetStaticCanvas()->CanvasObject()->SortingOrder();
  EXPECT_EQ(first->OwnCanvas()->SortingOrder(), base + 2);
  EXPECT_EQ(second->OwnCanvas()->SortingOrder(), base + 4);
  engine::SceneObject* modal = Gui().ModalObject();
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->GetComponent<ui::Canvas>()->SortingOrder(), base + 3);
  EXPECT_EQ(modal->SiblingIndex() + 1, second->Owner().SiblingIndex());
  EXPECT_EQ(modal->GetComponent<Tidewell::Gui::Modal>()->Dialog(), second);
  EXPECT_EQ(Gui().GetCurrentMaxSortingOrder(), 4);
}

TEST_F(ModalBlocker, CloseOthersKeepsTheBlockerDirectlyBeneathTheNewDialog) {
  Gui().Show<TestScreen>(DisplayMode::Screen);
  Gui().Show<TestDialog>(DisplayMode::Dialog);
  Gui().Show<OtherDialog>(DisplayMode::Dialog);
  auto* third = Gui().Show<ThirdDialog>(DisplayMode::DialogCloseOthers);
  Frame();
  engine::SceneObject* modal = Gui().ModalObject();
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->SiblingIndex() + 1, third->Owner().SiblingIndex());
  // With the other dialogs closed, the third starts again at 2 instead of stacking up to 6.
  EXPECT_EQ(third->OwnCanvas()->SortingOrder(),
            Gui().GetStaticCanvas()->CanvasObject()->SortingOrder() + 2);
  EXPECT_EQ(modal->GetComponent<Tidewell::Gui::Modal>()->Dialog(), third);
}

}  // namespace
}  // namespace guitest
