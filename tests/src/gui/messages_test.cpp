/*
 * Exercises the message overlay and the tab manager through the shared GuiTest fixture. The
 * message tests push lines through Gui(), advance time with Seconds or Frame, and read the outcome
 * back from the overlay's Column and Connection children. The tab tests instantiate a template
 * whose tabs run actions registered by name, and a target component records which of them ran.
 * Timing checks sit on either side of a boundary, such as 2.9 s and 3.1 s for a line that lives 3
 * s.
 */
#include <gtest/gtest.h>

#include "assets/database.h"
#include "gui/controllers/message_element.h"
#include "gui/controllers/screen_message.h"
#include "gui/data/action_entry.h"
#include "gui/dialog_tabs_manager.h"
#include "gui/gui_effect_state.h"
#include "gui/gui_templates.h"
#include "gui_fixture.h"
#include "ui/text.h"

namespace guitest {
namespace {

using Tidewell::Gui::Controllers::ScreenMessage;
using Tidewell::Gui::Controllers::Elements::MessageElement;

class Messages : public GuiTest {
 protected:
  // Dereferences the lookup unchecked, so a test must have shown a message, a warning or a
  // connecting report before it calls this or the helpers built on it.
  ScreenMessage& Overlay() { return *Gui().TryGet<ScreenMessage>(); }
  engine::SceneObject& Column() { return *Overlay().Owner().FindChild("Column"); }
  std::vector<MessageElement*> Lines() {
    std::vector<MessageElement*> out;
    // An object whose destruction is requested can still be in the child list, so it is left out;
    // a line that is merely hiding is still returned. The order is that of the children, which
    // puts the oldest line at index 0.
    for (engine::SceneObject* child : Column().Children())
      if (!child->IsDestroyRequested()) out.push_back(child->GetComponent<MessageElement>());
    return out;
  }
  static std::string TextOf(MessageElement& line) {
    return line.Owner().GetComponentInChildren<ui::Text>()->GetText();
  }
  engine::SceneObject& Connection() { return *Overlay().Owner().FindChild("Connection"); }
};

TEST_F(Messages, TheOverlayIsMadeOnFirstUseAndKeepsToItsPersistentPlace) {
  Gui().Show<TestScreen>(DisplayMode::Screen);
  Gui().ShowMessage("hello");
  EXPECT_EQ(StackText(), "TestScreen:Screen,ScreenMessage:Persistent");
  Gui().Show<OtherScreen>(DisplayMode::Screen);
  Frame();
  EXPECT_EQ(StackText(), "OtherScreen:Screen,ScreenMessage:Persistent");
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(TextOf(*Lines()[0]), "hello");
}

TEST_F(Messages, ASixthLineHidesTheOldestAndHiddenLinesStillCount) {
  // Five lines are the most that stay up together, so none of these may be hiding yet; the next
  // one makes six.
  for (int i = 0; i < 5; ++i) Gui().ShowMessage("line " + std::to_string(i));
  for (auto* line : Lines()) EXPECT_FALSE(line->IsHiding());
  Gui().ShowMessage("line 5");
  auto lines = Lines();
  EXPECT_TRUE(lines[0]->IsHiding());
  EXPECT_FALSE(lines[1]->IsHiding());
  Gui().ShowMessage("line 6");  // the hiding line is still a child: the next-oldest goes too
  lines = Lines();
  EXPECT_TRUE(lines[1]->IsHiding());
  // Seven lines were shown and two are hiding, so five remain once both hide animations have
  // ended.
  Seconds(0.5);
  EXPECT_EQ(Lines().size(), 5u) << "quick hides end in Kill";
}

TEST_F(Messages, LinesSlideUpAndLeaveAfterTheirTime) {
  Gui().ShowMessage("hello");
  auto& column = static_cast<engine::RectTransform&>(Column().GetTransform());
  // Read before a frame runs: the column drops to 300 - 68 = 232 as soon as the line is added, and
  // the slide then carries it back to 300.
  EXPECT_EQ(column.AnchoredPosition(), (math::Vector2{0, 300 - 68})) << "lowered by a line";
  Seconds(0.3);
  EXPECT_EQ(column.AnchoredPosition(), (math::Vector2{0, 300}));
  // This makes 2.8 s in all, still inside the line's 3 s; the further second leads to 3.8 s, which
  // leaves time for the hide animation.
  Seconds(2.5);
  EXPECT_EQ(Lines().size(), 1u);
  Seconds(1.0);
  EXPECT_EQ(Lines().size(), 0u) << "3 s, then the hide animation";
}

TEST_F(Messages, AtTheLowestQualityLinesComeAndGoWithoutAnimation) {
  render::QualityLevels::SetQualityLevel(0);
  Gui().ShowMessage("plain");
  auto& column = static_cast<engine::RectTransform&>(Column().GetTransform());
  const math::Vector2 before = column.AnchoredPosition();
  Seconds(2.9);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(column.AnchoredPosition(), before) << "no slide";
  // At 3.1 s in all the line must already be gone, which leaves a hide animation next to no time.
  Seconds(0.2);
  EXPECT_EQ(Lines().size(), 0u) << "killed directly after 3 s";
}

TEST_F(Messages, KindsOfLineHaveTheirColours) {
  Gui().ShowAlert("alert");
  Gui().ShowMessage("message");
  // With a delay of 0 the warning is in the column at once, so three lines can be counted without
  // running a frame.
  Gui().ShowWarning("warning", 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  auto colour = [](MessageElement* line) {
    return line->Owner().GetComponentInChildren<ui::Text>()->Color();
  };
  EXPECT_NE(colour(lines[0]), math::Color::kWhite) << "the template's own colour";
  EXPECT_EQ(colour(lines[1]), math::Color::kWhite);
  EXPECT_EQ(colour(lines[2]), ScreenMessage::kWarningColor);
}

TEST_F(Messages, AWarningWithADelayShowsThatMuchLater) {
  Gui().ShowWarning("careful", 2);
  // The two waits add up to 1.9 s and 2.1 s, one on each side of the 2 s delay.
  Seconds(1.9);
  EXPECT_EQ(Lines().size(), 0u);
  Seconds(0.2);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(TextOf(*Lines()[0]), "careful");
}

TEST_F(Messages, AConnectingReportStopsNeitherTheSlideNorADelayedWarning) {
  // When the connecting report arrives, this delay is still pending and the slide for "now" has
  // just begun, so both could be lost. At 0.3 s the slide must have finished, and at 0.6 s the 0.5
  // s warning must be up as the second line.
  Gui().ShowWarning("later", 0.5f);
  Gui().ShowMessage("now");
  Gui().ShowConnection(true, "Connecting...");  // its cross-fade stops the overlay's routines
  Seconds(0.3);
  auto& column = static_cast<engine::RectTransform&>(Column().GetTransform());
  EXPECT_EQ(column.AnchoredPosition(), (math::Vector2{0, 300}));
  Seconds(0.3);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(TextOf(*Lines()[1]), "later");
}

TEST_F(Messages, TheIndicatorStaysWhileAnyConnectingReportIsOutstanding) {
  Gui().ShowConnection(true, "Connecting...");
  // Connecting reports are counted, even with the same text: two starts need two ends. The first
  // end leaves one outstanding and the indicator active, the second leaves none and it goes.
  Gui().ShowConnection(true, "Connecting...");
  Seconds(0.5);
  EXPECT_TRUE(Connection().ActiveSelf());
  Gui().ShowConnection(false, "Connecting...");
  Seconds(0.5);
  EXPECT_TRUE(Connection().ActiveSelf());
  EXPECT_FLOAT_EQ(Overlay().CanvasGroup().Alpha(), 1.0f) << "only the content faded";
  Gui().ShowConnection(false, "Connecting...");
  Seconds(0.5);
  EXPECT_FALSE(Connection().ActiveSelf());
  EXPECT_EQ(Overlay().RetainCount(), 0);
  EXPECT_NE(Gui().TryGet<ScreenMessage>(), nullptr) << "the overlay stays stacked";
}

// ---------------------------------------------------------------- tabs

class TabTarget : public engine::Behaviour {
 public:
  // Names of the actions in the order they ran, repeats included, so a test can tell a second run
  // from none.
  std::vector<std::string> ran;
  void OnA() { ran.push_back("A"); }
  void OnB() { ran.push_back("B"); }
  void OnC() { ran.push_back("C"); }
};

class Tabs : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The template's Target child is expected to carry a TabTarget that nothing here adds by hand,
    // so the component type and the three actions are registered before the template is
    // instantiated.
    assets::Database::Main().GetRegistry().RegisterComponent<TabTarget>("TabTarget");
    using Tidewell::Gui::Data::ActionMethods;
    ActionMethods::Register<TabTarget>("OnA", &TabTarget::OnA);
    ActionMethods::Register<TabTarget>("OnB", &TabTarget::OnB);
    ActionMethods::Register<TabTarget>("OnC", &TabTarget::OnC);
    root = &Tidewell::Gui::GuiTemplates::Instantiate(
        *assets::Database::Main().LoadTemplate("testgui/parts/Tabs.json"));
    manager = root->GetComponent<Tidewell::Gui::DialogTabsManager>();
    target = root->FindChild("Target")->GetComponent<TabTarget>();
    Frame();
  }
  Tidewell::Gui::Controllers::Elements::DialogTab& Tab(int i) { return *manager->Tabs()[i]; }

  engine::SceneObject* root = nullptr;
  Tidewell::Gui::DialogTabsManager* manager = nullptr;
  TabTarget* target = nullptr;
};

TEST_F(Tabs, InitAlwaysRunsTheCallbackAndReselectingDoesNot) {
  manager->Init(0);
  // Tab 0 is already selected, so this adds nothing to the record, while the second Init below
  // adds another "A" for the same tab.
  manager->OnTabSelected(&Tab(0).Owner());
  EXPECT_EQ(target->ran, (std::vector<std::string>{"A"}));
  manager->Init(0);
  EXPECT_EQ(target->ran, (std::vector<std::string>{"A", "A"}));
  EXPECT_TRUE(Tab(0).Selected());
  // The selected tab's button is switched off, so a click cannot select the same tab again.
  EXPECT_FALSE(Tab(0).Button()->Interactable());
}

TEST_F(Tabs, AClickOnATabSelectsItAndRunsItsNamedAction) {
  manager->Init(0);
  Click(CentreOf(Tab(1).Owner()));
  Click(CentreOf(Tab(2).Owner()));
  // The "A" comes from Init; the two clicks add only "B" and "C".
  EXPECT_EQ(target->ran, (std::vector<std::string>{"A", "B", "C"})) << "C is bound by its target";
  EXPECT_EQ(manager->SelectedTab(), 2);
  EXPECT_FALSE(Tab(0).Selected());
  EXPECT_FALSE(Tab(0).Owner().FindChild("On")->ActiveSelf());
  EXPECT_TRUE(Tab(0).Owner().FindChild("Off")->ActiveSelf());
}

TEST_F(Tabs, ADisabledTabIsDesaturatedAndStaysUnpressable) {
  manager->Init(0);
  Tab(2).SetTabEnabled(false);
  EXPECT_NE(
      Tab(2).Owner().FindChild("Off")->GetComponent<Tidewell::Utils::GuiEffect::GuiEffectState>(),
      nullptr);
  // Selecting another tab in between shows that a change of selection does not make the disabled
  // tab's button interactable again.
  Click(CentreOf(Tab(1).Owner()));
  EXPECT_FALSE(Tab(2).Button()->Interactable());
  Click(CentreOf(Tab(2).Owner()));
  EXPECT_EQ(target->ran, (std::vector<std::string>{"A", "B"}));
  Tab(2).SetTabEnabled(true);
  // The effect component is expected to be gone only after a frame has passed.
  Frame();
  EXPECT_EQ(
      Tab(2).Owner().FindChild("Off")->GetComponent<Tidewell::Utils::GuiEffect::GuiEffectState>(),
      nullptr);
  EXPECT_TRUE(Tab(2).Button()->Interactable());
}

}  // namespace
}  // namespace guitest
