// render/render_system.h: what draws a frame. Attached to an engine (and a surface), it
// polls the surface's events in the engine's input phase and renders in the render phase:
// every active camera by depth (before-render callbacks, clear, culled and sorted draws of the
// active renderers whose layer the camera sees; into its target texture, into its intermediate
// target at that target's size, or onto the screen), then the overlay passes (the UI toolkit's
// canvases) in their order. The app presents the surface after each engine step.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "render/graphics.h"
#include "render/renderer.h"
#include "rx/disposable.h"

namespace render {

class Camera;
class Surface;

class RenderSystem {
 public:
  // Joins the frame loop of engine; with a surface, also polls its events each frame.
  explicit RenderSystem(engine::Engine& engine, Surface* surface = nullptr);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The newest render system still alive, or null. Render systems and their engines may end
  // in any order.
  static RenderSystem* Current();

  // Renders all cameras and overlays now: what the render phase does.
  void RenderFrame();
  // Renders one camera now, into its target or the screen, enabled or not.
  void RenderCamera(Camera& camera);
  // Adds a pass drawn after the cameras, lowest order first; it draws with Graphics (the
  // screen is the active target unless it sets another).
  rx::Disposable AddOverlayPass(int order, std::function<void()> pass);

  // Unique for the process: tells a new render system from an ended one at the same address.
  std::uint64_t Serial() const { return serial_; }

  // Counters of the last rendered frame.
  const FrameStats& LastFrameStats() const { return last_stats_; }

 private:
  struct Overlay {
    std::uint64_t id;
    int order;
    std::function<void()> pass;
  };

  void Render(Camera& camera, bool scheduled);
  void RenderPass(Camera& camera, bool scheduled);

  engine::Engine& engine_;
  Surface* surface_;
  rx::DisposableBag hooks_;  // the engine's hooks into this system, ended with it
  std::vector<Overlay> overlays_;
  std::uint64_t next_overlay_id_ = 1;
  FrameStats last_stats_;
  std::vector<DrawItem> items_;             // reused between passes
  std::vector<const Camera*> in_progress_;  // cameras rendering now (callbacks may nest)
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // watched by overlay handles
  std::uint64_t serial_;
};

}  // namespace render
