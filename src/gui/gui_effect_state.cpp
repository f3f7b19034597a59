/*
 * Stacks the looks that several owners want for one graphic and shows one of them. Init has to
 * come first, because the apply methods build complete looks from the recorded colour and
 * material. They all go through Add, which decides whether the newcomer shows; Reset makes the
 * choice anew among those left.
 */
#include "gui/gui_effect_state.h"

#include <algorithm>

#include "engine/engine.h"
#include "ui/text.h"

namespace Tidewell::Utils::GuiEffect {

void GuiEffectState::Init(ui::Graphic& graphic) {
  _graphic = &graphic;
  _original.color = graphic.Color();
  _original.material = graphic.Material();
  _initialized = true;
}

bool GuiEffectState::HasEffect(const void* owner) const {
  return std::any_of(_effects.begin(), _effects.end(),
                     [owner](const EffectData& e) { return e.token == owner; });
}

void GuiEffectState::Show(const MaterialSettings& look) {
  if (ui::Graphic* g = _graphic.Get()) {
    g->SetColor(look.color);
    g->SetMaterial(look.material);
  }
}

void GuiEffectState::Add(EffectData data) {
  // An owner's first effect stands: a second request is dropped, whatever its kind, until that
  // owner resets.
  if (HasEffect(data.token)) return;
  // With no effects yet the test holds, so the first one shows. Over a Gray (1), a Custom (0) or
  // another Gray is stored but not shown, while a Desaturate (2) shows.
  const bool strongest = std::all_of(_effects.begin(), _effects.end(), [&](const EffectData& e) {
    return static_cast<int>(e.type) < static_cast<int>(data.type);
  });
  if (strongest) Show(data);
  _effects.push_back(std::move(data));
}

void GuiEffectState::GrayEffect(const void* owner, math::Color grayColor) {
  EffectData data;
  data.type = EffectType::Gray;
  data.token = owner;
  data.color = grayColor;
  data.material = _original.material;
  Add(std::move(data));
}

void GuiEffectState::Desaturate(const void* token, std::shared_ptr<render::Material> material,
                                bool desaturateTextColor) {
  EffectData data;
  data.type = EffectType::Desaturate;
  data.token = token;
  data.color = _original.color;
  data.material = std::move(material);
  if (dynamic_cast<ui::Text*>(_graphic.Get())) {
    data.material = _original.material;
    if (desaturateTextColor) {
      const math::Color c = _original.color;
      data.color = {c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, c.a};
    }
  }
  Add(std::move(data));
}

void GuiEffectState::SetCustomMaterial(const void* owner,
                                       std::shared_ptr<render::Material> material) {
  EffectData data;
  data.type = EffectType::Custom;
  data.token = owner;
  data.color = _original.color;
  data.material = std::move(material);
  Add(std::move(data));
}

void GuiEffectState::Reset(const void* owner) {
  auto it = std::find_if(_effects.begin(), _effects.end(),
                         [owner](const EffectData& e) { return e.token == owner; });
  if (it == _effects.end()) return;
  _effects.erase(it);
  if (!_effects.empty()) {
    const EffectData* best = &_effects.front();
    for (const EffectData& e : _effects)
      if (static_cast<int>(e.type) > static_cast<int>(best->type)) best = &e;
    Show(*best);
    return;
  }
  Show(_original);
  // Set along with the destruction so that GetEffectState skips this state and a later effect gets
  // a fresh one.
  _destroyed = true;
  Owner().GetEngine().Destroy(*this);
}

}  // namespace Tidewell::Utils::GuiEffect
