// bench/headless_frame.h: an offscreen surface with an engine and its render system, for
// benchmarks that time whole frames. Frame() waits for the GPU so each frame is counted.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "render/graphics.h"
#include "render/render_system.h"
#include "render/surface.h"

namespace bench {

struct HeadlessFrame {
  std::unique_ptr<render::Surface> surface;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<render::RenderSystem> renderer;

  HeadlessFrame(int width, int height) {
    render::SurfaceOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    surface = std::make_unique<render::Surface>(options);
    engine = std::make_unique<engine::Engine>();
    renderer = std::make_unique<render::RenderSystem>(*engine, surface.get());
  }

  void Frame() {
    engine->Step(1.0 / 60.0);
    surface->Present();
    render::Graphics::Finish();  // the software rasteriser works behind the calls
  }
};

}  // namespace bench
