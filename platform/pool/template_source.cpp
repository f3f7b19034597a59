/*
 * Builds a factory closure around a shared template asset; the closure's own shared_ptr copy keeps
 * the asset alive while it exists.
 */
#include "pool/template_source.h"

#include "assets/instantiate.h"

namespace pool {

PoolTemplate FromTemplate(std::shared_ptr<const assets::Template> source) {
  const std::string name = source->RootName();
  return PoolTemplate{name, [source](engine::SceneObject* parent) -> engine::SceneObject& {
                        return assets::Instantiate(*source, parent);
                      }};
}

}  // namespace pool
