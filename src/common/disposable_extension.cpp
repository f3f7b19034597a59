#include "common/disposable_extension.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace Quenby::Common::Extensions::IDisposableExtension {

namespace {

// A hidden part of a scene object holding what ends with it. The engine frees components
// when it frees their object, whether or not it was ever active, so the destructor is the
// one place that always runs.
class DisposeOnDestroy final : public engine::Component {
 public:
  void Add(std::shared_ptr<rx::Disposable> d) {
    // Entries disposed early through their returned handle are dropped, so a long-lived
    // object that subscribes again and again does not collect them.
    std::erase_if(items_, [](const auto& item) { return item->IsDisposed(); });
    items_.push_back(std::move(d));
  }
  ~DisposeOnDestroy() override {
    for (auto& item : items_) item->Dispose();
  }

 private:
  std::vector<std::shared_ptr<rx::Disposable>> items_;
};

}  // namespace

rx::Disposable AddTo(rx::Disposable disposable, engine::Object* target) {
  auto shared = std::make_shared<rx::Disposable>(std::move(disposable));
  auto* object = dynamic_cast<engine::SceneObject*>(target);
  if (object == nullptr || !object->IsAlive()) {
    shared->Dispose();
  } else {
    auto* holder = object->GetComponent<DisposeOnDestroy>();
    if (holder == nullptr) holder = &object->AddComponent<DisposeOnDestroy>();
    holder->Add(shared);
  }
  return rx::Disposable([shared] { shared->Dispose(); });
}

}  // namespace Quenby::Common::Extensions::IDisposableExtension
