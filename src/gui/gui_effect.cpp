/*
 * Applies and removes looks over a tree of scene objects: each walk handles the object's own
 * graphic, then recurses into its children. The look itself is kept by a GuiEffectState on the
 * graphic's object, found or added by GetEffectState, so the owner pointer used to apply an effect
 * must be passed again to Reset. The one live instance only supplies the colour and material
 * settings. AnimateSlide stands apart and moves a panel frame by frame.
 */
#include "gui/gui_effect.h"

#include <algorithm>

#include "engine/engine.h"
#include "gui/skip_desaturate.h"
#include "ui/text.h"

namespace Tidewell::Utils::GuiEffect {

namespace {
engine::Ref<GuiEffect>& InstanceRef() {
  static engine::Ref<GuiEffect> instance;
  return instance;
}
math::Color GrayColor() {
  GuiEffect* instance = GuiEffect::Instance();
  return instance ? instance->grayColor : math::Color::kGray;
}
std::shared_ptr<render::Material> SceneDesaturate() {
  GuiEffect* instance = GuiEffect::Instance();
  if (instance && instance->desaturateMaterial) return instance->desaturateMaterial;
  return GuiEffect::DefaultDesaturateMaterial();
}
}  // namespace

GuiEffect* GuiEffect::Instance() {
  return InstanceRef().Get();
}

const std::shared_ptr<render::Material>& GuiEffect::DefaultDesaturateMaterial() {
  static const std::shared_ptr<render::Material> material = [] {
    auto m = render::Material::Create("UI", "Desaturate UI Material");
    m->EnableKeyword("UI_DESATURATE_ON");
    return m;
  }();
  return material;
}

void GuiEffect::OnCreate() {
  // A second instance takes its whole object with it; OnDestroy compares with this so that its end
  // leaves the first one registered.
  if (GuiEffect* existing = Instance(); existing && existing != this) {
    Owner().GetEngine().Destroy(Owner());
    return;
  }
  InstanceRef() = this;
}

void GuiEffect::OnDestroy() {
  if (InstanceRef().Get() == this) InstanceRef() = nullptr;
}

GuiEffectState* GuiEffect::GetEffectState(engine::SceneObject& go, ui::Graphic& graphic,
                                          bool createIfNotExists) {
  for (GuiEffectState* state : go.GetComponents<GuiEffectState>()) {
    // A state that has let go of its last owner can still be found here while its destruction is
    // pending; the flag keeps it from being reused.
    if (state->Destroyed()) continue;
    if (!state->Initialized()) state->Init(graphic);
    return state;
  }
  if (!createIfNotExists) return nullptr;
  GuiEffectState& state = go.AddComponent<GuiEffectState>();
  state.Init(graphic);
  return &state;
}

void GuiEffect::GrayEffect(engine::SceneObject& go, const void* effectOwner) {
  if (auto* graphic = go.GetComponent<ui::Graphic>())
    GetEffectState(go, *graphic, true)->GrayEffect(effectOwner, GrayColor());
  // The child list is copied so that the loop does not depend on it staying unchanged during the
  // walk.
  for (engine::SceneObject* child : std::vector<engine::SceneObject*>(go.Children()))
    GrayEffect(*child, effectOwner);
}

void GuiEffect::Desaturate(engine::SceneObject& go, const void* effectOwner,
                           bool desaturateTextColor,
                           std::shared_ptr<render::Material> customMaterial) {
  if (go.GetComponent<Tidewell::Utils::Desaturate::SkipDesaturate>()) return;
  // Resolved once at the top and then handed down, so the whole branch gets the same material.
  if (!customMaterial) customMaterial = SceneDesaturate();
  if (auto* graphic = go.GetComponent<ui::Graphic>())
    GetEffectState(go, *graphic, true)
        ->Desaturate(effectOwner, customMaterial, desaturateTextColor);
  for (engine::SceneObject* child : std::vector<engine::SceneObject*>(go.Children()))
    Desaturate(*child, effectOwner, desaturateTextColor, customMaterial);
}

void GuiEffect::SetCustomMaterial(engine::SceneObject& go, const void* effectOwner,
                                  std::shared_ptr<render::Material> material, bool recursive) {
  // A text is passed over, but a recursive call still goes on to its children.
  if (auto* graphic = go.GetComponent<ui::Graphic>(); graphic && !dynamic_cast<ui::Text*>(graphic))
    GetEffectState(go, *graphic, true)->SetCustomMaterial(effectOwner, material);
  if (!recursive) return;
  for (engine::SceneObject* child : std::vector<engine::SceneObject*>(go.Children()))
    SetCustomMaterial(*child, effectOwner, material, true);
}

void GuiEffect::Reset(engine::SceneObject& go, const void* effectOwner) {
  if (auto* graphic = go.GetComponent<ui::Graphic>()) {
    GuiEffectState* state = GetEffectState(go, *graphic, false);
    if (!state) return;
    state->Reset(effectOwner);
  }
  for (engine::SceneObject* child : std::vector<engine::SceneObject*>(go.Children()))
    Reset(*child, effectOwner);
}

void GuiEffect::DesaturateEnable(bool enable, engine::SceneObject& go, const void* effectOwner,
                                 bool desaturateTextColor,
                                 std::shared_ptr<render::Material> customMaterial) {
  if (enable) {
    Desaturate(go, effectOwner, desaturateTextColor, std::move(customMaterial));
  } else {
    Reset(go, effectOwner);
  }
}

engine::Routine GuiEffect::AnimateSlide(engine::RectTransform& panel, math::Vector2 targetPosition,
                                        float animationTime, std::function<void()> onFinish) {
  engine::Ref<engine::RectTransform> ref(&panel);
  float elapsed = 0;
  while (elapsed <= animationTime) {
    elapsed += static_cast<float>(engine::Engine::Current().DeltaTime());
    // The panel can go away between frames; the routine then ends here without running onFinish.
    if (!ref) co_return;
    // Each step covers the fraction t of the distance still left, not of the whole way: from 0 to
    // 100 over 1 second at 0.25 seconds a frame, the panel stands at 25, 62.5, 90.625 and 100. A
    // time of 0 gives t = 1 without dividing.
    const float t = animationTime > 0 ? std::min(1.0f, elapsed / animationTime) : 1.0f;
    const math::Vector2 from = ref->AnchoredPosition();
    ref->SetAnchoredPosition(from + (targetPosition - from) * t);
    co_await engine::NextFrame();
  }
  if (ref) ref->SetAnchoredPosition(targetPosition);
  if (onFinish) onFinish();
}

}  // namespace Tidewell::Utils::GuiEffect
