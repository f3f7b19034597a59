/*
 * Tests how a BaseSystem is told of infos that come and go, and when it is ticked. Each activation
 * first runs an enable step, which a test can hold open with a gate; announcements wait for that
 * step to complete, and ticks do not begin before it. The test systems write what they are told to
 * a shared Log, and the tests compare whole logs through Take and Frame, so the order of calls and
 * the absence of extra ones count too. Errors from enable steps and announcements are expected in
 * the fixture's unhandled list.
 */
#include "infosystems/base_system.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "infosystems/update_provider.h"
#include "infosystems_fixture.h"

namespace infosystems_test {
namespace {

using Quenby::Common::UpdateProvider;
using Quenby::Common::InfoSystems::BaseSystem;
using Quenby::Common::InfoSystems::ISystemWithFixedUpdate;
using Quenby::Common::InfoSystems::ISystemWithLateUpdate;
using Quenby::Common::InfoSystems::ISystemWithUpdate;
using Quenby::Common::InfoSystems::SystemImplementation::InfoNode;
using Log = std::vector<std::string>;

// Joins the labels with commas in list order. An empty list gives an empty string, so an update
// with no rooms and player P1 reads "update |P1".
template <class T>
std::string Joined(InfoList<T> list) {
  std::string out;
  for (T& info : list) out += (out.empty() ? "" : ",") + info.label;
  return out;
}

// Each activation's enable step waits for the next gate, if one is queued; a gate that
// fires false fails the step.
class Gates {
 public:
  rx::Subject<bool>& Add() { return subjects_.emplace_back(); }
  // Hands out the gates in the order they were added, one for each call, and returns null once
  // they are used up, which lets an enable step finish at once.
  rx::Subject<bool>* Next() {
    if (next_ == subjects_.size()) return nullptr;
    return &subjects_[next_++];
  }

 private:
  // Tests keep references to earlier gates while adding more. Growing a deque at its end leaves
  // those references valid, whereas a vector could move its elements.
  std::deque<rx::Subject<bool>> subjects_;
  std::size_t next_ = 0;
};

// A system over rooms and players that writes what it is told.
class SceneSystem : public BaseSystem<RoomInfo, PlayerInfo> {
 public:
  // Neither pointer is owned, so the log and the gates must outlive the system. Without gates,
  // enabling completes at once.
  SceneSystem(Log* log, Gates* gates = nullptr) : log_(log), gates_(gates) {}

  bool IsInitialized() const { return Initialized().Value(); }
  std::string throw_on;  // a label whose announcement fails

 protected:
  void OnSystemCreate() override {
    // The longer text would appear if the registry or either type were already set at this point,
    // so a plain "create" in a log also proves that none of them was.
    log_->push_back(InfosContainer() || T0Type() || T1Type() ? "create with registry" : "create");
  }
  async::Task<> OnSystemEnable() override {
    // A gate is taken for each activation, not for each system, so switching the object off and on
    // moves on to the next gate.
    rx::Subject<bool>* gate = gates_ ? gates_->Next() : nullptr;
    if (!gate) co_return;
    if (!co_await gate->AsObservable()) throw std::runtime_error("enable failed");
  }
  void OnSystemDisable() override {
    // Records how much the bag still holds when the hook runs. The tests expect 2 for the ticking
    // system as well, so its tick subscriptions are not counted here.
    log_->push_back("disable with " + std::to_string(LifetimeDisposables.Count()) + " held");
  }
  void OnInfoRegistered(RoomInfo& info) override { Note("+", info.label); }
  void OnInfoRegistered(PlayerInfo& info) override { Note("+", info.label); }
  void OnInfoRemoved(RoomInfo& info) override { Note("-", info.label); }
  void OnInfoRemoved(PlayerInfo& info) override { Note("-", info.label); }

  void Note(const std::string& sign, const std::string& label) {
    // Throws before logging, so a failed announcement leaves no entry.
    if (label == throw_on) throw std::runtime_error("announcing " + label + " failed");
    log_->push_back(sign + label);
  }
  Log* log_;

 private:
  Gates* gates_;
};

class TickingSceneSystem : public SceneSystem,
                           public ISystemWithUpdate,
                           public ISystemWithFixedUpdate,
                           public ISystemWithLateUpdate {
 public:
  using SceneSystem::SceneSystem;

 protected:
  void OnUpdate(float, InfoList<RoomInfo> rooms, InfoList<PlayerInfo> players) override {
    log_->push_back("update " + Joined(rooms) + "|" + Joined(players));
  }
  void OnFixedUpdate(InfoList<RoomInfo> rooms, InfoList<PlayerInfo> players) override {
    log_->push_back("fixed " + Joined(rooms) + "|" + Joined(players));
  }
  void OnLateUpdate() override { log_->push_back("late"); }
};

// Both types are rooms.
class TwinRoomSystem : public BaseSystem<RoomInfo, RoomInfo>, public ISystemWithUpdate {
 public:
  explicit TwinRoomSystem(Log* log) : log_(log) {}

 protected:
  // With the same type in both places there is a single override, and it serves both, which is why
  // each info is logged twice.
  void OnInfoRegistered(RoomInfo& info) override { log_->push_back("+" + info.label); }
  void OnInfoRemoved(RoomInfo& info) override { log_->push_back("-" + info.label); }
  void OnUpdate(float, InfoList<RoomInfo> a, InfoList<RoomInfo> b) override {
    log_->push_back("update " + Joined(a) + "|" + Joined(b));
  }

 private:
  Log* log_;
};

class SystemsTest : public InfoSystemsTest {
 protected:
  // The fixed step equals the 0.02 that Frame advances, so the expected logs hold one fixed tick
  // for each frame.
  SystemsTest() { Host().SetFixedDeltaTime(0.02); }
  // Shuts the engine down while log and gates still exist. Systems write to the log when they are
  // disabled, and these members would be gone by the time the base destructor ran.
  ~SystemsTest() override { ShutDownEngine(); }

  RoomInfo& Room(const std::string& label) { return Spawn<RoomInfo>(label, label); }
  PlayerInfo& Player(const std::string& label) { return Spawn<PlayerInfo>(label, label); }
  // Empties the log as it returns it, so each call yields just the entries since the previous one.
  Log Take() { return std::exchange(log, {}); }
  // The result also contains entries written before the step if nobody has taken them yet.
  Log Frame() {
    Host().Step(0.02);
    return Take();
  }

  Log log;
  Gates gates;
};

TEST_F(SystemsTest, AnImmediateEnableAnnouncesExistingInfosWithinTheActivationTypeByType) {
  Room("R1");
  Player("P1");
  Room("R2");

  Spawn<SceneSystem>("system", &log);
  EXPECT_EQ(Take(), (Log{"create", "+R1", "+R2", "+P1"}))
      << "rooms first (T0), each type in registration order; created before the registry is "
         "known";

  auto& r3 = Room("R3");
  // No frame runs here: once the system is enabled, both the arrival and the removal are reported
  // within the call that causes them.
  r3.Owner().SetActive(false);
  EXPECT_EQ(Take(), (Log{"+R3", "-R3"}));
}

TEST_F(SystemsTest, WhileEnablingAnnouncementsWaitAndRunInQueueOrderWhenItCompletes) {
  auto& gate = gates.Add();
  Room("R1");
  auto& r2 = Room("R2");
  Player("P1");
  auto& system = Spawn<SceneSystem>("system", &log, &gates);
  // By the time the gate fires, R1, R2, P1, R3 and R4 have registered in turn, but R2 and R4 are
  // inactive again, which leaves R1, P1 and R3 to announce.
  Room("R3");
  auto& r4 = Room("R4");
  r4.Owner().SetActive(false);
  r2.Owner().SetActive(false);
  EXPECT_EQ(Take(), Log{"create"}) << "nothing is announced or removed while enabling";
  EXPECT_FALSE(system.IsInitialized());

  gate.OnNext(true);
  EXPECT_TRUE(system.IsInitialized());
  EXPECT_EQ(Take(), (Log{"+R1", "+P1", "+R3"}))
      << "existing rooms, existing players, then arrivals; infos deactivated meanwhile never";

  Room("R5");
  // R4 was passed over while the system was enabling, so coming back counts as a first arrival.
  r4.Owner().SetActive(true);
  EXPECT_EQ(Take(), (Log{"+R5", "+R4"}));
}

TEST_F(SystemsTest, AListedInfoOnAnInactiveObjectIsNotAnnouncedButItsRemovalIs) {
  auto& off = Host().CreateObject("off");
  off.SetActive(false);
  auto& hidden = off.AddComponent<RoomInfo>("hidden");
  InfoNode node;
  // Adding the info by hand, with a node of the test's own, lists it although its object is
  // inactive. The same node is needed to remove it.
  Infos::Instance()->AddInfo(hidden, node);
  Room("R1");

  Spawn<SceneSystem>("system", &log);
  EXPECT_EQ(Take(), (Log{"create", "+R1"}));

  Infos::Instance()->RemoveInfo(hidden, node);
  // This addition is silent because the object is still inactive, so the log holds two removals
  // and no arrival.
  Infos::Instance()->AddInfo(hidden, node);
  Infos::Instance()->RemoveInfo(hidden, node);
  EXPECT_EQ(Take(), (Log{"-hidden", "-hidden"}));
}

TEST_F(SystemsTest, TicksArriveOnlyWhileInitializedAndWhileInactiveAfterThat) {
  auto& first = gates.Add();
  auto& second = gates.Add();
  Room("R1");
  Player("P1");
  auto& system = Spawn<TickingSceneSystem>("system", &log, &gates);
  Take();
  Frame();
  EXPECT_EQ(Frame(), Log{}) << "no tick before the enable step completes";

  first.OnNext(true);
  Take();
  Room("R2");
  // "+R2" was logged on registration, before the step. Within the step the order is fixed update,
  // update, late update.
  EXPECT_EQ(Frame(), (Log{"+R2", "fixed R1,R2|P1", "update R1,R2|P1", "late"}))
      << "the live lists, in registration order";

  system.Owner().SetActive(false);
  EXPECT_EQ(Take(), Log{"disable with 2 held"});
  EXPECT_EQ(Frame(), (Log{"fixed R1,R2|P1", "update R1,R2|P1", "late"}))
      << "an initialized system keeps its ticks while inactive";

  system.Owner().SetActive(true);
  EXPECT_EQ(Frame(), Log{}) << "a new activation waits for its enable step again";
  second.OnNext(true);
  Take();
  EXPECT_EQ(Frame(), (Log{"fixed R1,R2|P1", "update R1,R2|P1", "late"}));

  auto& provider = UpdateProvider::Instance();
  // Destruction is only requested here, so the next frame still ticks the system once before it is
  // disabled; the frame after that is empty.
  Host().Destroy(system.Owner());
  Take();
  EXPECT_EQ(Frame(), (Log{"fixed R1,R2|P1", "update R1,R2|P1", "late", "disable with 2 held"}))
      << "destruction happens at the end of the frame";
  EXPECT_EQ(Frame(), Log{});
  // The counts cannot be negative, so a sum of zero means that all three are zero.
  EXPECT_EQ(provider.UpdateCount() + provider.FixedUpdateCount() + provider.LateUpdateCount(), 0u);
}

TEST_F(SystemsTest, OnlyTheMarkedTicksAreSubscribed) {
  struct LateOnly : BaseSystem<RoomInfo>, ISystemWithLateUpdate {};
  struct Unmarked : BaseSystem<RoomInfo> {};
  Spawn<Unmarked>("unmarked");
  // Has to be checked before the next system is spawned, because that one subscribes to the
  // provider.
  EXPECT_FALSE(UpdateProvider::IsAlive()) << "a system without markers never needs the provider";

  Spawn<LateOnly>("late only");
  auto& provider = UpdateProvider::Instance();
  EXPECT_EQ(provider.UpdateCount(), 0u);
  EXPECT_EQ(provider.FixedUpdateCount(), 0u);
  EXPECT_EQ(provider.LateUpdateCount(), 1u);
}

TEST_F(SystemsTest, ASystemWithTheSameTypeTwiceIsToldTwiceOfEachInfo) {
  Room("R1");
  Spawn<TwinRoomSystem>("twins", &log);
  EXPECT_EQ(Take(), (Log{"+R1", "+R1"}));

  auto& r2 = Room("R2");
  r2.Owner().SetActive(false);
  EXPECT_EQ(Take(), (Log{"+R2", "+R2", "-R2", "-R2"}));
  Frame();
  EXPECT_EQ(Frame(), Log{"update R1|R1"});
}

TEST_F(SystemsTest, AFailingEnableKeepsTheSystemSilentUntilItsNextActivation) {
  auto& gate = gates.Add();
  Room("R1");
  auto& system = Spawn<SceneSystem>("system", &log, &gates);
  gate.OnNext(false);
  // Registering after the failure is silent too: the system is active but not initialized.
  Room("R2");
  EXPECT_EQ(Take(), Log{"create"});
  EXPECT_FALSE(system.IsInitialized());
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("enable failed"), std::string::npos);

  system.Owner().SetActive(false);
  system.Owner().SetActive(true);  // no gate left: enables at once
  // The failed activation still reports 2 held, so the subscriptions do not depend on the enable
  // step succeeding. The next activation then announces both rooms as existing ones.
  EXPECT_EQ(Take(), (Log{"disable with 2 held", "+R1", "+R2"}));
}

TEST_F(SystemsTest, AnEnableStepOfAnEarlierActivationNeitherInitializesNorAnnounces) {
  auto& first = gates.Add();
  auto& second = gates.Add();
  Room("R1");
  auto& system = Spawn<SceneSystem>("system", &log, &gates);
  // The first activation is already waiting on the first gate, and the next one takes the second.
  // Firing the first gate therefore resumes a step whose activation is over, and it must change
  // nothing.
  system.Owner().SetActive(false);
  system.Owner().SetActive(true);
  Take();

  first.OnNext(true);
  EXPECT_FALSE(system.IsInitialized());
  Room("R2");
  EXPECT_EQ(Take(), Log{});

  second.OnNext(true);
  EXPECT_EQ(Take(), (Log{"+R1", "+R2"})) << "each info once, for the current activation";
}

TEST_F(SystemsTest, ADeactivatedSystemHearsNothing) {
  auto& r1 = Room("R1");
  auto& system = Spawn<SceneSystem>("system", &log);
  system.Owner().SetActive(false);
  Room("R2");
  // Neither the arrival of R2 nor the removal of R1 reaches the log, as both happen after the
  // system was disabled.
  r1.Owner().SetActive(false);
  EXPECT_EQ(Take(), (Log{"create", "+R1", "disable with 2 held"}))
      << "OnSystemDisable runs while the subscriptions are still held";
}

TEST_F(SystemsTest, AFailingDeferredAnnouncementIsReportedAndTheOthersStillRun) {
  auto& gate = gates.Add();
  Room("bad");
  Room("R2");
  auto& system = Spawn<SceneSystem>("system", &log, &gates);
  // Setting this after the spawn is early enough, because the announcement of "bad" waits for the
  // gate.
  system.throw_on = "bad";
  Room("R3");
  Take();

  gate.OnNext(true);
  EXPECT_EQ(Take(), (Log{"+R2", "+R3"}));
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("announcing bad failed"), std::string::npos);
}

TEST_F(SystemsTest, AFailingImmediateAnnouncementReachesTheRegisteringInfo) {
  // There is no gate, so the system is initialized at once and the failure arises inside the
  // registration of the room itself.
  auto& system = Spawn<SceneSystem>("system", &log);
  system.throw_on = "bad";
  Room("bad");
  ASSERT_EQ(unhandled.size(), 1u) << "the registration runs in the info's enable task";
  EXPECT_NE(unhandled[0].find("announcing bad failed"), std::string::npos);
}

// Five info types, each labelled.
template <int N>
class TagInfo : public BaseInfo<TagInfo<N>> {
 public:
  explicit TagInfo(std::string label) : label(std::move(label)) {}
  std::string label;
};

class FiveTypeSystem
    : public BaseSystem<TagInfo<0>, TagInfo<1>, TagInfo<2>, TagInfo<3>, TagInfo<4>>,
      public ISystemWithUpdate,
      public ISystemWithFixedUpdate {
 public:
  explicit FiveTypeSystem(Log* log) : log_(log) {}

 protected:
  void OnInfoRegistered(TagInfo<0>& i) override { log_->push_back("+" + i.label); }
  void OnInfoRegistered(TagInfo<1>& i) override { log_->push_back("+" + i.label); }
  void OnInfoRegistered(TagInfo<2>& i) override { log_->push_back("+" + i.label); }
  void OnInfoRegistered(TagInfo<3>& i) override { log_->push_back("+" + i.label); }
  void OnInfoRegistered(TagInfo<4>& i) override { log_->push_back("+" + i.label); }
  // The only removal hook here, so the other four types leave without an entry in the log.
  void OnInfoRemoved(TagInfo<4>& i) override { log_->push_back("-" + i.label); }
  void OnUpdate(float, InfoList<TagInfo<0>> a, InfoList<TagInfo<1>> b, InfoList<TagInfo<2>> c,
                InfoList<TagInfo<3>> d, InfoList<TagInfo<4>> e) override {
    log_->push_back("update " + Joined(a) + Joined(b) + Joined(c) + Joined(d) + Joined(e));
  }
  // Logs just the first and the last list, enough to show that both ends of the parameter list
  // arrive in the right place.
  void OnFixedUpdate(InfoList<TagInfo<0>> a, InfoList<TagInfo<1>>, InfoList<TagInfo<2>>,
                     InfoList<TagInfo<3>>, InfoList<TagInfo<4>> e) override {
    log_->push_back("fixed " + Joined(a) + Joined(e));
  }

 private:
  Log* log_;
};

TEST_F(SystemsTest, ASystemOfFiveTypesIsToldOfEachAndTickedWithAllFiveLists) {
  // Spawned against the order of the types on purpose: the existing infos are announced by type as
  // a, c, e, while b and d follow later in order of arrival.
  Spawn<TagInfo<4>>("e", "e");
  Spawn<TagInfo<2>>("c", "c");
  Spawn<TagInfo<0>>("a", "a");
  Spawn<FiveTypeSystem>("five", &log);
  Spawn<TagInfo<1>>("b", "b");
  auto& d = Spawn<TagInfo<3>>("d", "d");
  EXPECT_EQ(Take(), (Log{"+a", "+c", "+e", "+b", "+d"}));
  Frame();
  EXPECT_EQ(Frame(), (Log{"fixed ae", "update abcde"}));
  d.Owner().SetActive(false);
  // Deactivating d takes it out of the lists at once, but destroying e waits for the end of the
  // frame. So e is still ticked in the next frame, "-e" comes after those ticks, and the frame
  // after that lists neither.
  Host().Destroy(*Host().Find("e"));
  EXPECT_EQ(Frame(), (Log{"fixed ae", "update abce", "-e"}));
  EXPECT_EQ(Frame(), (Log{"fixed a", "update abc"}));
}

// A system bound to no type: plain ticks while initialized.
class PlainSystem : public BaseSystem<>, public ISystemWithUpdate {
 public:
  PlainSystem(Log* log, Gates* gates) : log_(log), gates_(gates) {}

 protected:
  async::Task<> OnSystemEnable() override {
    // The gate only delays this step: its value is ignored, so false would not fail it. Unlike in
    // SceneSystem, the gates pointer must not be null.
    if (auto* gate = gates_->Next()) co_await gate->AsObservable();
  }
  // Logs 1 for a positive time step and 0 otherwise, so the expected text does not depend on the
  // exact step.
  void OnUpdate(float dt) override { log_->push_back("update " + std::to_string(dt > 0)); }

 private:
  Log* log_;
  Gates* gates_;
};

TEST_F(SystemsTest, ASystemWithoutTypesGetsPlainTicksOnceInitialized) {
  auto& gate = gates.Add();
  Spawn<PlainSystem>("plain", &log, &gates);
  Frame();
  EXPECT_EQ(Frame(), Log{});
  gate.OnNext(true);
  // The tick comes in the first frame after the gate fires, with no further frame needed.
  EXPECT_EQ(Frame(), Log{"update 1"});
}

}  // namespace
}  // namespace infosystems_test
