// common/animation_extensions.h: reaching the states of a clip-list animation by their
// position in its own order, for screens whose animations are authored as ordered lists.
#pragma once

#include "animation/clip_list_animation.h"

namespace AnimationExtensions {

// The state at 0-based position `index`, or null when there are fewer states.
animation::ClipState* GetClipByIndex(const animation::ClipListAnimation& animation, int index);
// Plays the state at that position by its name (nothing when there is none).
void PlayClipByIndex(animation::ClipListAnimation& animation, int index);
void PlayClipByIndex(animation::ClipListAnimation& animation, int index, animation::PlayMode mode);
// Whether the state at that position is playing (false when there is none).
bool IsPlayingByIndex(const animation::ClipListAnimation& animation, int index);

}  // namespace AnimationExtensions
