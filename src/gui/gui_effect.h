// gui/gui_effect.h: greying out, desaturating and re-materialling a GUI sub-tree on behalf of
// independent owners (a locked card, a disabled tab), each graphic keeping its effects in a
// GuiEffectState (gui/gui_effect_state.h), and the slide routine of panels. The behaviour
// carries the scene's settings (the grey colour, the desaturating material); the static
// operations work without one, with the defaults.
#pragma once

#include <functional>
#include <memory>

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "gui/gui_effect_state.h"
#include "math/color.h"
#include "math/vector2.h"
#include "render/material.h"

namespace Tidewell::Utils::GuiEffect {

class GuiEffect : public engine::Behaviour {
 public:
  // The desaturating material of the scene, set in code; the default one until then.
  std::shared_ptr<render::Material> desaturateMaterial;
  math::Color grayColor = math::Color::kGray;

  static GuiEffect* Instance();  // the live one, or null
  // The UI material with desaturation switched on, shared.
  static const std::shared_ptr<render::Material>& DefaultDesaturateMaterial();

  // Each graphic of go and below gets the owner's grey colour.
  static void GrayEffect(engine::SceneObject& go, const void* effectOwner);
  // Each graphic of go and below, except under a SkipDesaturate, gets the desaturating
  // material (customMaterial, or the scene's); texts keep theirs and, with
  // desaturateTextColor, darken to a quarter of their colour.
  static void Desaturate(engine::SceneObject& go, const void* effectOwner,
                         bool desaturateTextColor = false,
                         std::shared_ptr<render::Material> customMaterial = nullptr);
  // The graphic of go (not texts), and those below it when recursive, get the material.
  static void SetCustomMaterial(engine::SceneObject& go, const void* effectOwner,
                                std::shared_ptr<render::Material> material, bool recursive);
  // Removes the owner's effects from go and below. A graphic that never had an effect ends
  // the walk down that branch.
  static void Reset(engine::SceneObject& go, const void* effectOwner);
  static void DesaturateEnable(bool enable, engine::SceneObject& go, const void* effectOwner,
                               bool desaturateTextColor = false,
                               std::shared_ptr<render::Material> customMaterial = nullptr);
  // The live state of go's graphic; with createIfNotExists a new one when there is none.
  static GuiEffectState* GetEffectState(engine::SceneObject& go, ui::Graphic& graphic,
                                        bool createIfNotExists);

  // A routine (for the caller to start) that eases a panel to a position over `animationTime`
  // seconds of game time, each step from where it stands, so it slows down, then places it
  // exactly and runs onFinish.
  static engine::Routine AnimateSlide(engine::RectTransform& panel, math::Vector2 targetPosition,
                                      float animationTime, std::function<void()> onFinish);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Tidewell::Utils::GuiEffect
