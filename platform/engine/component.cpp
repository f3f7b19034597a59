/*
 * Answers transform and name queries through the owner, so owner_ must be set.
 */
#include "engine/component.h"

#include "engine/scene_object.h"

namespace engine {

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

const std::string& Component::Name() const {
  return owner_->Name();
}

}  // namespace engine
