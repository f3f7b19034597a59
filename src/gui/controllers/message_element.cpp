/*
 * Takes a message line from display to removal. Init fills the label and starts a timer that ends
 * the line, and Hide can end it earlier. Animated lines are destroyed through the animator's
 * event, heard only while the subscription made in OnActivate lasts; other lines call Kill
 * directly.
 */
#include "gui/controllers/message_element.h"

#include "common/behaviour_extensions.h"
#include "engine/engine.h"
#include "render/quality_levels.h"

namespace Tidewell::Gui::Controllers::Elements {

bool MessageElement::Animated() const {
  return _animator && render::QualityLevels::GetQualityLevel() != 0;
}

void MessageElement::OnActivate() {
  if (animation::Animator* animator = _animator.Get())
    _events = animator->Events().Subscribe([this](const animation::AnimatorEvent& e) {
      if (e.name == "Kill") Kill();
    });
}

void MessageElement::OnDeactivate() {
  _events.Dispose();
}

void MessageElement::Init(const std::string& text, float time, std::optional<math::Color> color) {
  if (ui::Text* label = _messageText.Get()) {
    label->SetText(text);
    if (color) label->SetColor(*color);
  }
  // The way out is chosen here, not when the timer fires, so a later quality change does not alter
  // it.
  std::function<void()> action;
  if (Animated()) {
    _animator->SetTrigger("show");
    action = [this] {
      _isHiding = true;  // a later quick hide would restart the fade
      if (_animator) _animator->SetTrigger("hide");
    };
  } else {
    action = [this] { Kill(); };
  }
  BehaviourExtensions::StartBehaviourTimer(this, time, false, true, std::move(action));
}

void MessageElement::Hide() {
  if (_isHiding) return;
  // Set before either branch, so further calls return early.
  _isHiding = true;
  if (Animated()) {
    _animator->SetTrigger("quick_hide");
  } else {
    Kill();
  }
}

void MessageElement::Kill() {
  Owner().GetEngine().Destroy(Owner());
}

}  // namespace Tidewell::Gui::Controllers::Elements
