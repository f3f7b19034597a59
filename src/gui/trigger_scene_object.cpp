/*
 * Finds the object and its components on first use and keeps references for later calls; a
 * component that is not found is looked for again on the next call.
 */
#include "gui/trigger_scene_object.h"

engine::SceneObject& TriggerSceneObject::ThisSceneObject() {
  if (!_sceneObject) _sceneObject = &Owner();
  return *_sceneObject;
}

engine::Transform& TriggerSceneObject::ThisTransform() {
  // A cached transform that belongs to another object is replaced as well.
  if (!_transform || &_transform->Owner() != &Owner()) _transform = &GetTransform();
  return *_transform;
}

physics::CharacterController* TriggerSceneObject::ChController() {
  if (!_chController) _chController = GetComponent<physics::CharacterController>();
  return _chController.Get();
}

animation::Animator* TriggerSceneObject::ThisAnimator() {
  if (!_animator) _animator = GetComponent<animation::Animator>();
  return _animator.Get();
}
