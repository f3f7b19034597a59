// gui/safe_area.h: fitting panels into the screen's safe area (the part not covered by
// notches and rounded corners, engine::Screen::SafeArea). SafeArea sets its panel's anchors
// once, at the end of its first frame; SafeAreaFitter follows the safe area every frame, per
// axis, on the platforms it is meant for. Screens put a fitter on their content root.
#pragma once

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "math/rect.h"

namespace Quenby::Common::Modules::UI {

class SafeArea : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> panel;
  math::Rect safeAreaRect;  // the last applied safe area, pixels

  // Anchors the panel to the area (pixels from the screen's bottom-left).
  void ApplySafeArea(const math::Rect& area);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::Routine ApplyAtEndOfFrame();
};

// The anchors that cover `area` of the screen (pixels), for both safe-area components.
void AnchorToScreenArea(engine::RectTransform& rect, const math::Rect& area);

}  // namespace Quenby::Common::Modules::UI

class SafeAreaFitter : public engine::Behaviour {
 public:
  enum class TargetPlatforms : std::int32_t { All = 0, Android = 1, IOS = 2 };

  engine::Ref<engine::RectTransform> rectTransform;
  math::Rect lastSafeArea;
  TargetPlatforms platforms = TargetPlatforms::All;
  bool fitHorizontaly = true;
  bool fitVerticaly = true;

  // Applies the area to fit when it changed since the last time or the anchors moved.
  void TryUpdateSafeArea();
  // On the desktop (where phones are simulated) always; on a phone, All or its own platform.
  bool CorrectPlatform() const;
  // The safe area, with an axis that is not fitted taking the whole screen.
  math::Rect ProvideSafeArea() const;

  static void Describe(assets::Fields<SafeAreaFitter>& f) {
    f.Add("platforms", &SafeAreaFitter::platforms)
        .Add("fitHorizontaly", &SafeAreaFitter::fitHorizontaly)
        .Add("fitVerticaly", &SafeAreaFitter::fitVerticaly);
  }

 protected:
  void OnFrame() override { TryUpdateSafeArea(); }
};
