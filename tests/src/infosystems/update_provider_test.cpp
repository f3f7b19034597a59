/*
 * Checks how the update provider passes engine phases on to subscribed behaviours and how long it
 * lives. Tickers write to the fixture's log, and Frame() steps the engine once and takes that log,
 * so an expectation reads as the calls of one frame. The provider appears with the first
 * subscription and starts ticking a frame later, which is why tests run a Frame() before the one
 * they measure.
 */
#include "infosystems/update_provider.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "infosystems/updatable_behaviour.h"
#include "infosystems_fixture.h"

namespace infosystems_test {
namespace {

using Quenby::Common::UpdatableBehaviour;
using Quenby::Common::UpdateProvider;

enum class Tick { Update, FixedUpdate, LateUpdate };

// Writes "<name>.<tick>" for each tick it gets and runs an optional action from it.
class Ticker : public UpdatableBehaviour {
 public:
  Ticker(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

  std::function<void()> on_update;  // runs after the update tick is logged
  std::vector<float> steps;         // dt of each update tick

  void Subscribe(Tick tick) {
    if (tick == Tick::Update) SubscribeUpdate();
    if (tick == Tick::FixedUpdate) SubscribeFixedUpdate();
    if (tick == Tick::LateUpdate) SubscribeLateUpdate();
  }
  void SubscribeAll() {
    for (Tick t : {Tick::Update, Tick::FixedUpdate, Tick::LateUpdate}) Subscribe(t);
  }
  void Unsubscribe(Tick tick) {
    if (tick == Tick::Update) UnsubscribeUpdate();
    if (tick == Tick::FixedUpdate) UnsubscribeFixedUpdate();
    if (tick == Tick::LateUpdate) UnsubscribeLateUpdate();
  }

 protected:
  void OnProviderUpdate(float dt) override {
    // Step and log entry are written before the action runs, so a tick whose action throws still
    // leaves its trace.
    steps.push_back(dt);
    log_->push_back(name_ + ".Update");
    if (on_update) on_update();
  }
  void OnProviderFixedUpdate() override { log_->push_back(name_ + ".FixedUpdate"); }
  void OnProviderLateUpdate() override { log_->push_back(name_ + ".LateUpdate"); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class UpdateProviderTest : public InfoSystemsTest {
 protected:
  // The fixed step equals Frame()'s default dt, so a default frame gives one physics step.
  UpdateProviderTest() { Host().SetFixedDeltaTime(0.02); }
  // Tickers point at log, a member of this class that is gone before the base destructor runs, so
  // the engine and its objects must be freed here.
  ~UpdateProviderTest() override { ShutDownEngine(); }

  Ticker& MakeTicker(const std::string& name) { return Spawn<Ticker>(name, &log, name); }
  std::vector<std::string> Frame(double dt = 0.02) {
    Host().Step(dt);
    return std::exchange(log, {});
  }

  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(UpdateProviderTest,
       IsCreatedOnFirstSubscriptionOnAPersistentObjectAndReadingAliveCreatesNone) {
  EXPECT_FALSE(UpdateProvider::IsAlive());
  EXPECT_EQ(Host().FindObjectOfType<UpdateProvider>(), nullptr);

  MakeTicker("a").Subscribe(Tick::Update);

  auto* provider = Host().FindObjectOfType<UpdateProvider>();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(&UpdateProvider::Instance(), provider);
  EXPECT_EQ(provider->Owner().Name(), "UpdateProvider");
  EXPECT_EQ(provider->Owner().GetScene(), &Host().PersistentScene());
  EXPECT_TRUE(UpdateProvider::IsAlive());
  EXPECT_TRUE(log_lines.empty());
}

TEST_F(UpdateProviderTest, DeliversEachKindOfTickInItsPhaseInSubscriptionOrder) {
  auto& a = MakeTicker("a");
  auto& b = MakeTicker("b");
  b.SubscribeAll();
  a.SubscribeAll();
  Frame();  // the provider's own first frame: it starts ticking from the next one

  // 0.05 s holds two steps of 0.02 s, with 0.01 s left over. Both subscribers get the first fixed
  // tick before either gets the second, while the update tick comes once with the whole 0.05.
  EXPECT_EQ(Frame(0.05), (Log{"b.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate", "a.FixedUpdate",
                              "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}))
      << "two physics steps fit in 0.05 s";
  EXPECT_FLOAT_EQ(a.steps.back(), 0.05f);
}

struct DuplicateCase {
  Tick tick;
  const char* expected;
};

TEST_F(UpdateProviderTest, SubscribingTheSameTickTwiceGivesOneCallPerTick) {
  const DuplicateCase cases[] = {
      {Tick::Update, "a.Update"},
      {Tick::FixedUpdate, "a.FixedUpdate"},
      {Tick::LateUpdate, "a.LateUpdate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    auto& a = MakeTicker("a");
    a.Subscribe(c.tick);
    a.Subscribe(c.tick);
    Frame();
    EXPECT_EQ(Frame(), Log{c.expected});
    // One cancellation must be enough: a repeated subscription is ignored, not counted.
    a.Unsubscribe(c.tick);
    EXPECT_EQ(Frame(), Log{});
    Host().Destroy(a.Owner());
  }
}

TEST_F(UpdateProviderTest, UnsubscribingWhatWasNeverSubscribedChangesNothing) {
  auto& a = MakeTicker("a");
  auto& b = MakeTicker("b");
  a.Subscribe(Tick::Update);
  b.Unsubscribe(Tick::Update);
  b.Unsubscribe(Tick::LateUpdate);
  Frame();
  EXPECT_EQ(Frame(), Log{"a.Update"});
}

// What the first ticker does inside its update tick, and who is called in that frame and the
// next one.
struct SnapshotCase {
  const char* name;
  std::function<void(Ticker& a, Ticker& b, Ticker& c)> during_a;
  Log this_frame;
  Log next_frame;
};

// Changes made during a tick take effect at the next dispatch. After a unsubscribes b, b still
// gets its tick in that frame; after a subscribes c, c is first called in the following one.
TEST_F(UpdateProviderTest, ADispatchWorksOnTheListAsItWasWhenItBegan) {
  const SnapshotCase cases[] = {
      {"a unsubscribes itself", [](Ticker& a, Ticker&, Ticker&) { a.Unsubscribe(Tick::Update); },
       Log{"a.Update", "b.Update"}, Log{"b.Update"}},
      {"a unsubscribes b, which comes later",
       [](Ticker&, Ticker& b, Ticker&) { b.Unsubscribe(Tick::Update); },
       Log{"a.Update", "b.Update"}, Log{"a.Update"}},
      {"a subscribes c", [](Ticker&, Ticker&, Ticker& c) { c.Subscribe(Tick::Update); },
       Log{"a.Update", "b.Update"}, Log{"a.Update", "b.Update", "c.Update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& ta = MakeTicker("a");
    auto& tb = MakeTicker("b");
    auto& tc = MakeTicker("c");
    ta.Subscribe(Tick::Update);
    tb.Subscribe(Tick::Update);
    Frame();
    log.clear();
    bool once = true;
    // Installed after the warm-up frame and, through std::exchange, acting only once, so the
    // change falls in the first measured frame and the second shows just its result.
    ta.on_update = [&] {
      if (std::exchange(once, false)) c.during_a(ta, tb, tc);
    };
    EXPECT_EQ(Frame(), c.this_frame);
    EXPECT_EQ(Frame(), c.next_frame);
    // on_update refers to locals of this iteration, so the tickers must be gone before it ends.
    // Destroy defers the freeing to the Frame() after it.
    for (Ticker* t : {&ta, &tb, &tc}) Host().Destroy(t->Owner());
    Frame();
  }
}

TEST_F(UpdateProviderTest, AFailingActionEndsOnlyThatTicksDispatch) {
  auto& a = MakeTicker("a");
  auto& b = MakeTicker("b");
  a.Subscribe(Tick::Update);
  b.Subscribe(Tick::Update);
  b.Subscribe(Tick::LateUpdate);
  Frame();
  bool fail = true;
  a.on_update = [&] {
    // By now a has logged its tick. The exception ends the update dispatch before b's turn and
    // reaches the unhandled-error hook, but the late dispatch and the subscriptions survive, so
    // the next frame is complete again.
    if (std::exchange(fail, false)) throw std::runtime_error("tick failed");
  };

  EXPECT_EQ(Frame(), (Log{"a.Update", "b.LateUpdate"})) << "b's update is skipped this frame";
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("tick failed"), std::string::npos);
  EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "b.LateUpdate"}));
}

TEST_F(UpdateProviderTest, TicksGoOnWhileTheBehaviourIsInactive) {
  auto& a = MakeTicker("a");
  a.Subscribe(Tick::Update);
  // Subscriptions aren't tied to the active state: a behaviour that must pause while inactive has
  // to unsubscribe itself.
  a.Owner().SetActive(false);
  Frame();
  EXPECT_EQ(Frame(), Log{"a.Update"});
}

TEST_F(UpdateProviderTest, DestroyingASubscribedBehaviourRemovesItFromAllThreeLists) {
  auto& a = MakeTicker("a");
  auto& b = MakeTicker("b");
  a.SubscribeAll();
  b.SubscribeAll();
  auto& provider = UpdateProvider::Instance();
  ASSERT_EQ(provider.UpdateCount(), 2u);

  // The ticker never unsubscribes by itself, so its destruction has to take it out of the lists,
  // or the provider would go on calling a freed behaviour.
  Host().Destroy(a.Owner());
  Frame();

  EXPECT_EQ(provider.UpdateCount(), 1u);
  EXPECT_EQ(provider.FixedUpdateCount(), 1u);
  EXPECT_EQ(provider.LateUpdateCount(), 1u);
  EXPECT_EQ(Frame(), (Log{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(UpdateProviderTest, DestroyingABehaviourAfterTheProviderIsGoneCreatesNoNewOne) {
  auto& a = MakeTicker("a");
  a.SubscribeAll();
  // The provider goes first, while a is still subscribed to all three ticks. Destroying a
  // afterwards must not summon a new provider just to unsubscribe from it, hence the searches by
  // type and by name.
  Host().Destroy(UpdateProvider::Instance().Owner());
  Frame();
  ASSERT_FALSE(UpdateProvider::IsAlive());

  Host().Destroy(a.Owner());
  Frame();

  EXPECT_FALSE(UpdateProvider::IsAlive());
  EXPECT_EQ(Host().FindObjectOfType<UpdateProvider>(true), nullptr);
  EXPECT_EQ(Host().Find("UpdateProvider"), nullptr);
}

TEST_F(UpdateProviderTest, ADestroyedProviderIsReplacedOnTheNextSubscription) {
  MakeTicker("a").Subscribe(Tick::Update);
  Host().Destroy(UpdateProvider::Instance().Owner());
  Frame();

  // Subscriptions die with their provider: the first ticker is still alive but isn't carried over,
  // so only b is ticked. The new provider also needs its own first frame.
  auto& b = MakeTicker("b");
  b.Subscribe(Tick::Update);
  EXPECT_TRUE(UpdateProvider::IsAlive());
  Frame();
  EXPECT_EQ(Frame(), Log{"b.Update"});
  EXPECT_TRUE(LinesWith("Dont create UpdateProvider manually").empty());
}

TEST_F(UpdateProviderTest, UnsubscribingWhileTheAppQuitsDoesNothing) {
  auto& a = MakeTicker("a");
  a.Subscribe(Tick::Update);
  // Fetched before Quit(), since afterwards IsAlive() is false although the object still exists.
  // The count stays at 1 because unsubscribing then leaves the list as it is.
  auto& provider = UpdateProvider::Instance();
  engine::Application::Quit();

  EXPECT_FALSE(UpdateProvider::IsAlive());
  a.Unsubscribe(Tick::Update);
  EXPECT_EQ(provider.UpdateCount(), 1u);
}

TEST_F(UpdateProviderTest, AProviderPlacedByHandIsReportedAndAdopted) {
  // Placed before anything subscribes, so it is there to be adopted. Adoption moves it to the
  // persistent scene and logs the error; further Subscribe and Instance() calls add no second
  // line.
  auto& placed = Spawn<UpdateProvider>("placed by hand");

  auto& a = MakeTicker("a");
  a.Subscribe(Tick::Update);
  a.Subscribe(Tick::LateUpdate);

  EXPECT_EQ(&UpdateProvider::Instance(), &placed);
  EXPECT_EQ(
      LinesWith("Dont create UpdateProvider manually"),
      (std::vector<LogLine>{{logging::LogType::Error, "Dont create UpdateProvider manually"}}))
      << "reported once, on adoption";
  EXPECT_EQ(placed.Owner().GetScene(), &Host().PersistentScene());
  EXPECT_EQ(Host().FindObjectsOfType<UpdateProvider>().size(), 1u) << "no second one is made";
  EXPECT_TRUE(UpdateProvider::IsAlive());
  Frame();
  EXPECT_EQ(Frame(), (Log{"a.Update", "a.LateUpdate"}));
}

}  // namespace
}  // namespace infosystems_test
