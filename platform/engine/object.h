// engine/object.h: the base of everything the engine owns (scene objects and components):
// an instance id, a name, and the life flag that handles (Ref<T>) watch.
// The engine creates and frees these; game code holds them only through Ref<T>.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Engine;

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int InstanceId() const { return instance_id_; }  // unique for the process
  virtual const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool IsAlive() const { return *alive_; }                        // false once freed
  bool IsDestroyRequested() const { return destroy_requested_; }  // freed at the end of frame

  // The flag a handle keeps; it outlives the object and reads false once it is freed.
  const std::shared_ptr<bool>& LifeFlag() const { return alive_; }

 protected:
  explicit Object(std::string name);

 private:
  friend class Engine;
  int instance_id_;
  std::string name_;
  std::shared_ptr<bool> alive_;
  bool destroy_requested_ = false;
};

}  // namespace engine
