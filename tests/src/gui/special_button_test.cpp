/*
 * Drives a SpecialButton with injected pointer events and checks its clicks, long presses, sound
 * and haptics, press animation and locks. The Buttons fixture shows a TestScreen and keeps its
 * button, the button's centre and two counters; Press and Release each inject an event and then
 * run a frame. Tests about sound or vibration also register a Device, whose managers pass on what
 * the button requests. Locks replays a table of lock sequences on the same fixture.
 */
#include <gtest/gtest.h>

#include "frame/app.h"
#include "frame/modules.h"
#include "game/managers/c_sound.h"
#include "gui_fixture.h"
#include "modules/vibrations/c_vibrations_manager.h"

namespace guitest {
namespace {

using Quenby::Common::Modules::Vibrations::CVibrationsManager;
using Tidewell::Playkit::Managers::CSound;
using Tidewell::Playkit::Managers::SoundType;
using Tidewell::UI::Tutorial::SpecialButton;

// Stands in for the sound and vibration managers: records what the button asks of them.
struct Device {
  std::shared_ptr<CSound> sound = std::make_shared<CSound>();
  std::shared_ptr<CVibrationsManager> vibro = std::make_shared<CVibrationsManager>();
  std::vector<SoundType> sounds;
  std::vector<int> vibrations;
  // Holds the subscriptions and the registrations. As the last member it is destroyed first, while
  // the managers and the vectors that the handlers write to still exist.
  rx::DisposableBag bag;

  // The handlers capture this, so a Device must stay where it is, neither moved nor copied, once
  // this has run.
  void Register() {
    // Subscribing comes before registering, so a request made as soon as a manager can be reached
    // is already recorded.
    bag.Add(sound->PlaySound.Subscribe([this](SoundType t) { sounds.push_back(t); }));
    bag.Add(vibro->PlayVibration.Subscribe([this](int id) { vibrations.push_back(id); }));
    bag.Add(Tidewell::Playkit::App::Common().Register(sound));
    bag.Add(Quenby::Common::Modules::All().Register(vibro));
  }
};

class Buttons : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    screen = Gui().Show<TestScreen>(DisplayMode::Screen);
    button = &ButtonOf(*screen);
    button->EnableAnimation = true;
    button->Clicks().Subscribe([this] { ++clicks; });
    button->onLongPress.Subscribe([this] { ++long_presses; });
    // Taken once while the button is at rest, since a press can scale and shift it.
    at = CentreOf(button->Owner());
    Frame();
  }
  void Press() {
    ui::PointerInput::InjectDown(at);
    Frame();
  }
  void Release() {
    ui::PointerInput::InjectUp(at);
    Frame();
  }
  float Scale() { return button->GetTransform().LocalScale().x; }

  TestScreen* screen = nullptr;
  SpecialButton* button = nullptr;
  math::Vector2 at;
  int clicks = 0, long_presses = 0;
};

TEST_F(Buttons, AClickPlaysTheSoundAndTheHapticOfTheButton) {
  Device device;
  device.Register();
  button->ClickSound = SoundType::FlipperClick;
  Click(at);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(device.sounds, (std::vector<SoundType>{SoundType::FlipperClick}));
  EXPECT_EQ(device.vibrations, (std::vector<int>{5})) << "MediumImpact";
}

TEST_F(Buttons, ContractsRegisteredLaterAreStillPickedUp) {
  Click(at);
  EXPECT_EQ(clicks, 1) << "clicks work before the managers are there";
  Device device;
  device.Register();
  Click(at);
  // Two clicks but one sound: the first found no manager, and it is not made up for later.
  EXPECT_EQ(device.sounds.size(), 1u);
}

TEST_F(Buttons, PressScalesInAndReleaseSpringsOutAndBack) {
  Press();
  Seconds(0.06);
  EXPECT_NEAR(Scale(), 0.95f, 1e-4);
  Release();
  // 0.05 s after the release the scale is above 1, the overshoot of the spring; 0.1 s later it has
  // settled at 1.
  Seconds(0.05);
  EXPECT_GT(Scale(), 1.0f);
  Seconds(0.1);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4);
  EXPECT_FALSE(button->IsPointerPressed());
}

TEST_F(Buttons, APivotOffTheCentreKeepsThatPointInPlace) {
  button->AnimationPivot = {0, 0};  // the lower-left corner stays put
  auto& rect = static_cast<engine::RectTransform&>(button->GetTransform());
  const math::Vector2 before = rect.AnchoredPosition();
  Press();
  Seconds(0.06);
  // A 200 x 100 button scaled by 0.95 about its corner moves its centre by 5 x 2.5 units.
  EXPECT_NEAR(rect.AnchoredPosition().x, before.x - 5, 0.01);
  // The shift is half of the size lost: 200 x 0.05 / 2 = 5 and 100 x 0.05 / 2 = 2.5, both negative
  // because the fixed corner lies to the lower left.
  EXPECT_NEAR(rect.AnchoredPosition().y, before.y - 2.5f, 0.01);
}

TEST_F(Buttons, ALongPressFiresAfterItsTimeoutAndSwallowsTheClickButNotTheSound) {
  Device device;
  device.Register();
  button->HandlesLongPress = true;
  Press();
  // The two waits reach about 0.9 s and 1.1 s, so the timeout has to fall between them.
  Seconds(0.9);
  EXPECT_EQ(long_presses, 0);
  Seconds(0.2);
  EXPECT_EQ(long_presses, 1);
  Release();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(device.sounds.size(), 1u);
}

TEST_F(Buttons, ReleasingEarlyOrDraggingOffCancelsTheLongPress) {
  button->HandlesLongPress = true;
  Press();
  // Half a second is short of the timeout, so this release counts as an ordinary click.
  Seconds(0.5);
  Release();
  EXPECT_EQ(clicks, 1);
  Press();
  // 300 units up is well outside a button 100 high, and the wait of 1.5 s would be long enough for
  // a long press had the pointer stayed.
  ui::PointerInput::InjectMove(at + math::Vector2{0, 300});
  Seconds(1.5);
  EXPECT_EQ(long_presses, 0);
  Release();
}

// One row of the table: the locks are applied in order to a fresh button. An owner is an index
// into the test's array of three, so it must be 0, 1 or 2.
struct LockCase {
  const char* name;
  std::vector<std::pair<bool, int>> locks;  // (locked, owner)
  bool enabled;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.name;
}

class Locks : public Buttons, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, TheButtonWorksExactlyWhenNoOwnerHoldsALock) {
  // The addresses of the elements tell the owners apart, so three elements give three owners.
  const int owners[3] = {};
  // In OneOfTwoLetGo owners 0 and 1 lock and 0 lets go, so 1 still holds the button. In
  // LockingTwiceNeedsOneRelease the second lock by owner 0 adds nothing, so one release frees it.
  for (auto [locked, owner] : GetParam().locks) button->Lock(locked, &owners[owner]);
  EXPECT_EQ(button->Enabled(), GetParam().enabled);
  Click(at);
  EXPECT_EQ(clicks, GetParam().enabled ? 1 : 0);
}

// The last argument turns each row's name into a test name, so the names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Locks,
    ::testing::Values(LockCase{"OneOwner", {{true, 0}}, false},
                      LockCase{"OneOfTwoLetGo", {{true, 0}, {true, 1}, {false, 0}}, false},
                      LockCase{"BothLetGo", {{true, 0}, {true, 1}, {false, 0}, {false, 1}}, true},
                      LockCase{
                          "LockingTwiceNeedsOneRelease", {{true, 0}, {true, 0}, {false, 0}}, true},
                      LockCase{"ReleasingAStrangerChangesNothing", {{true, 0}, {false, 2}}, false},
                      LockCase{"ReleasingAStrangerReevaluates", {{false, 2}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, BeforeClickListenersRunFirstAndCanBeRemoved) {
  std::vector<std::string> order;
  button->Clicks().Subscribe([&] { order.push_back("click"); });
  // Kept in a variable because the removal below has to be given the same delegate that was added.
  auto listener =
      Tidewell::Common::Delegate<void()>::FromCallable([&] { order.push_back("before"); });
  button->AddBeforeClickListner(listener);
  Click(at);
  button->RemoveBeforeClickListner(listener);
  Click(at);
  EXPECT_EQ(order, (std::vector<std::string>{"before", "click", "click"}));
}

TEST_F(Buttons, DeactivatedMidPressTheButtonComesBackAtItsNormalScale) {
  Press();
  Seconds(0.06);
  ASSERT_LT(Scale(), 1.0f);
  // No release is injected, so returning to full scale has to come from closing the screen or
  // showing it again.
  Gui().Close(screen, true);
  Frame();
  auto* again = Gui().Show<TestScreen>(DisplayMode::Screen);
  EXPECT_EQ(&ButtonOf(*again), button);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(Buttons, AtTheLowestQualityThereIsNoPressAnimation) {
  render::QualityLevels::SetQualityLevel(0);
  // Another screen is used because the fixture's button already ran a frame before the quality was
  // lowered.
  Gui().Close(screen, false);
  Frame();
  auto* again = Gui().Show<OtherScreen>(DisplayMode::Screen);
  auto& other = ButtonOf(*again);
  other.EnableAnimation = true;
  Frame();  // the first frame switches it off
  ui::PointerInput::InjectDown(CentreOf(other.Owner()));
  Seconds(0.1);
  EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace guitest
