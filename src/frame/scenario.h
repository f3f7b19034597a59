// frame/scenario.h: a reusable handler object for the values of a stream, and the operation
// that subscribes one.
#pragma once

#include <memory>

#include "common/errors.h"
#include "rx/disposable.h"
#include "rx/observable.h"

namespace Quenby::Common {

template <class T>
class Scenario {
 public:
  virtual ~Scenario() = default;
  virtual void Run(T args) = 0;  // handles one value of the stream
};

namespace Extensions {

// Subscribes the scenario's Run to every value of the stream; the subscription keeps the
// scenario alive. A null scenario is an ArgumentNullError ("scenario").
template <class T>
rx::Disposable SubscribeScenario(const rx::Observable<T>& stream,
                                 std::shared_ptr<Scenario<T>> scenario) {
  if (!scenario) throw Tidewell::Common::ArgumentNullError("scenario");
  return stream.Subscribe([scenario](const T& value) { scenario->Run(value); });
}

}  // namespace Extensions
}  // namespace Quenby::Common
