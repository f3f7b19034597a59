/*
 * Checks that an animation clip can drive UI values by property name, both on the object that
 * carries the animation and on a child of it.
 */
#include "ui/animatable_properties.h"

#include <gtest/gtest.h>

#include <memory>

#include "animation/animation_clip.h"
#include "animation/clip_list_animation.h"
#include "engine/engine.h"
#include "math/animation_curve.h"
#include "ui/canvas_group.h"
#include "ui/image.h"

namespace {

TEST(AnimatableUi, ClipsDriveCanvasGroupAlphaAndGraphicColour) {
  ui::RegisterAnimatableProperties();
  engine::Engine engine;
  auto& panel = engine.CreateRectObject("panel");
  auto& group = panel.AddComponent<ui::CanvasGroup>();
  auto& icon = engine.CreateRectObject("icon", &panel);
  auto& image = icon.AddComponent<ui::Image>();
  image.SetColor({1, 1, 1, 1});

  auto clip = std::make_shared<animation::AnimationClip>("FadeIn", 1.0f, false);
  clip->AddCurve("", "alpha", math::AnimationCurve::Linear(0, 0, 1, 1));
  // The path names the child below the panel that holds the animation.
  clip->AddCurve("icon", "color.g", math::AnimationCurve::Linear(0, 1, 1, 0));
  auto& anim = panel.AddComponent<animation::ClipListAnimation>();
  auto& state = anim.AddClip(clip);
  state.SetEnabled(true);
  state.SetWeight(1);
  // A quarter into the clip the rising alpha curve gives 0.25 and the falling green curve 0.75.
  // Sample applies them without an engine step.
  state.SetNormalizedTime(0.25f);
  anim.Sample();
  EXPECT_NEAR(group.Alpha(), 0.25f, 1e-4f);
  EXPECT_NEAR(image.Color().g, 0.75f, 1e-4f);
  EXPECT_EQ(image.Color().r, 1.0f) << "other channels keep their value";
}

}  // namespace
