/*
 * Checks the full-screen fade, which is driven through the commands of the GUI contract and
 * observed as the alpha of the static canvas's fade group. Each test issues a command, steps
 * frames for a stretch of time and then looks at alpha, callbacks or clicks. A command does
 * nothing visible until frames are stepped.
 */
#include <gtest/gtest.h>

#include "gui_fixture.h"

namespace guitest {
namespace {

class Fade : public GuiTest {
 protected:
  ui::CanvasGroup& Group() { return *Gui().GetStaticCanvas()->FadeCanvasGroup(); }
};

TEST_F(Fade, FadesInOnUnscaledTimeAndCallsBackOnce) {
  Engine().SetTimeScale(0);  // a paused game still fades
  int done = 0;
  // Fifteen frames reach half of the 0.5 seconds, and eighteen more go past the end at 0.55, so
  // the callback has to come in the second stretch.
  Gui().Contract()->DoFadeIn.Execute({0.5f, [&] { ++done; }});
  Seconds(0.25);
  EXPECT_GT(Group().Alpha(), 0.2f);
  EXPECT_LT(Group().Alpha(), 1.0f);
  EXPECT_EQ(done, 0);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Group().Alpha(), 1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Group().Owner().SiblingIndex() + 1,
            static_cast<int>(Group().Owner().Parent()->ChildCount()));
}

TEST_F(Fade, ASecondFadeStopsTheFirstWhereItStands) {
  int first = 0, second = 0;
  Gui().Contract()->DoFadeIn.Execute({1.0f, [&] { ++first; }});
  Seconds(0.5);
  const float reached = Group().Alpha();
  Gui().Contract()->DoFadeOut.Execute({0.5f, [&] { ++second; }});
  Frame();
  // The fade out has to start from the alpha reached so far; a jump to full alpha first would fail
  // here.
  EXPECT_LE(Group().Alpha(), reached);
  // By now more than 1.5 seconds have passed since the first fade began, so its callback would
  // have run if it were still alive.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Group().Alpha(), 0.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Fade, ABlockingFadeTakesTouchesUntilItHasFadedOut) {
  auto* screen = Gui().Show<TestScreen>(DisplayMode::Screen);
  int clicks = 0;
  ButtonOf(*screen).Clicks().Subscribe([&] { ++clicks; });
  const math::Vector2 middle = CentreOf(ButtonOf(*screen).Owner());
  // Blocking stays on for the rest of the test; the second click gets through because the fade is
  // out, not because the flag was cleared.
  Gui().Contract()->IsFadeEffectBlocking.SetValue(true);
  Gui().Contract()->DoFadeIn.Execute({0.2f, nullptr});
  Seconds(0.3);
  Click(middle);
  EXPECT_EQ(clicks, 0);
  Gui().Contract()->DoFadeOut.Execute({0.2f, nullptr});
  Seconds(0.3);
  Click(middle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Fade, ADeactivatedManagerNoLongerHearsTheCommands) {
  Gui().Owner().SetActive(false);
  Gui().Contract()->DoFadeIn.Execute({0.1f, nullptr});
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Group().Alpha(), 0.0f);
  Gui().Owner().SetActive(true);
  Gui().Contract()->DoFadeIn.Execute({0.1f, nullptr});
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Group().Alpha(), 1.0f);
}

TEST_F(Fade, TheContractIsRegisteredAndPointsAtTheManager) {
  auto contract = Quenby::Common::Modules::All().Resolve<Tidewell::Gui::CGUI>();
  ASSERT_NE(contract, nullptr);
  // The cast gives both sides the interface type, so the same base pointer is compared.
  EXPECT_EQ(contract->GuiManager.Value(), static_cast<Tidewell::Gui::IGuiManager*>(&Gui()));
}

}  // namespace
}  // namespace guitest
