// gui/controllers/connection_element.h: the connection indicator of the message overlay: a
// label and an animated radio icon. The icon's radio fades in after a delay, then its waves
// pulse one after the other, each fading in, staying and fading out in a repeating period
// (game time).
#pragma once

#include <optional>
#include <vector>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "ui/canvas_group.h"
#include "ui/text.h"

namespace Tidewell::Gui::Controllers::Elements {

class ConnectingIcon : public engine::Behaviour {
 public:
  // Shown: active, timing from now, every icon transparent. Hidden: inactive.
  void Show(bool show);

  static void Describe(assets::Fields<ConnectingIcon>& f) {
    f.Add("_radioIcon", &ConnectingIcon::_radioIcon)
        .Add("_waveIcons", &ConnectingIcon::_waveIcons)
        .Add("_radioDelay", &ConnectingIcon::_radioDelay)
        .Add("_radioFadeInTime", &ConnectingIcon::_radioFadeInTime)
        .Add("_waveFadeTime", &ConnectingIcon::_waveFadeTime)
        .Add("_waveStayTime", &ConnectingIcon::_waveStayTime)
        .Add("_waveFullPeriod", &ConnectingIcon::_waveFullPeriod)
        .Add("_waveDelays", &ConnectingIcon::_waveDelays);
  }

 protected:
  void OnFrame() override;

 private:
  engine::Ref<ui::CanvasGroup> _radioIcon;
  std::vector<engine::Ref<ui::CanvasGroup>> _waveIcons;
  float _radioDelay = 0.2f;
  float _radioFadeInTime = 0.3f;
  float _waveFadeTime = 0.2f;
  float _waveStayTime = 0.3f;
  float _waveFullPeriod = 1.2f;
  std::vector<float> _waveDelays;
  std::optional<double> _startTime;
};

// The connection indicator: a label and the radio icon.
class ConnectionElement : public engine::Behaviour {
 public:
  void Show(bool show, const std::string& text);

  static void Describe(assets::Fields<ConnectionElement>& f) {
    f.Add("_label", &ConnectionElement::_label)
        .Add("_connectingIcon", &ConnectionElement::_connectingIcon);
  }

 private:
  engine::Ref<ui::Text> _label;
  engine::Ref<ConnectingIcon> _connectingIcon;
};

}  // namespace Tidewell::Gui::Controllers::Elements
