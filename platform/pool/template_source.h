// pool/template_source.h: pool templates made from loaded template assets, so pools can be
// filled from authored data ("templates/ball.json") as well as from code.
#pragma once

#include <memory>

#include "assets/template.h"
#include "pool/object_pool.h"

namespace pool {

// A pool template named after the template's root that instantiates it.
PoolTemplate FromTemplate(std::shared_ptr<const assets::Template> source);

}  // namespace pool
