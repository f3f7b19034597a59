/*
 * Counts how often clean-up actions run to pin down who ends a subscription and when. A single
 * handle acts only on Dispose or when another handle is assigned over it, whereas a bag also ends
 * its entries on Clear and in its destructor.
 */
#include "rx/disposable.h"

#include <gtest/gtest.h>

namespace {

TEST(Disposable, RunsItsActionOnceAndMoveTransfersIt) {
  int runs = 0;
  rx::Disposable a([&] { ++runs; });
  rx::Disposable b = std::move(a);
  // The moved-from handle holds no action any more, so this call must do nothing.
  a.Dispose();
  EXPECT_EQ(runs, 0);
  b.Dispose();
  b.Dispose();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(b.IsDisposed());
}

TEST(Disposable, DroppingTheHandleDoesNotDispose) {
  int runs = 0;
  {
    rx::Disposable d([&] { ++runs; });
  }
  EXPECT_EQ(runs, 0);
}

TEST(Disposable, AssigningOntoALiveHandleEndsWhatItHeld) {
  int old_runs = 0, new_runs = 0;
  rx::Disposable d([&] { ++old_runs; });
  d = rx::Disposable([&] { ++new_runs; });
  EXPECT_EQ(old_runs, 1);
  EXPECT_EQ(new_runs, 0);
  d.Dispose();
  EXPECT_EQ(new_runs, 1);
}

TEST(DisposableBag, ClearDisposesAllAndStaysUsable) {
  int runs = 0;
  rx::DisposableBag bag;
  bag.Add([&] { ++runs; });
  bag.Add([&] { ++runs; });
  bag.Clear();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(bag.Count(), 0u);
  bag.Add([&] { ++runs; });
  // Clear empties the bag for reuse; only Dispose makes later additions end at once.
  EXPECT_EQ(runs, 2) << "after Clear an added entry is held, not disposed";
  EXPECT_EQ(bag.Count(), 1u);
  bag.Clear();
  EXPECT_EQ(runs, 3);
}

TEST(DisposableBag, AddAfterDisposeDisposesAtOnce) {
  int runs = 0;
  rx::DisposableBag bag;
  bag.Add([&] { ++runs; });
  bag.Dispose();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(bag.IsDisposed());
  bag.Add([&] { ++runs; });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(bag.Count(), 0u);
}

TEST(DisposableBag, EntryThatAddsToTheBagWhileBeingClearedIsAlsoEnded) {
  rx::DisposableBag bag;
  int late = 0;
  // Clearing runs the outer action, which adds a new entry to the bag in the middle of the clear.
  // That entry must be ended too, rather than be left behind.
  bag.Add([&] { bag.Add([&] { ++late; }); });
  bag.Clear();
  EXPECT_EQ(late, 1);
  EXPECT_EQ(bag.Count(), 0u);
}

TEST(DisposableBag, DestructorDisposesAndNestedBagIsOneEntry) {
  int runs = 0;
  {
    rx::DisposableBag outer;
    rx::DisposableBag inner;
    inner.Add([&] { ++runs; });
    inner.Add([&] { ++runs; });
    // The inner bag moves in as a single entry, and its two actions run once when the scope ends.
    outer.Add(std::move(inner));
    EXPECT_EQ(outer.Count(), 1u);
  }
  EXPECT_EQ(runs, 2);
}

}  // namespace
