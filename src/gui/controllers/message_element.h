// gui/controllers/message_element.h: one line of the message overlay: its text shows up,
// stays for a while (unscaled time) and goes, through its animator's triggers "show", "hide"
// and "quick_hide"; the hide animations end in a clip event "Kill" that removes the line. At
// the lowest quality level, or without an animator, lines come and go without animation.
#pragma once

#include <optional>
#include <string>

#include "animation/animator.h"
#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "math/color.h"
#include "rx/disposable.h"
#include "ui/text.h"

namespace Tidewell::Gui::Controllers::Elements {

class MessageElement : public engine::Behaviour {
 public:
  // Shows the text (in the colour, when given) for `time` seconds of unscaled time.
  void Init(const std::string& text, float time, std::optional<math::Color> color = {});
  void Hide();  // starts the quick hide, once
  void Kill();  // removes the line
  bool IsHiding() const { return _isHiding; }

  static void Describe(assets::Fields<MessageElement>& f) {
    f.Add("_messageText", &MessageElement::_messageText)
        .Add("_animator", &MessageElement::_animator);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  bool Animated() const;

  engine::Ref<ui::Text> _messageText;
  engine::Ref<animation::Animator> _animator;
  bool _isHiding = false;
  rx::Disposable _events;
};

}  // namespace Tidewell::Gui::Controllers::Elements
