// gui/controllers/screen_message.h: the message overlay, a persistent GUI controller that
// stacks short text lines (alerts, warnings, plain messages) which show up, stay a few
// seconds and go, at most _maxMessages at a time, sliding the column up as lines arrive; and
// the connection indicator, shown while any caller still reports that it is connecting.
// The GUI manager's ShowAlert / ShowWarning / ShowMessage / ShowConnection create it on first
// use (template assets/gui/ScreenMessage.json) and forward here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/template.h"
#include "gui/controllers/connection_element.h"
#include "gui/gui_controller.h"
#include "math/color.h"
#include "math/vector2.h"
#include "tween/tween_runner.h"

namespace Tidewell::Gui::Controllers {

class ScreenMessage : public GuiController {
 public:
  static constexpr math::Color kWarningColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

  ~ScreenMessage() override;

  void ShowAlert(const std::string& text);  // in the line template's own colour
  // A yellow line, `delay` seconds of game time from now (at once when not positive).
  void ShowWarning(const std::string& text, float delay);
  void ShowMessage(const std::string& text);  // a white line
  void ShowText(const std::string& text, std::optional<math::Color> color = {});
  // Counts connecting reports in and out; the indicator shows while any is outstanding.
  void ShowConnection(bool connecting, const std::string& text);
  int RetainCount() const { return _retainCount; }

  void Dispose() override;  // stops its timers, then the controller's Dispose

  static void Describe(assets::Fields<ScreenMessage>& f) {
    GuiController::Describe(f);
    f.Add("_maxMessages", &ScreenMessage::_maxMessages)
        .Add("_messageElemTemplate", &ScreenMessage::_messageElemTemplate)
        .Add("_layoutRoot", &ScreenMessage::_layoutRoot)
        .Add("_showInfoDuration", &ScreenMessage::_showInfoDuration)
        .Add("_slideUpDuration", &ScreenMessage::_slideUpDuration)
        .Add("_defaultMessagesPosition", &ScreenMessage::_defaultMessagesPosition)
        .Add("_connectionElement", &ScreenMessage::_connectionElement);
  }

 protected:
  void OnFirstFrame() override { GuiController::OnFirstFrame(); }
  void OnDestroy() override;

 private:
  int _maxMessages = 5;
  std::shared_ptr<const assets::Template> _messageElemTemplate;
  engine::Ref<engine::RectTransform> _layoutRoot;
  float _showInfoDuration = 3;
  float _slideUpDuration = 0.25f;
  math::Vector2 _defaultMessagesPosition{0, 440};
  engine::Ref<Elements::ConnectionElement> _connectionElement;
  int _retainCount = 0;
  tween::TweenHandle _slideMessagesUp;
  std::vector<tween::TweenHandle> _timers;  // delayed warnings
};

}  // namespace Tidewell::Gui::Controllers
