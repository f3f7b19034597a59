/*
 * Checks that a closed controller goes back to a pool and that the next Show of its type returns
 * the same object in a fresh state. The tests compare pointers to prove the reuse, then look at
 * what could leak from one showing to the next: subscriptions, scale, position, the hidden flag,
 * sorting order and canvas. A frame runs between each close and the next showing.
 */
#include <gtest/gtest.h>

#include "gui_fixture.h"
#include "rx/subject.h"

namespace guitest {
namespace {

class PooledReuse : public GuiTest {};

TEST_F(PooledReuse, ShowingAgainReusesTheObjectAndInitRunsForEveryShowing) {
  auto* first = Gui().Show<TestDialog>(DisplayMode::Dialog);
  EXPECT_EQ(first->inits, 1) << "the first showing runs Init too";
  engine::SceneObject* object = &first->Owner();
  Gui().Close(first, true);
  Frame();
  EXPECT_FALSE(object->ActiveSelf());
  auto* second = Gui().Show<TestDialog>(DisplayMode::Dialog);
  EXPECT_EQ(second, first);
  EXPECT_EQ(&second->Owner(), object);
  // The counter lives in the reused object and is not reset, so 2 means one Init for each showing.
  EXPECT_EQ(second->inits, 2);
}

TEST_F(PooledReuse, NothingOfAShowingIsLeftForTheNext) {
  rx::Subject<int> source;
  int delivered = 0;
  auto* screen = Gui().Show<TestScreen>(DisplayMode::Screen);
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::DialogHideScreen);
  // The pooled object is not destroyed, so the close itself has to end this subscription.
  dialog->LifetimeDisposables().Add(source.Subscribe([&](int) { ++delivered; }));
  Gui().Show<OtherDialog>(DisplayMode::DialogAddFront);  // hides the first dialog
  ASSERT_TRUE(dialog->IsHidden());
  dialog->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  // A bulk close shows nothing again: the hidden dialog goes back to the pool hidden.
  Gui().CloseAll();
  Frame();
  source.OnNext(1);
  EXPECT_EQ(delivered, 0) << "the subscription of the last showing ended with it";

  auto* again = Gui().Show<TestDialog>(DisplayMode::Dialog);
  ASSERT_EQ(again, dialog);
  EXPECT_FALSE(again->IsHidden());
  EXPECT_TRUE(again->OwnCanvas()->Enabled());
  EXPECT_EQ(again->GetTransform().LocalScale(), (math::Vector3{1, 1, 1}));
  EXPECT_EQ(again->SortingOrder(), 2) << "sorted anew, from an empty stack";
  EXPECT_TRUE(again->IsDialogOpened());

  // Shown as a screen next time, it draws in the static canvas again.
  Gui().Close(again, true);
  Frame();
  Frame();
  auto* as_screen = Gui().Show<TestDialog>(DisplayMode::Screen);
  ASSERT_EQ(as_screen, dialog);
  Frame();
  // The accessor and the component are checked separately, since a cleared pointer alone would not
  // prove that the canvas has left the object.
  EXPECT_EQ(as_screen->OwnCanvas(), nullptr);
  EXPECT_EQ(as_screen->GetComponent<ui::Canvas>(), nullptr) << "the canvas added for dialogs went";
  EXPECT_EQ(as_screen->SortingOrder(), 0);
  (void)screen;
}

TEST_F(PooledReuse, AHiddenScreenClosedInBulkComesBackInPlace) {
  auto* screen = Gui().Show<TestScreen>(DisplayMode::Screen);
  Gui().Show<TestDialog>(DisplayMode::DialogHideScreen);
  ASSERT_TRUE(screen->IsHidden());
  // Hiding moves the screen to x = 5000, so reuse has to bring it back to the origin as well as
  // clear the flag.
  EXPECT_EQ(screen->ThisRectTransform()->AnchoredPosition().x, 5000);
  Gui().CloseAll();
  Frame();
  auto* again = Gui().Show<TestScreen>(DisplayMode::Screen);
  ASSERT_EQ(again, screen);
  EXPECT_FALSE(again->IsHidden());
  EXPECT_EQ(again->ThisRectTransform()->AnchoredPosition(), (math::Vector2{0, 0}));
}

TEST_F(PooledReuse, AnImmediateCloseDoesNotRunALeftoverCloseAction) {
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  Gui().Close(dialog, true);  // sets the manager's close action
  Frame();
  auto* again = Gui().Show<TestDialog>(DisplayMode::Dialog);
  ASSERT_EQ(again, dialog);
  // A Ref turns false when its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::SceneObject> object(&again->Owner());
  again->CloseImmediate();
  Frame();
  EXPECT_TRUE(object) << "still pooled, not destroyed by a second despawn";
  EXPECT_EQ(Gui().Show<TestDialog>(DisplayMode::Dialog), dialog);
}

}  // namespace
}  // namespace guitest
