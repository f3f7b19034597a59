// gui/carousel/conditional_float.h: a value with a switch, as templates write it:
//   "_inertia": {"Condition": true, "Value": 0.135}
// The carousel scroller's inertia uses it (switch and deceleration rate in one field).
#pragma once

#include "assets/fields.h"

namespace Tidewell::Gui::Carousel {

struct ConditionalFloat {
  bool Condition = false;
  float Value = 0;

  static void Describe(assets::Fields<ConditionalFloat>& f) {
    f.Add("Condition", &ConditionalFloat::Condition).Add("Value", &ConditionalFloat::Value);
  }
};

}  // namespace Tidewell::Gui::Carousel
