/*
 * Turns a list position into a clip state, then plays or queries that state by name; a position
 * without a state plays nothing and counts as not playing.
 */
#include "common/animation_extensions.h"

namespace AnimationExtensions {

animation::ClipState* GetClipByIndex(const animation::ClipListAnimation& animation, int index) {
  // Tested before the cast, which would turn -1 into a huge position.
  if (index < 0) return nullptr;
  return animation.StateAt(static_cast<std::size_t>(index));
}

void PlayClipByIndex(animation::ClipListAnimation& animation, int index) {
  if (auto* state = GetClipByIndex(animation, index)) animation.Play(state->Name());
}

void PlayClipByIndex(animation::ClipListAnimation& animation, int index, animation::PlayMode mode) {
  if (auto* state = GetClipByIndex(animation, index)) animation.Play(state->Name(), mode);
}

bool IsPlayingByIndex(const animation::ClipListAnimation& animation, int index) {
  auto* state = GetClipByIndex(animation, index);
  return state && animation.IsPlaying(state->Name());
}

}  // namespace AnimationExtensions
