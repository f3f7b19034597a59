/*
 * Exercises the info registry from outside: tests spawn labelled infos, switch their objects on
 * and off or destroy them, and compare the per-type lists and the recorded signals with what
 * should follow. InfosTest asks for the registry in its constructor and listens before a test
 * spawns anything, so its record has no gap at the start. The shutdown tests sit on the bare
 * engine fixture instead, because they decide themselves when the registry first appears and when
 * it goes.
 */
#include "infosystems/infos.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "common/errors.h"
#include "engine/type_name.h"
#include "infosystems/base_info.h"
#include "infosystems/info_linked_list.h"
#include "infosystems_fixture.h"

namespace infosystems_test {
namespace {

using Quenby::Common::InfoSystems::SystemImplementation::InfoLinkedList;
using Quenby::Common::InfoSystems::SystemImplementation::InfoNode;
using Tidewell::Common::InvalidOperationError;
using Labels_ = std::vector<std::string>;

// Every signal of the registry as "+<label>" / "-<label>", with the type it carried.
class InfosTest : public InfoSystemsTest {
 protected:
  InfosTest() {
    auto& registry = *Infos::Instance();
    registry.NewInfoAdded.Subscribe([this](const InfoPair& p) { Note('+', p); });
    registry.InfoRemoved.Subscribe([this](const InfoPair& p) { Note('-', p); });
  }
  void Note(char sign, const InfoPair& p) {
    signals.push_back(sign + LabelOf(*p.Info));
    signal_types.push_back(p.Type);
  }
  // The signal carries the common base of infos, so the label is found by trying the labelled
  // classes in turn. A CornerRoomInfo is caught by the RoomInfo cast; an info without a label,
  // such as DetachedInfo, gives "?".
  static std::string LabelOf(Quenby::Common::InfoSystems::InfoImplementation::BaseInfoCore<>& i) {
    if (auto* r = dynamic_cast<RoomInfo*>(&i)) return r->label;
    if (auto* g = dynamic_cast<GatedInfo*>(&i)) return g->label;
    if (auto* p = dynamic_cast<PlayerInfo*>(&i)) return p->label;
    return "?";
  }
  Labels_ Rooms() { return Labels(RoomInfo::GetAllInfos()); }

  Labels_ signals;
  std::vector<std::type_index> signal_types;
};

TEST_F(InfosTest, InfosAreListedInActivationOrderAndAReactivatedOneGoesToTheEnd) {
  auto& a = Spawn<RoomInfo>("A", "A");
  Spawn<RoomInfo>("B", "B");
  EXPECT_EQ(Rooms(), (Labels_{"A", "B"}));

  // Reactivation counts as a new registration: A leaves the list, then joins behind B, with a
  // second +A to match.
  a.Owner().SetActive(false);
  EXPECT_EQ(Rooms(), (Labels_{"B"}));
  a.Owner().SetActive(true);
  EXPECT_EQ(Rooms(), (Labels_{"B", "A"}));
  EXPECT_EQ(signals, (Labels_{"+A", "+B", "-A", "+A"}));
}

TEST_F(InfosTest, SignalsRunInsideTheCallWithTheListAlreadyChanged) {
  // The listeners read the count while the signal is being sent. Seeing 1 on the add and 0 on the
  // removal shows the list changes first; the reverse order would give 0 and 1.
  std::vector<std::size_t> counts_seen;
  Infos::Instance()->NewInfoAdded.Subscribe(
      [&](const InfoPair&) { counts_seen.push_back(RoomInfo::GetAllInfos().Count()); });
  Infos::Instance()->InfoRemoved.Subscribe(
      [&](const InfoPair&) { counts_seen.push_back(RoomInfo::GetAllInfos().Count()); });

  auto& a = Spawn<RoomInfo>("A", "A");
  EXPECT_EQ(counts_seen, (std::vector<std::size_t>{1}));
  a.Owner().SetActive(false);
  EXPECT_EQ(counts_seen, (std::vector<std::size_t>{1, 0}));
}

// The list key is the template argument of BaseInfo, not the object's dynamic type. CornerRoomInfo
// inherits RoomInfo as its key, and the list for its own type stays empty.
TEST_F(InfosTest, AnInfoOfADerivedClassIsListedUnderItsBaseInfoType) {
  Spawn<CornerRoomInfo>("corner", "corner");
  EXPECT_EQ(Rooms(), Labels_{"corner"});
  EXPECT_EQ(Infos::Instance()->GetInfosOfType(typeid(CornerRoomInfo)).Count(), 0u);
  ASSERT_EQ(signal_types.size(), 1u);
  EXPECT_EQ(signal_types[0], std::type_index(typeid(RoomInfo)));
}

TEST_F(InfosTest, AWaitingInfoRegistersWhenItsEnableStepCompletes) {
  rx::Subject<bool> release;
  auto& g = Spawn<GatedInfo>("G", "G", &release);
  // G is active here but unlisted, since OnInfoEnable is still waiting on release. The flag was
  // set in OnInfoCreate, so it shows that infos already refers to a registry at that point.
  EXPECT_TRUE(g.created_with_registry);
  EXPECT_EQ(GatedInfo::GetAllInfos().Count(), 0u);

  release.OnNext(true);
  EXPECT_EQ(Labels(GatedInfo::GetAllInfos()), Labels_{"G"});
  EXPECT_EQ(signals, Labels_{"+G"});
}

TEST_F(InfosTest, AnInfoDeactivatedBeforeItsEnableStepCompletesIsNeverListedNorRemoved) {
  rx::Subject<bool> release;
  auto& g = Spawn<GatedInfo>("G", "G", &release);
  g.Owner().SetActive(false);
  release.OnNext(true);  // the enable step completes, after the deactivation

  EXPECT_EQ(GatedInfo::GetAllInfos().Count(), 0u);
  EXPECT_TRUE(signals.empty());

  // A new activation starts a new enable step that waits on release again, so a second OnNext is
  // needed. The single +G shows that the abandoned step adds nothing late.
  g.Owner().SetActive(true);
  release.OnNext(true);
  EXPECT_EQ(signals, Labels_{"+G"}) << "the next activation registers normally";
}

TEST_F(InfosTest, AFailingEnableStepMeansNoRegistrationAndAnUnhandledError) {
  rx::Subject<bool> release;
  auto& g = Spawn<GatedInfo>("G", "G", &release);
  release.OnNext(false);

  EXPECT_EQ(GatedInfo::GetAllInfos().Count(), 0u);
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("enable of G failed"), std::string::npos);
  g.Owner().SetActive(false);
  EXPECT_TRUE(signals.empty());
}

TEST_F(InfosTest, AListAskedForBeforeAnyInfoIsTheSameLiveListThatLaterReceivesIt) {
  auto& registry = *Infos::Instance();
  // Taken before a PlayerInfo exists and compared by address later. Callers may hold on to a list:
  // it is neither replaced when the first info arrives nor dropped when the last one leaves.
  const InfoLinkedList& players = registry.GetInfosOfType(typeid(PlayerInfo));
  auto view = PlayerInfo::GetAllInfos();
  EXPECT_TRUE(players.Empty());

  auto& p = Spawn<PlayerInfo>("P", "P");
  EXPECT_EQ(&registry.GetInfosOfType(typeid(PlayerInfo)), &players);
  EXPECT_EQ(view.First(), &p) << "a view reads the live list";
  p.Owner().SetActive(false);
  EXPECT_TRUE(players.Empty()) << "an emptied list stays";
  EXPECT_EQ(&registry.GetInfosOfType(typeid(PlayerInfo)), &players);
}

TEST_F(InfosTest, DestroyingAListedInfoRemovesIt) {
  auto& a = Spawn<RoomInfo>("A", "A");
  Spawn<RoomInfo>("B", "B");
  Host().Destroy(a.Owner());
  // Destroy only requests the removal. The object goes at the end of the frame, so the list and
  // the signals are checked after a step.
  Host().Step(0.02);
  EXPECT_EQ(Rooms(), Labels_{"B"});
  EXPECT_EQ(signals, (Labels_{"+A", "+B", "-A"}));
}

TEST_F(InfosTest, ChangingAListWhileIteratingItFailsAtTheNextStep) {
  Spawn<RoomInfo>("A", "A");
  auto& b = Spawn<RoomInfo>("B", "B");
  Spawn<RoomInfo>("C", "C");
  Labels_ seen;
  // Removing B while A is being visited succeeds. The loop's next advance notices the change and
  // throws, so seen holds only A, while the removal stands and leaves A and C.
  auto walk = [&] {
    for (RoomInfo& r : RoomInfo::GetAllInfos()) {
      seen.push_back(r.label);
      if (r.label == "A") b.Owner().SetActive(false);
    }
  };
  EXPECT_THROW(walk(), InvalidOperationError);
  EXPECT_EQ(seen, Labels_{"A"});
  EXPECT_EQ(Rooms(), (Labels_{"A", "C"}));
}

// Direct use of the registry with nodes owned by the test.
class DetachedInfo : public BaseInfo<> {};

// DetachedInfo names no info type, so spawning it registers nothing and the test can drive the
// registry with its own nodes. A node sits in at most one list: adding a listed node or removing
// an unlisted one throws before the list or the signals change.
TEST_F(InfosTest, MisusedNodesFailClearlyAndChangeNothing) {
  auto& registry = *Infos::Instance();
  auto& info = Spawn<DetachedInfo>("d");
  InfoNode node;
  InfoNode other;

  registry.RemoveInfo(info, node);  // no list of DetachedInfo yet: nothing happens
  EXPECT_TRUE(signals.empty());

  registry.AddInfo(info, node);
  EXPECT_EQ(node.Value(), &info);
  EXPECT_THROW(registry.AddInfo(info, node), InvalidOperationError) << "already listed";
  EXPECT_THROW(registry.RemoveInfo(info, other), InvalidOperationError) << "not in the list";
  EXPECT_EQ(registry.GetInfosOfType(typeid(DetachedInfo)).Count(), 1u);
  EXPECT_EQ(signals.size(), 1u) << "only the one good registration was signalled";

  registry.RemoveInfo(info, node);
  EXPECT_EQ(node.List(), nullptr);
  EXPECT_EQ(registry.GetInfosOfType(typeid(DetachedInfo)).Count(), 0u);
}

TEST_F(InfosTest, TheDebugSwitchLogsEachRegistrationAndRemoval) {
  auto& a = Spawn<RoomInfo>("A", "A");
  EXPECT_TRUE(log_lines.empty()) << "off by default";

  Infos::Instance()->SetLogDebug(true);
  a.Owner().SetActive(false);
  a.Owner().SetActive(true);
  const std::string type = engine::TypeName<RoomInfo>();
  EXPECT_EQ(log_lines,
            (std::vector<LogLine>{
                {logging::LogType::Info, "[Infos]:\tRemoved info of type #" + type + "#"},
                {logging::LogType::Info, "[Infos]:\tAdded info of type #" + type + "#"},
            }));
}

TEST_F(InfosTest, TheRegistryLivesOnItsOwnPersistentObject) {
  auto* registry = Infos::Instance();
  EXPECT_EQ(registry->Owner().Name(),
            "Quenby::Common::InfoSystems::SystemImplementation::Infos (Singleton)");
  EXPECT_EQ(registry->Owner().GetScene(), &Host().PersistentScene());
  EXPECT_EQ(Infos::Instance(), registry);
}

// Shutdown, without the fixture's registry.
class RegistryShutdownTest : public InfoSystemsTest {
 protected:
  const std::string kWarning =
      "[Singleton] Instance 'Quenby::Common::InfoSystems::SystemImplementation::Infos' already "
      "destroyed. Returning null.";
};

TEST_F(RegistryShutdownTest, AnActiveRegistryPlacedInASceneIsAdoptedWithoutComplaint) {
  auto& placed = Spawn<Infos>("placed");
  EXPECT_EQ(Infos::Instance(), &placed);
  EXPECT_EQ(Host().FindObjectsOfType<Infos>().size(), 1u);
  EXPECT_TRUE(log_lines.empty());
}

TEST_F(RegistryShutdownTest, AfterTheAppBeganQuittingTheRegistryIsNullWithAWarning) {
  Infos::Instance();
  engine::Application::Quit();
  EXPECT_EQ(Infos::Instance(), nullptr);
  EXPECT_EQ(LinesWith(kWarning), (std::vector<LogLine>{{logging::LogType::Warning, kWarning}}));

  // Clearing the quit flag does not bring the registry back; the fixture's ResetForTests call is
  // what lets the next test have one.
  engine::Application::ResetQuit();
  EXPECT_EQ(Infos::Instance(), nullptr) << "shutdown is for good";
}

TEST_F(RegistryShutdownTest, AfterTheRegistryIsDestroyedInfosHaveNoneAndRemoveNothing) {
  auto& early = Spawn<RoomInfo>("early", "early");
  // The registry that goes here had listed early, while late is spawned when there is none. Both
  // can still be switched without an unhandled error, and reading the list gives an empty view.
  Host().Destroy(Infos::Instance()->Owner());
  Host().Step(0.02);

  auto& late = Spawn<RoomInfo>("late", "late");
  EXPECT_EQ(LinesWith(kWarning).size(), 1u);
  EXPECT_EQ(RoomInfo::GetAllInfos().Count(), 0u);
  early.Owner().SetActive(false);
  late.Owner().SetActive(false);
  late.Owner().SetActive(true);
  EXPECT_TRUE(unhandled.empty());
}

}  // namespace
}  // namespace infosystems_test
