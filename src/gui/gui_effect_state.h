// gui/gui_effect_state.h: the effects applied to one graphic on behalf of their owners (at
// most one per owner), with the graphic's colour and material as they were before the first.
// The effect shown is the one of the highest kind (Desaturate over Gray over Custom; the
// earliest among equals); when the last owner lets go the recorded look comes back and the
// state removes itself. GuiEffect (gui/gui_effect.h) adds and drives these.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "math/color.h"
#include "render/material.h"
#include "ui/graphic.h"

namespace Tidewell::Utils::GuiEffect {

class GuiEffectState : public engine::Behaviour {
 public:
  enum class EffectType : std::int32_t { Custom = 0, Gray = 1, Desaturate = 2 };

  struct MaterialSettings {
    std::shared_ptr<render::Material> material;
    math::Color color;
  };
  struct EffectData : MaterialSettings {
    EffectType type = EffectType::Custom;
    const void* token = nullptr;  // the owner that applied it
  };

  // Takes the graphic and records its colour and material.
  void Init(ui::Graphic& graphic);
  void GrayEffect(const void* owner, math::Color grayColor);
  void Desaturate(const void* token, std::shared_ptr<render::Material> material,
                  bool desaturateTextColor);
  void SetCustomMaterial(const void* owner, std::shared_ptr<render::Material> material);
  // Removes the owner's effect: the strongest remaining one shows, or the recorded look.
  void Reset(const void* owner);
  // Changes the recorded colour (what a reset brings back).
  void SetOriginalColor(math::Color color) { _original.color = color; }

  bool Initialized() const { return _initialized; }
  bool Destroyed() const { return _destroyed; }
  bool HasEffect(const void* owner) const;
  std::size_t EffectCount() const { return _effects.size(); }
  const MaterialSettings& Original() const { return _original; }

 private:
  void Add(EffectData data);
  void Show(const MaterialSettings& look);

  engine::Ref<ui::Graphic> _graphic;
  MaterialSettings _original;
  std::vector<EffectData> _effects;  // in the order applied
  bool _initialized = false;
  bool _destroyed = false;
};

}  // namespace Tidewell::Utils::GuiEffect
