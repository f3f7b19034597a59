/*
 * Tests the container that maps a type key to one contract, and the per-owner contract lists
 * behind Get and TryGet. Register stores a contract under a key and publishes it. Resolve reads
 * the map at once, while ResolveAsync and ResolveStream also hear later registrations. Contracts
 * made through Get live in a static list per contract class, which the ContractGet fixture empties
 * after each of its tests. The end of the file covers the static containers, the owner rules and a
 * scenario subscribed to a stream.
 */
#include "frame/container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "async/task.h"
#include "common/errors.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "frame/app.h"
#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "frame/scenario.h"
#include "rx/reactive_property.h"
#include "rx/subject.h"

namespace container_test {

using Quenby::Common::Container;
using Quenby::Common::Contract;

// Counts its Initialize calls and keeps the identifier it saw, so the tests can check that Get
// initializes a contract once and with its identifier already in place.
class CGame : public Contract<CGame> {
 public:
  rx::ReactiveProperty<int> LvlNum{0};
  int initialized = 0;
  std::string identifier_at_initialize;
  void Initialize() override {
    ++initialized;
    // Copied during the call: if the identifier were set only after Initialize, this copy would
    // stay empty and the check for "b" in IdentityByOwnerAndIdentifier would fail.
    identifier_at_initialize = Identifier;
  }
};
// Still converts to a CGame pointer but has a typeid of its own. The tests use that difference to
// separate lookup by exact key from matching by convertible type.
class CSpecialGame : public CGame {};
class CData : public Contract<CData> {};

// The lists are static, so contracts left by one test would be counted by the next one that checks
// a size or expects an empty list.
void ClearContractLists() {
  CGame::Contracts().clear();
  CData::Contracts().clear();
}

// ---------------------------------------------------------------- registration

TEST(ContainerRegister, DuplicatesFailWithTheFullTypeNameAndChangeNothing) {
  struct Case {
    const char* name;
    bool same_instance;
    const std::type_info* second_key;
    std::string message;
  };
  // The two cases reach the same error by different routes: a key already taken, and an instance
  // already registered while its second key is still free. In both, the message names the key that
  // was asked for, so the second case reports CData although the contract is a CGame.
  const Case cases[] = {
      {"second CGame under its own type", false, &typeid(CGame),
       "Current type container_test::CGame of contract is exists in container"},
      {"same instance under a second key", true, &typeid(CData),
       "Current type container_test::CData of contract is exists in container"},
  };
  for (const auto& c : cases) {
    Container container;
    auto first = std::make_shared<CGame>();
    auto handle = container.Register(first);
    int published = 0;
    // Subscribing delivers the current contract at once, so the counter stands at 1 before the
    // second Register is tried. A failed registration that still published would raise it to 2.
    auto watch = container.ResolveStream<CGame>().Subscribe([&](const auto&) { ++published; });
    auto second = c.same_instance ? first : std::make_shared<CGame>();
    try {
      container.Register(second, c.second_key);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Tidewell::Common::InvalidOperationError& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
    EXPECT_EQ(container.Resolve<CGame>(), first) << c.name;
    // Matters for the second case, where a half-done registration would leave the CGame instance
    // under the CData key.
    EXPECT_EQ(container.Resolve<CData>(), nullptr) << c.name;
    EXPECT_EQ(published, 1) << c.name;  // only the delivery of the current contract
    watch.Dispose();
  }
}

TEST(ContainerRegister, NullArgumentsAreArgumentNullErrors) {
  Container container;
  // Caught by hand because EXPECT_THROW would check the type of the error but not the parameter
  // name it carries.
  try {
    container.Register(nullptr);
    ADD_FAILURE();
  } catch (const Tidewell::Common::ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "contract");
  }
  try {
    container.Register(std::make_shared<CGame>(), nullptr);
    ADD_FAILURE();
  } catch (const Tidewell::Common::ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "type");
  }
  // The rejected null key must not have left the contract under its own type either.
  EXPECT_EQ(container.Resolve<CGame>(), nullptr);
}

TEST(ContainerRegister, TheHandleUnregistersOnlyItsOwnRegistration) {
  Container container;
  auto first = std::make_shared<CGame>();
  auto handle = container.Register(first);
  // Removes the entry by key and leaves the first handle undisposed. The key is then free for a
  // second contract, and the old handle must recognise that the entry is no longer its own.
  container.Unregister(typeid(CGame));
  auto second = std::make_shared<CGame>();
  auto second_handle = container.Register(second);
  handle.Dispose();  // stale: must not remove the newer registration
  EXPECT_EQ(container.Resolve<CGame>(), second);
  second_handle.Dispose();
  // Disposing a handle twice is allowed, and the second call does nothing.
  second_handle.Dispose();
  EXPECT_EQ(container.Resolve<CGame>(), nullptr);
  EXPECT_EQ(second->LvlNum.Value(), 0);  // not disposed or changed
}

// The returned handle is a temporary that dies at the end of the statement. Its destructor must
// not unregister, so a caller who ignores the handle keeps the registration; removal takes an
// explicit Dispose, Unregister or clearing of the container.
TEST(ContainerRegister, ADroppedHandleLeavesTheContractRegistered) {
  Container container;
  auto game = std::make_shared<CGame>();
  { container.Register(game); }
  EXPECT_EQ(container.Resolve<CGame>(), game);
  EXPECT_THROW(container.Register(std::make_shared<CGame>()),
               Tidewell::Common::InvalidOperationError);
}

TEST(ContainerRegister, AHandleOutlivingItsContainerIsHarmless) {
  rx::Disposable handle;
  {
    Container container;
    // The handle is declared outside the block, so it is still there when the container has been
    // destroyed. Its Dispose must notice that instead of reaching into the dead map.
    handle = container.Register(std::make_shared<CGame>());
  }
  handle.Dispose();
}

TEST(ContainerResolve, LooksUpTheExactKeyOnly) {
  Container container;
  auto special = std::make_shared<CSpecialGame>();
  // No key is given, so the contract goes under its runtime type CSpecialGame and the CGame key
  // stays free for the registration further down.
  auto handle = container.Register(special);
  EXPECT_EQ(container.Resolve<CGame>(), nullptr);
  EXPECT_EQ(container.Resolve<CSpecialGame>(), special);
  auto data_handle = container.Register(std::make_shared<CData>(), &typeid(CGame));
  // Register does not compare an explicit key with the contract's type. The mismatch comes to
  // light here, when the CData found under the CGame key cannot be cast.
  EXPECT_THROW(container.Resolve<CGame>(), std::bad_cast);
}

// Dispose resets a container rather than ending it: the map is emptied, the same instance may be
// registered again, and subscriptions still waiting in ResolveAsync stay connected.
TEST(ContainerResolve, DisposeEmptiesTheMapAndAllowsRegisteringAgain) {
  Container container;
  auto game = std::make_shared<CGame>();
  auto handle = container.Register(game);
  std::vector<std::shared_ptr<CData>> waiting;
  auto pending =
      container.ResolveAsync<CData>().Subscribe([&](const auto& c) { waiting.push_back(c); });
  container.Dispose();
  EXPECT_EQ(container.Resolve<CGame>(), nullptr);
  auto again = container.Register(game);
  EXPECT_EQ(container.Resolve<CGame>(), game);
  auto data = std::make_shared<CData>();
  auto data_handle = container.Register(data);  // waiters kept waiting across Dispose
  EXPECT_EQ(waiting, std::vector<std::shared_ptr<CData>>{data});
}

// ---------------------------------------------------------------- asynchronous resolution

struct Outcome {
  std::vector<std::shared_ptr<CGame>> values;
  int completions = 0;
};

// The null second argument is the error handler. The callbacks keep a reference to the outcome, so
// it must outlive the subscription; the tests declare it first for that reason.
rx::Disposable Watch(const rx::Observable<std::shared_ptr<CGame>>& stream, Outcome& out) {
  return stream.Subscribe([&out](const std::shared_ptr<CGame>& c) { out.values.push_back(c); },
                          nullptr, [&out] { ++out.completions; });
}

TEST(ContainerResolveAsync, DeliversOnceAndCompletesWhetherSubscribedBeforeOrAfter) {
  Container container;
  Outcome before, after;
  // Nothing is registered yet, so this subscription waits and gets its value from inside the
  // Register call below.
  auto waiting = Watch(container.ResolveAsync<CGame>(), before);
  EXPECT_TRUE(before.values.empty());
  auto game = std::make_shared<CGame>();
  auto handle = container.Register(game);
  EXPECT_EQ(before.values, std::vector<std::shared_ptr<CGame>>{game});
  EXPECT_EQ(before.completions, 1);
  auto immediate = Watch(container.ResolveAsync<CGame>(), after);
  EXPECT_EQ(after.values, std::vector<std::shared_ptr<CGame>>{game});
  EXPECT_EQ(after.completions, 1);
  EXPECT_TRUE(immediate.IsDisposed());  // empty subscription

  handle.Dispose();
  // The first registration was disposed, so the key is free and this one succeeds. A waiter that
  // had not completed would now collect a second value.
  auto again = container.Register(std::make_shared<CGame>());
  EXPECT_EQ(before.values.size(), 1u);  // completed: hears no more
}

// A waiting subscription tests whether the new contract converts to CGame, while a lookup compares
// keys. The order of events therefore matters: a CSpecialGame satisfies a wait begun before its
// registration but not one begun after it.
TEST(ContainerResolveAsync, ASubclassSatisfiesAPendingWaitButNotAKeyLookup) {
  Container container;
  Outcome pending, later;
  auto waiting = Watch(container.ResolveAsync<CGame>(), pending);
  auto special = std::make_shared<CSpecialGame>();
  auto handle = container.Register(special);
  ASSERT_EQ(pending.values.size(), 1u);
  EXPECT_EQ(pending.values[0], special);
  EXPECT_EQ(pending.completions, 1);
  EXPECT_EQ(container.Resolve<CGame>(), nullptr);
  auto immediate = Watch(container.ResolveAsync<CGame>(), later);
  EXPECT_TRUE(later.values.empty());  // keeps waiting for a CGame registration
}

TEST(ContainerResolveAsync, OtherTypesDoNotMatchAndDisposingStopsTheWait) {
  Container container;
  Outcome kept, dropped;
  auto keep = Watch(container.ResolveAsync<CGame>(), kept);
  auto drop = Watch(container.ResolveAsync<CGame>(), dropped);
  // A CData registration is published to both waiters and must be passed over by both without
  // completing them.
  auto data_handle = container.Register(std::make_shared<CData>());
  EXPECT_TRUE(kept.values.empty());
  drop.Dispose();
  auto handle = container.Register(std::make_shared<CGame>());
  EXPECT_EQ(kept.values.size(), 1u);
  EXPECT_TRUE(dropped.values.empty());
}

TEST(ContainerResolveAsync, AForeignContractUnderTheKeyIsAnErrorOfTheStream) {
  Container container;
  auto handle = container.Register(std::make_shared<CData>(), &typeid(CGame));
  bool failed = false;
  // The bad cast found at subscription goes to the error handler instead of being thrown out of
  // Subscribe, so code that awaits or subscribes sees it as a failure of the stream.
  container.ResolveAsync<CGame>().Subscribe([](const auto&) { ADD_FAILURE(); },
                                            [&](std::exception_ptr) { failed = true; });
  EXPECT_TRUE(failed);
}

// Runs up to the co_await as soon as it is called, as the "waiting" entry shows. Both parameters
// are references, so the container and the log must outlive the suspended coroutine.
async::Task<> AwaitGame(Container& container, std::vector<std::string>& log) {
  log.push_back("waiting");
  auto game = co_await container.ResolveAsync<CGame>();
  log.push_back("got level " + std::to_string(game->LvlNum.Value()));
}

TEST(ContainerResolveAsync, AnAwaitContinuesAtOnceOrInsideTheRegistration) {
  Container container;
  std::vector<std::string> log;
  auto game = std::make_shared<CGame>();
  // Set before the registration because the coroutine reads the level while Register is still on
  // the stack.
  game->LvlNum.SetValue(3);
  auto waiting = AwaitGame(container, log);
  EXPECT_EQ(log, std::vector<std::string>{"waiting"});
  auto handle = container.Register(game);
  log.push_back("register returned");
  // The order shows that the coroutine resumes inside Register: its entry comes before the one
  // written after Register has returned. Code that registers a contract must expect waiting code
  // to run before it gets control back.
  EXPECT_EQ(log, (std::vector<std::string>{"waiting", "got level 3", "register returned"}));

  log.clear();
  auto immediate = AwaitGame(container, log);
  EXPECT_EQ(log, (std::vector<std::string>{"waiting", "got level 3"}));
}

TEST(ContainerResolveStream, DeliversTheCurrentAndEveryReRegistrationAndNeverCompletes) {
  Container container;
  auto first = std::make_shared<CGame>();
  auto handle = container.Register(first);
  Outcome seen;
  auto watching = Watch(container.ResolveStream<CGame>(), seen);
  EXPECT_EQ(seen.values, std::vector<std::shared_ptr<CGame>>{first});
  handle.Dispose();
  EXPECT_EQ(seen.values.size(), 1u);  // unregistering is not told
  auto second = std::make_shared<CSpecialGame>();
  // A subclass under its own key also reaches the CGame stream, because the stream matches by
  // convertible type as a pending ResolveAsync does.
  handle = container.Register(second);
  handle.Dispose();
  handle = container.Register(first);  // the same contract again
  auto data_handle = container.Register(std::make_shared<CData>());
  // The CData registration adds nothing, and the first contract appears twice because the stream
  // does not filter out repeats.
  EXPECT_EQ(seen.values, (std::vector<std::shared_ptr<CGame>>{first, second, first}));
  EXPECT_EQ(seen.completions, 0);
  watching.Dispose();
  handle.Dispose();
  handle = container.Register(std::make_shared<CGame>());
  EXPECT_EQ(seen.values.size(), 3u);
}

TEST(ContainerResolveStream, ARegistrationMadeWhileHandlingTheCurrentOneIsNotMissed) {
  Container container;
  auto first = std::make_shared<CGame>();
  auto handle = container.Register(first);
  // Of another type than the first contract, so it takes its own key and can be registered while
  // the first one is still in place.
  auto replacement = std::make_shared<CSpecialGame>();
  rx::Disposable replacement_handle;
  std::vector<std::shared_ptr<CGame>> seen;
  auto watching = container.ResolveStream<CGame>().Subscribe([&](const std::shared_ptr<CGame>& c) {
    seen.push_back(c);
    // Runs while Subscribe is still delivering the current contract. A stream that began to listen
    // only after that delivery would lose the replacement. The comparison with the first contract
    // also keeps the handler from registering again when the replacement arrives.
    if (c == first) replacement_handle = container.Register(replacement);
  });
  EXPECT_EQ(seen, (std::vector<std::shared_ptr<CGame>>{first, replacement}));
}

// ---------------------------------------------------------------- static containers

TEST(StaticContainers, AreSeparateAndResettable) {
  // App::Common() and Modules::All() are two distinct containers, so a contract put into one is
  // not found in the other. Both are static and would carry contracts over into later tests
  // without the two resets.
  auto game = std::make_shared<CGame>();
  auto handle = Tidewell::Playkit::App::Common().Register(game);
  EXPECT_EQ(Tidewell::Playkit::App::Common().Resolve<CGame>(), game);
  EXPECT_EQ(Quenby::Common::Modules::All().Resolve<CGame>(), nullptr);
  Tidewell::Playkit::App::ResetForTests();
  Quenby::Common::Modules::ResetAllForTests();
  EXPECT_EQ(Tidewell::Playkit::App::Common().Resolve<CGame>(), nullptr);
}

TEST(StaticContainers, AppPublishesItsSystemsRootOnCreation) {
  engine::Engine e;
  auto& systems = e.CreateObject("Systems");
  auto& root = e.CreateObject("App");
  // Deactivated before the component is added, so adding App does not yet publish anything;
  // activation is what sets Systems.
  root.SetActive(false);
  root.AddComponent<Tidewell::Playkit::App>(&systems);
  EXPECT_EQ(Tidewell::Playkit::App::Systems.Get(), nullptr);
  root.SetActive(true);
  EXPECT_EQ(Tidewell::Playkit::App::Systems.Get(), &systems);
  Tidewell::Playkit::App::ResetForTests();
  EXPECT_EQ(Tidewell::Playkit::App::Systems.Get(), nullptr);
}

// ---------------------------------------------------------------- contracts by owner

class Manager : public engine::Behaviour {};

// The engine must be declared before the two scene objects, since members are initialized in
// declaration order and both references come from it.
class ContractGet : public ::testing::Test {
 protected:
  void TearDown() override { ClearContractLists(); }
  engine::Engine engine_;
  engine::SceneObject& x_ = engine_.CreateObject("x");
  engine::SceneObject& y_ = engine_.CreateObject("y");
};

// A contract is identified by owner and identifier together, and leaving the identifier out is the
// same as passing an empty one.
TEST_F(ContractGet, IdentityByOwnerAndIdentifier) {
  auto first = CGame::Get(&x_);
  EXPECT_EQ(CGame::Get(&x_, ""), first);
  EXPECT_NE(CGame::Get(&x_, "a"), CGame::Get(&x_, "b"));
  EXPECT_EQ(CGame::Get(&x_, "a"), CGame::Get(&x_, "a"));
  EXPECT_EQ(CGame::TryGet(&y_, ""), nullptr);
  EXPECT_EQ(CGame::TryGet(&x_, "a"), CGame::Get(&x_, "a"));
  // One each for "", "a" and "b". The repeated Get calls found existing contracts, and TryGet on
  // the other object created none.
  EXPECT_EQ(CGame::Contracts().size(), 3u);
  EXPECT_EQ(first->initialized, 1);
  EXPECT_EQ(CGame::Get(&x_, "b")->identifier_at_initialize, "b");
  EXPECT_EQ(first->Target.Get(), &x_);
}

// The extension functions go from a component to its scene object before looking up, so both
// managers and the object itself arrive at one contract.
TEST_F(ContractGet, ComponentsShareTheirSceneObjectsContract) {
  auto& one = x_.AddComponent<Manager>();
  auto& two = x_.AddComponent<Manager>();
  auto contract = Quenby::Common::Extensions::Get<CGame>(&one);
  EXPECT_EQ(Quenby::Common::Extensions::Get<CGame>(&two), contract);
  EXPECT_EQ(Quenby::Common::Extensions::TryGet<CGame>(&x_), contract);
  EXPECT_EQ(Quenby::Common::Extensions::Get<CGame>(&x_), contract);
  // A component taken as an owner in its own right has a contract of its own.
  const engine::Object* as_owner = &one;
  EXPECT_NE(CGame::Get(as_owner), contract);
  EXPECT_EQ(CGame::TryGet(as_owner), CGame::Get(as_owner));
}

// Deactivating and activating the object leaves its contract in the list, so state kept there
// survives where a manager would otherwise start afresh.
TEST_F(ContractGet, AManagerActivatedAgainGetsTheSameContractWithItsValues) {
  auto& manager = x_.AddComponent<Manager>();
  auto contract = Quenby::Common::Extensions::Get<CGame>(&manager);
  contract->LvlNum.SetValue(5);
  x_.SetActive(false);
  x_.SetActive(true);
  auto again = Quenby::Common::Extensions::Get<CGame>(&manager);
  EXPECT_EQ(again, contract);
  EXPECT_EQ(again->LvlNum.Value(), 5);
}

TEST_F(ContractGet, DisposeTakesTheContractOutOfTheList) {
  auto first = CGame::Get(&x_);
  first->Dispose();
  EXPECT_TRUE(CGame::Contracts().empty());
  EXPECT_EQ(CGame::TryGet(&x_), nullptr);
  auto fresh = CGame::Get(&x_);
  // The test still holds the disposed contract, so the new one cannot have been given its address
  // and the comparison is meaningful.
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->initialized, 1);
}

TEST_F(ContractGet, AFreedOwnerNeverMatchesAgain) {
  auto& doomed = engine_.CreateObject("doomed");
  auto contract = CGame::Get(&doomed);
  engine_.Destroy(doomed);
  // Destroy only marks the object; it is gone after the step, and from then on Target reads as
  // null.
  engine_.Step(0.016);
  EXPECT_EQ(contract->Target.Get(), nullptr);
  // May be given the memory of the freed object, so a match by bare address could hand it the old
  // contract.
  auto& newcomer = engine_.CreateObject("newcomer");
  EXPECT_EQ(CGame::TryGet(&newcomer), nullptr);
  EXPECT_NE(CGame::Get(&newcomer), contract);
  // GetSub looks up with the contract's own Target, which is null by now, so it fails just as Get
  // does for a null owner.
  EXPECT_THROW(contract->GetSub<CData>(), Tidewell::Common::ArgumentNullError);
}

TEST_F(ContractGet, GetSubGivesAContractOfAnotherTypeOnTheSameOwner) {
  auto game = CGame::Get(&x_);
  auto data = game->GetSub<CData>();
  EXPECT_EQ(data, CData::Get(&x_));
  EXPECT_EQ(data->Target.Get(), &x_);
  EXPECT_NE(game->GetSub<CData>("other"), data);
}

// Listing, the target and Initialize all come from Get, not from the constructor, so a contract
// made with make_shared has none of them.
TEST_F(ContractGet, ConstructedDirectlyAContractIsNotListed) {
  auto loose = std::make_shared<CGame>();
  EXPECT_TRUE(CGame::Contracts().empty());
  EXPECT_EQ(loose->Target.Get(), nullptr);
  EXPECT_EQ(loose->Identifier, "");
  EXPECT_EQ(loose->initialized, 0);
}

TEST_F(ContractGet, NullOwnersAreArgumentNullErrorsNamingTheArgument) {
  struct Case {
    const char* argument;
    std::function<void()> call;
  };
  // Typed null pointers, because the static type selects the overload and with it the argument
  // name expected in the error.
  const engine::Component* no_component = nullptr;
  const engine::SceneObject* no_object = nullptr;
  const engine::Object* no_owner = nullptr;
  const Case cases[] = {
      {"component", [&] { CGame::Get(no_component); }},
      {"component", [&] { CGame::TryGet(no_component); }},
      {"scene_object", [&] { CGame::Get(no_object); }},
      {"scene_object", [&] { CGame::TryGet(no_object); }},
      {"owner", [&] { CGame::Get(no_owner); }},
      {"owner", [&] { CGame::TryGet(no_owner); }},
      {"component", [&] { Quenby::Common::Extensions::Get<CGame>(no_component); }},
      {"scene_object", [&] { Quenby::Common::Extensions::TryGet<CGame>(no_object); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.argument << ": no error";
    } catch (const Tidewell::Common::ArgumentNullError& e) {
      EXPECT_EQ(e.ParamName(), c.argument);
    }
  }
  // The owner is checked before a contract is created, so none of the failed calls leaves an entry
  // behind.
  EXPECT_TRUE(CGame::Contracts().empty());
}

// ---------------------------------------------------------------- scenarios

struct Summing : Quenby::Common::Scenario<int> {
  int total = 0;
  void Run(int args) override { total += args; }
};

TEST(Scenario, RunsForEveryValueAndRejectsNull) {
  rx::Subject<int> values;
  auto scenario = std::make_shared<Summing>();
  auto subscription = Quenby::Common::Extensions::SubscribeScenario<int>(values, scenario);
  values.OnNext(2);
  values.OnNext(3);
  EXPECT_EQ(scenario->total, 5);
  // The null scenario is refused when subscribing, not when the first value arrives.
  EXPECT_THROW(Quenby::Common::Extensions::SubscribeScenario<int>(values, nullptr),
               Tidewell::Common::ArgumentNullError);
}

}  // namespace container_test
