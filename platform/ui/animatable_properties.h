// ui/animatable_properties.h: makes UI values animatable by clips: "alpha" (a canvas
// group's alpha) and "color" (a graphic's colour, channels "color.r" ... "color.a").
// The UI system registers them when it starts; calling it again is harmless.
#pragma once

namespace ui {

void RegisterAnimatableProperties();

}  // namespace ui
