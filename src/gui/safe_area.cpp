/*
 * Converts a safe area in pixels into anchors on a rect transform, leaving its offsets alone. Both
 * components end in AnchorToScreenArea. SafeArea finds its panel on creation and applies the area
 * once from a coroutine; SafeAreaFitter checks the platform, builds the area to fit and writes
 * anchors only when something differs.
 */
#include "gui/safe_area.h"

#include <cmath>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "frame/tidewell_log.h"
#include "ui/rect_layout.h"

namespace Quenby::Common::Modules::UI {

void AnchorToScreenArea(engine::RectTransform& rect, const math::Rect& area) {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  if (w <= 0 || h <= 0) return;
  // Anchors are fractions of the screen: at height 2000, an area with y 100 and height 1800 gives
  // 0.05 to 0.95. The size check above prevents a division by zero.
  rect.SetAnchorMin({area.x / w, area.y / h});
  rect.SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
}

void SafeArea::OnCreate() {
  panel = ui::AsRect(GetTransform());
  if (!panel) {
    Tidewell::Utils::TidewellLog::LogError("Cannot apply safe area - no RectTransform found on " +
                                           Owner().Name());
    Owner().GetEngine().Destroy(Owner());
  }
}

void SafeArea::OnFirstFrame() {
  // The panel is empty when OnCreate found no rect transform, and then nothing is scheduled.
  if (panel) StartRoutine(ApplyAtEndOfFrame());
}

engine::Routine SafeArea::ApplyAtEndOfFrame() {
  co_await engine::WaitEndOfFrame();
  safeAreaRect = engine::Screen::SafeArea();
  ApplySafeArea(safeAreaRect);
}

void SafeArea::ApplySafeArea(const math::Rect& area) {
  if (engine::RectTransform* rect = panel.Get()) AnchorToScreenArea(*rect, area);
}

}  // namespace Quenby::Common::Modules::UI

bool SafeAreaFitter::CorrectPlatform() const {
  switch (engine::Application::Platform()) {
    case engine::RuntimePlatform::Desktop:
      return true;
    case engine::RuntimePlatform::Android:
      return platforms == TargetPlatforms::All || platforms == TargetPlatforms::Android;
    case engine::RuntimePlatform::IOS:
      return platforms == TargetPlatforms::All || platforms == TargetPlatforms::IOS;
  }
  return false;
}

math::Rect SafeAreaFitter::ProvideSafeArea() const {
  math::Rect area = engine::Screen::SafeArea();
  // An axis that is not fitted spans 0 to the full screen size, which becomes anchors 0 and 1.
  if (!fitHorizontaly) {
    area.x = 0;
    area.width = static_cast<float>(engine::Screen::Width());
  }
  if (!fitVerticaly) {
    area.y = 0;
    area.height = static_cast<float>(engine::Screen::Height());
  }
  return area;
}

void SafeAreaFitter::TryUpdateSafeArea() {
  if (!rectTransform) rectTransform = ui::AsRect(GetTransform());
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect || !CorrectPlatform()) return;
  const math::Rect area = ProvideSafeArea();
  // The area the anchors cover now, to notice anchors changed by someone else.
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  const math::Rect current{rect->AnchorMin().x * w, rect->AnchorMin().y * h,
                           (rect->AnchorMax().x - rect->AnchorMin().x) * w,
                           (rect->AnchorMax().y - rect->AnchorMin().y) * h};
  // The tolerance of 0.01 pixel absorbs rounding from converting pixels to fractions and back,
  // which could otherwise cause a rewrite every frame.
  auto same = [](const math::Rect& a, const math::Rect& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f &&
           std::fabs(a.width - b.width) < 0.01f && std::fabs(a.height - b.height) < 0.01f;
  };
  // Both tests are needed: the first notices a new safe area, the second anchors that were moved
  // while the area stayed the same.
  if (same(area, lastSafeArea) && same(area, current)) return;
  lastSafeArea = area;
  Quenby::Common::Modules::UI::AnchorToScreenArea(*rect, area);
}
