// engine/component.h: a part of a scene object (transforms, behaviours, renderers...).
// Components are created by SceneObject::AddComponent and freed by the engine.
#pragma once

#include <vector>

#include "engine/object.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  SceneObject& Owner() const { return *owner_; }  // the object this component is part of
  Transform& GetTransform() const;                // the owner's transform
  const std::string& Name() const override;       // the owner's name

  // Lookups on the owner, for convenience.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;

 protected:
  Component() : Object("") {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
};

}  // namespace engine
