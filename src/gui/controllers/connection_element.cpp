/*
 * Computes the indicator's alphas from the game time elapsed since it was shown.
 * ConnectionElement::Show passes visibility on to ConnectingIcon::Show, which stamps or clears the
 * start time; OnFrame derives each alpha from that stamp, so no progress is stored per wave.
 */
#include "gui/controllers/connection_element.h"

#include <cmath>

#include "engine/engine.h"

namespace Tidewell::Gui::Controllers::Elements {

void ConnectingIcon::Show(bool show) {
  if (show && !Owner().ActiveSelf()) {
    Owner().SetActive(true);
    _startTime = Owner().GetEngine().Time();
    if (_radioIcon) _radioIcon->SetAlpha(0);
    for (auto& wave : _waveIcons)
      if (wave) wave->SetAlpha(0);
  } else if (!show && Owner().ActiveSelf()) {
    Owner().SetActive(false);
    _startTime.reset();
  }
}

void ConnectingIcon::OnFrame() {
  if (!_startTime) return;
  const float t = static_cast<float>(Owner().GetEngine().Time() - *_startTime);
  const float radio_end = _radioDelay + _radioFadeInTime;
  if (t < radio_end) {
    if (t >= _radioDelay && _radioIcon)
      _radioIcon->SetAlpha(_radioFadeInTime > 0 ? (t - _radioDelay) / _radioFadeInTime : 1);
    return;
  }
  if (_radioIcon) _radioIcon->SetAlpha(1);
  const float fade = _waveFadeTime, stay = _waveStayTime;
  for (std::size_t i = 0; i < _waveIcons.size(); ++i) {
    ui::CanvasGroup* wave = _waveIcons[i].Get();
    const float delay = i < _waveDelays.size() ? _waveDelays[i] : 0;
    float u = t - radio_end - delay;
    if (!wave || u <= 0) continue;
    // Folds the time into one period: with a period of 1.2, u = 2.7 becomes 0.3. A period of zero
    // or less leaves a single pulse.
    if (_waveFullPeriod > 0) u -= _waveFullPeriod * std::floor(u / _waveFullPeriod);
    float alpha = 0;
    if (u < fade) {
      alpha = fade > 0 ? u / fade : 1;
    } else if (u < fade + stay) {
      alpha = 1;
    } else if (u < 2 * fade + stay) {
      // With fade 0.2 and stay 0.3, u = 0.6 gives (0.7 - 0.6) / 0.2 = 0.5. A zero fade never
      // reaches this branch.
      alpha = (2 * fade + stay - u) / fade;
    }
    wave->SetAlpha(alpha);
  }
}

void ConnectionElement::Show(bool show, const std::string& text) {
  if (ui::Text* label = _label.Get()) label->SetText(text);
  // The label is set before this test, so a repeated call still changes the text.
  if (Owner().ActiveSelf() == show) return;
  if (ConnectingIcon* icon = _connectingIcon.Get()) icon->Show(show);
  Owner().SetActive(show);
}

}  // namespace Tidewell::Gui::Controllers::Elements
