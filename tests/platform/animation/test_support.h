// Shared pieces of the animation tests: a log recorder and small clip builders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animation/animation_clip.h"
#include "logging/log.h"
#include "rx/disposable.h"

namespace animation_test {

// Records the warnings logged while it lives.
class WarningLog {
 public:
  WarningLog()
      : subscription_(logging::Subscribe(
            [this](std::string_view text, std::string_view, logging::LogType type) {
              if (type == logging::LogType::Warning) warnings.emplace_back(text);
            })) {}
  ~WarningLog() { subscription_.Dispose(); }

  std::vector<std::string> warnings;

 private:
  rx::Disposable subscription_;
};

// A clip of `length` seconds moving `property` of the object at `path` in a straight line.
inline std::shared_ptr<animation::AnimationClip> LinearClip(const std::string& name, float length,
                                                            bool loop, const std::string& path,
                                                            const std::string& property, float from,
                                                            float to) {
  auto clip = std::make_shared<animation::AnimationClip>(name, length, loop);
  clip->AddCurve(path, property, math::AnimationCurve::Linear(0.0f, from, length, to));
  return clip;
}

}  // namespace animation_test
