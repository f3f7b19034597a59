#include "render/render_system.h"

#include <algorithm>
#include <memory>

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "logging/log.h"
#include "render/camera.h"
#include "render/draw_core.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"
#include "render/render_target.h"
#include "render/renderer.h"
#include "render/shader.h"
#include "render/surface.h"
#include "rx/instance_stack.h"

namespace render {
namespace {

rx::InstanceStack<RenderSystem>& Systems() {
  static rx::InstanceStack<RenderSystem> systems;
  return systems;
}

void ClearTarget(bool color, bool depth, math::Color background) {
  GLbitfield mask = 0;
  if (color) {
    glClearColor(background.r, background.g, background.b, background.a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    GlState::Invalidate();  // the depth mask moved behind the cache
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

// A rectangle in screen pixels mapped onto a target of width x height standing in for the
// screen.
math::Rect ScaleRect(const math::Rect& screen_rect, int width, int height) {
  const int screen_w = engine::Screen::Width(), screen_h = engine::Screen::Height();
  if (screen_w <= 0 || screen_h <= 0) return {0, 0, 0, 0};
  const float sx = static_cast<float>(width) / static_cast<float>(screen_w);
  const float sy = static_cast<float>(height) / static_cast<float>(screen_h);
  return {screen_rect.x * sx, screen_rect.y * sy, screen_rect.width * sx, screen_rect.height * sy};
}

}  // namespace

RenderSystem::RenderSystem(engine::Engine& engine, Surface* surface)
    : engine_(engine), surface_(surface) {
  static std::uint64_t next_serial = 1;
  serial_ = next_serial++;
  Systems().Push(this);
  if (surface_)
    hooks_.Add(engine_.AddPhaseHook(engine::Phase::Input, [this] {
      if (Surface::Current() == surface_) surface_->PollEvents();  // not once it closed
    }));
  hooks_.Add(engine_.AddPhaseHook(engine::Phase::Render, [this] { RenderFrame(); }));
}

RenderSystem::~RenderSystem() {
  hooks_.Dispose();
  Systems().Remove(this);
}

RenderSystem* RenderSystem::Current() {
  return Systems().Top();
}

rx::Disposable RenderSystem::AddOverlayPass(int order, std::function<void()> pass) {
  const std::uint64_t id = next_overlay_id_++;
  overlays_.push_back({id, order, std::move(pass)});
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  // The handle may outlive the render system; then it has nothing left to remove.
  std::weak_ptr<bool> alive = alive_;
  return rx::Disposable([this, id, alive] {
    if (alive.expired()) return;
    for (auto& o : overlays_)
      if (o.id == id) o.pass = nullptr;
  });
}

void RenderSystem::RenderFrame() {
  Graphics::ResetStats();
  if (!GpuContext::Available()) return;
  GlState::Invalidate();  // other code may have used GL since the last frame

  // Cameras by depth; equal depths keep their activation order.
  std::vector<engine::Ref<Camera>> cameras;
  for (Camera* c : Camera::AllCameras()) cameras.emplace_back(c);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const auto& a, const auto& b) { return a->Depth() < b->Depth(); });
  const bool screen_drawn = std::any_of(cameras.begin(), cameras.end(),
                                        [](const auto& c) { return c->RendersToScreen(); });
  if (!screen_drawn) {
    // Nothing renders to the screen: show black rather than what was there before.
    int w = 0, h = 0;
    if (draw::BindTarget(nullptr, w, h)) {
      GlState::Scissor(false);
      GlState::Viewport(0, 0, w, h);
      ClearTarget(true, true, {0, 0, 0, 1});
    }
  }
  for (Renderer* r : Renderer::ActiveRenderers())
    if (r) r->SetVisible(false);
  for (auto& camera : cameras)
    if (camera && camera->IsActiveAndEnabled()) Render(*camera, /*scheduled=*/true);

  overlays_.erase(
      std::remove_if(overlays_.begin(), overlays_.end(), [](const Overlay& o) { return !o.pass; }),
      overlays_.end());
  const std::size_t count = overlays_.size();
  for (std::size_t i = 0; i < count && i < overlays_.size(); ++i) {
    auto pass = overlays_[i].pass;  // a copy: the pass may add or remove passes
    if (!pass) continue;
    RenderTarget::SetActive(nullptr);
    Graphics::SetScissor(nullptr);
    pass();
  }
  Graphics::SetScissor(nullptr);
  last_stats_ = Graphics::Stats();
}

void RenderSystem::RenderCamera(Camera& camera) {
  Render(camera, /*scheduled=*/false);
}

void RenderSystem::Render(Camera& camera, bool scheduled) {
  if (std::find(in_progress_.begin(), in_progress_.end(), &camera) != in_progress_.end()) {
    logging::LogError("camera '" + camera.Name() + "' asked to render while it renders");
    return;
  }
  in_progress_.push_back(&camera);
  // Popped even when a callback throws (the engine reports the error and goes on).
  struct Pop {
    std::vector<const Camera*>& list;
    ~Pop() { list.pop_back(); }
  } pop{in_progress_};
  RenderPass(camera, scheduled);
}

void RenderSystem::RenderPass(Camera& camera, bool scheduled) {
  engine::Ref<Camera> alive(&camera);
  camera.RunBeforeRender();
  // A callback may have switched a scheduled camera off or destroyed its object.
  if (!alive) return;
  if (scheduled && !camera.IsActiveAndEnabled()) return;
  if (!GpuContext::Available()) return;

  // An intermediate target stands in for the screen: the pass draws at its size.
  const bool intermediate = !camera.TargetTexture() && camera.IntermediateTarget();
  const std::shared_ptr<RenderTarget> target =
      intermediate ? camera.IntermediateTarget() : camera.TargetTexture();
  int width = 0, height = 0;
  if (!draw::BindTarget(target.get(), width, height)) return;
  math::Rect rect = camera.PixelRect();
  if (intermediate) rect = ScaleRect(rect, width, height);
  const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
  const int w = static_cast<int>(rect.width + 0.5f), h = static_cast<int>(rect.height + 0.5f);
  if (w <= 0 || h <= 0) return;
  GlState::Viewport(x, y, w, h);
  // The scissor keeps clears inside a partial viewport.
  const bool partial = x != 0 || y != 0 || w != width || h != height;
  GlState::Scissor(partial, x, y, w, h);
  switch (camera.GetClearFlags()) {
    case ClearFlags::SolidColor:
      ClearTarget(true, true, camera.BackgroundColor());
      break;
    case ClearFlags::Depth:
      ClearTarget(false, true, {});
      break;
    case ClearFlags::Nothing:
      break;
  }
  ++draw::MutableStats().cameras;

  const CameraView view = camera.View();
  const PassData pass = draw::MakePass(view);
  items_.clear();
  const std::uint32_t mask = camera.CullingMask();
  for (Renderer* r : Renderer::ActiveRenderers()) {
    if (!r) continue;  // deactivated by a callback of this pass
    if (!(mask & (1u << (r->Owner().Layer() & 31)))) continue;
    if (!view.Sees(r->WorldBounds())) {
      ++draw::MutableStats().culled;
      continue;
    }
    r->SetVisible(true);
    r->CollectDraws(view, items_);
  }
  // Opaque queues near to far (less overdraw), transparent ones far to near (correct blending).
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    if (a.queue >= kTransparentQueueStart) return a.distance > b.distance;
    return a.distance < b.distance;
  });
  for (const DrawItem& item : items_) draw::Draw(item, pass);
  GlState::Scissor(false);
}

}  // namespace render
