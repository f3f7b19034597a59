// ui/ui_system.h: the UI's place in the frame loop. One per engine, on a persistent object
// named "EventSystem" that the first active canvas creates (with the pointer event system
// beside it). In the layout phase it scales the root canvases to the screen, runs the
// rebuild registry and the layout groups and writes the rect positions; as an overlay pass of
// the current render system it draws the canvases by sorting order, then hierarchy order,
// batching neighbouring graphics that share a material, texture and clip rectangle.
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "math/rect.h"
#include "rx/disposable.h"

namespace engine {
class Engine;
}
namespace render {
class Mesh;
class RenderSystem;
}  // namespace render

namespace ui {

class Canvas;
class Graphic;

class UiSystem : public engine::Behaviour {
 public:
  ~UiSystem() override;

  // The UI system of the current engine (its newest live one), or null.
  static UiSystem* Current();
  // The UI system of engine, created (with its event system) when there is none.
  static UiSystem& Ensure(engine::Engine& engine);

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  // The layout pass (what the layout phase runs); Canvas::UpdateAll calls it too.
  void RunLayout();
  // Draws every canvas into the active render target now (what the overlay pass runs).
  void Draw();
  bool IsRunningLayout() const { return in_layout_; }

  // Canvases that draw on their own (roots and sorting overrides), in draw order: lowest
  // sorting order first, hierarchy order among equals. Hit testing walks it backwards.
  std::vector<Canvas*> DrawOrder() const;
  // The graphics a canvas draws, in draw order, with their clip rectangles.
  struct Item {
    Graphic* graphic;
    bool clipped;
    math::Rect clip;  // screen pixels
  };
  void CollectGraphics(Canvas& canvas, std::vector<Item>& out) const;

  // Batches drawn by the last Draw.
  int LastBatchCount() const { return last_batches_; }

  // The overlay order the canvases draw at.
  static constexpr int kOverlayOrder = 100;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void AttachToRenderer();

  std::vector<engine::Ref<Canvas>> canvases_;
  rx::Disposable layout_hook_;
  rx::Disposable overlay_;
  std::uint64_t attached_ = 0;  // serial of the render system drawing the canvases, 0: none
  std::vector<std::shared_ptr<render::Mesh>> meshes_;  // reused batch meshes
  std::vector<Item> items_;                            // reused per canvas
  int last_batches_ = 0;
  bool in_layout_ = false;
};

}  // namespace ui
