/*
 * Keeps a column of short-lived lines and a counted connection indicator. Alerts, messages and
 * warnings all end in ShowText, which instantiates a line, hides surplus old ones and slides the
 * column. ShowConnection adjusts _retainCount and opens or closes the controller; on release the
 * indicator is updated in OnClose. Dispose kills the tweens this object started.
 */
#include "gui/controllers/screen_message.h"

#include <algorithm>

#include "common/scene_object_extensions.h"
#include "engine/engine.h"
#include "gui/controllers/message_element.h"
#include "gui/gui_templates.h"
#include "render/quality_levels.h"
#include "tween/tweens.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Controllers {

ScreenMessage::~ScreenMessage() = default;

void ScreenMessage::ShowAlert(const std::string& text) {
  ShowText(text);
}

void ScreenMessage::ShowMessage(const std::string& text) {
  ShowText(text, math::Color::kWhite);
}

void ScreenMessage::ShowWarning(const std::string& text, float delay) {
  // The tween has no length and changes nothing; its delay does the waiting. Completion calls back
  // with -1, which takes the immediate path below.
  if (delay > 0) {
    // A tween, not a routine of the controller: the cross-fade of ShowConnection stops those.
    _timers.push_back(tween::FloatTo([] { return 0.0f; }, [](float) {}, 0, 0, this)
                          .SetDelay(delay)
                          .OnComplete([this, text] { ShowWarning(text, -1); }));
    return;
  }
  ShowText(text, kWarningColor);
}

void ScreenMessage::ShowText(const std::string& text, std::optional<math::Color> color) {
  engine::RectTransform* root = _layoutRoot.Get();
  if (!root || !_messageElemTemplate) return;
  engine::SceneObject& line = GuiTemplates::Instantiate(*_messageElemTemplate, &root->Owner());
  SceneObjectExtensions::InitializeParent(line.GetTransform(), root);
  if (auto* element = line.GetComponent<Elements::MessageElement>())
    element->Init(text, _showInfoDuration, color);
  engine::SceneObject& column = root->Owner();
  // With 7 children and a limit of 5, indices 0 and 1 are hidden. The signed casts let the
  // difference go negative when the column is short, so the loop does not run. Lines still fading
  // out count as children and ignore a repeated Hide.
  for (std::size_t i = 0;
       static_cast<int>(i) < static_cast<int>(column.ChildCount()) - _maxMessages; ++i)
    if (auto* old = column.Child(i)->GetComponent<Elements::MessageElement>()) old->Hide();
  if (render::QualityLevels::GetQualityLevel() == 0) return;
  _slideMessagesUp.Kill();
  float height = 0;
  if (auto* line_rect = ui::AsRect(line.GetTransform())) height = line_rect->SizeDelta().y;
  // A tween rather than a routine of the controller, which a cross-fade (ShowConnection)
  // would stop half-way, leaving the lines out of place.
  root->SetAnchoredPosition(root->AnchoredPosition() - math::Vector2{0, height});
  _slideMessagesUp = tween::AnchorPosTo(*root, _defaultMessagesPosition, _slideUpDuration)
                         .SetEase(tween::Ease::Linear)
                         .SetUnscaledTime(true);
}

void ScreenMessage::ShowConnection(bool connecting, const std::string& text) {
  if (connecting) {
    ++_retainCount;
    AnimateOpen();
    if (auto* element = _connectionElement.Get()) element->Show(_retainCount > 0, text);
    return;
  }
  --_retainCount;
  engine::Ref<ScreenMessage> self(this);
  // The count is read when the callback runs, so reports that arrive during closing are taken into
  // account. The Ref is tested because the controller may be gone by then.
  OnClose = [self, text] {
    if (!self) return;
    if (auto* element = self->_connectionElement.Get()) element->Show(self->_retainCount > 0, text);
    self->CanvasGroup().SetAlpha(1);
  };
  AnimateClose();
}

void ScreenMessage::Dispose() {
  StopAllRoutines();
  _slideMessagesUp.Kill();
  for (auto& timer : _timers) timer.Kill();
  _timers.clear();
  GuiController::Dispose();
}

// A direct Dispose is followed by a second one here, so steps added to Dispose must bear
// repetition.
void ScreenMessage::OnDestroy() {
  Dispose();
  GuiController::OnDestroy();
}

}  // namespace Tidewell::Gui::Controllers
