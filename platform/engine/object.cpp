/*
 * Gives each object the next process-wide id and clears the shared life flag on destruction.
 */
#include "engine/object.h"

namespace engine {

namespace {
int g_next_instance_id = 1;
}

Object::Object(std::string name)
    : instance_id_(g_next_instance_id++),
      name_(std::move(name)),
      alive_(std::make_shared<bool>(true)) {}

Object::~Object() {
  *alive_ = false;
}

}  // namespace engine
