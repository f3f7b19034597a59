/*
 * Checks that the clips of a ClipListAnimation can be fetched, played and queried by their
 * zero-based position, and that a position outside the list yields null, false or no playback.
 */
#include "common/animation_extensions.h"

#include <gtest/gtest.h>

#include <memory>

#include "animation/animation_clip.h"
#include "engine/engine.h"

namespace {

TEST(AnimationExtensions, StatesAreReachedByTheirPositionInTheList) {
  engine::Engine engine;
  auto& o = engine.CreateObject("panel");
  auto& anim = o.AddComponent<animation::ClipListAnimation>();
  anim.AddClip(std::make_shared<animation::AnimationClip>("Show", 0.5f, false));
  anim.AddClip(std::make_shared<animation::AnimationClip>("Hide", 0.5f, false));

  // ASSERT, not EXPECT: a null clip has to end the test here, before the next line dereferences
  // it.
  ASSERT_NE(AnimationExtensions::GetClipByIndex(anim, 1), nullptr);
  EXPECT_EQ(AnimationExtensions::GetClipByIndex(anim, 1)->Name(), "Hide");
  EXPECT_EQ(AnimationExtensions::GetClipByIndex(anim, 2), nullptr);
  EXPECT_EQ(AnimationExtensions::GetClipByIndex(anim, -1), nullptr);

  AnimationExtensions::PlayClipByIndex(anim, 1);
  EXPECT_TRUE(AnimationExtensions::IsPlayingByIndex(anim, 1));
  EXPECT_FALSE(AnimationExtensions::IsPlayingByIndex(anim, 0));
  // StopAll is what ends clip 1, started above; the two checks below see clip 0 playing and clip 1
  // stopped.
  AnimationExtensions::PlayClipByIndex(anim, 0, animation::PlayMode::StopAll);
  EXPECT_TRUE(AnimationExtensions::IsPlayingByIndex(anim, 0));
  EXPECT_FALSE(AnimationExtensions::IsPlayingByIndex(anim, 1));
  AnimationExtensions::PlayClipByIndex(anim, 5);  // nothing there: nothing happens
  EXPECT_FALSE(AnimationExtensions::IsPlayingByIndex(anim, 5));
}

}  // namespace
