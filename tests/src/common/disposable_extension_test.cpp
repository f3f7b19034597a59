/*
 * Checks that AddTo ties a subscription to the scene object that owns a contract. The subscription
 * ends when the object is destroyed, at once if there is no live scene object to follow, and just
 * once if its handle was disposed before. A counter that goes up with each disposal tells these
 * cases apart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/disposable_extension.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "frame/contract.h"
#include "rx/disposable.h"

namespace {

using Quenby::Common::Extensions::IDisposableExtension::AddTo;

class CProbe : public Quenby::Common::Contract<CProbe> {};

class AddToContract : public ::testing::Test {
 protected:
  ~AddToContract() override {
    // Contracts are kept in a static list, so leftovers would reach the next test. The loop ends
    // only because Dispose takes the contract off the list; c is a copy of the entry, since the
    // entry itself goes away during the call.
    while (!CProbe::Contracts().empty()) {
      auto c = CProbe::Contracts().front();
      c->Dispose();
    }
  }
  rx::Disposable Counting() {
    return rx::Disposable([this] { ++disposed; });
  }
  engine::Engine engine;
  int disposed = 0;
};

TEST_F(AddToContract, EndsWhenTheOwnersObjectIsDestroyed) {
  auto& owner = engine.CreateObject("manager");
  auto contract = CProbe::Get(&owner);
  // Covers both ways to pass a contract, by pointer and by reference, hence a count of 2 at the
  // end.
  AddTo(Counting(), contract);
  AddTo(Counting(), *contract);
  engine.Step(0.1);
  EXPECT_EQ(disposed, 0);
  engine.Destroy(owner);
  EXPECT_EQ(disposed, 0) << "destruction happens at the end of the frame";
  engine.Step(0.1);
  EXPECT_EQ(disposed, 2);
}

TEST_F(AddToContract, EndsWithAnObjectThatWasNeverActive) {
  auto& parent = engine.CreateObject("inactive parent");
  parent.SetActive(false);
  auto& owner = engine.CreateObject("manager", &parent);
  AddTo(Counting(), CProbe::Get(&owner));
  // Destroying the parent takes the child with it. The child was inactive throughout, so the
  // subscription can't depend on it ever having been active.
  engine.Destroy(parent);
  engine.Step(0.1);
  EXPECT_EQ(disposed, 1);
}

TEST_F(AddToContract, EndsAtOnceWhenTheTargetIsNoSceneObject) {
  auto& object = engine.CreateObject("host");
  auto& component = object.GetTransform();
  // A transform is an engine object but not a scene object, so there is nothing to follow and the
  // subscription ends inside the call. The null owner and the null contract below go the same way.
  AddTo(Counting(), CProbe::Get(static_cast<engine::Object*>(&component)));
  EXPECT_EQ(disposed, 1) << "a component as the owner itself";
  AddTo(Counting(), static_cast<engine::Object*>(nullptr));
  EXPECT_EQ(disposed, 2);
  std::shared_ptr<CProbe> none;
  AddTo(Counting(), none);
  EXPECT_EQ(disposed, 3);
}

TEST_F(AddToContract, EndsAtOnceWhenTheOwnerIsAlreadyFreed) {
  auto& owner = engine.CreateObject("manager");
  auto contract = CProbe::Get(&owner);
  engine.DestroyImmediate(owner);
  // The contract outlives its owner here, so AddTo has to notice that the object is gone.
  AddTo(Counting(), contract);
  EXPECT_EQ(disposed, 1);
}

TEST_F(AddToContract, TheReturnedHandleDisposesTheSameSubscriptionOnce) {
  auto& owner = engine.CreateObject("manager");
  auto handle = AddTo(Counting(), CProbe::Get(&owner));
  handle.Dispose();
  EXPECT_EQ(disposed, 1);
  engine.Destroy(owner);
  engine.Step(0.1);
  EXPECT_EQ(disposed, 1) << "not again when the object goes";
}

}  // namespace
