/*
 * Runs layout and drawing as two callbacks: a Layout phase hook computes rectangles, and an
 * overlay pass on the render system turns graphics into batched meshes. Canvases enter through
 * Register and stay in a list that both callbacks read; DrawOrder filters and sorts it, and
 * CollectGraphics flattens each canvas tree into clipped items. Ensure must have made a system
 * before Current can find one. The hook re-attaches the overlay before each layout, so a replaced
 * render system is picked up without other calls.
 */
#include "ui/ui_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "render/graphics.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/render_system.h"
#include "render/texture.h"
#include "ui/animatable_properties.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/canvas_scaler.h"
#include "ui/event_system.h"
#include "ui/graphic.h"
#include "ui/layout_rebuild.h"
#include "ui/rebuild_registry.h"
#include "ui/rect_layout.h"
#include "ui/rect_mask.h"

namespace ui {

namespace {

// Every UI system made, newest last; entries read null once their system is freed.
std::vector<engine::Ref<UiSystem>>& Systems() {
  static std::vector<engine::Ref<UiSystem>> systems;
  return systems;
}

// The newest live UI system of `engine`, or null.
UiSystem* SystemOf(const engine::Engine* engine) {
  auto& systems = Systems();
  std::erase_if(systems, [](const engine::Ref<UiSystem>& s) { return !s; });
  for (auto it = systems.rbegin(); it != systems.rend(); ++it)
    if (engine && &(*it)->Owner().GetEngine() == engine) return it->Get();
  return nullptr;
}

// Scene, then sibling indices from the root down: the order of a depth-first walk.
std::vector<int> HierarchyKey(const engine::SceneObject& object) {
  // Built leaf first, then reversed: sibling 2 under root 1 in scene 0 gives 2, 1, 0 and ends as
  // {0, 1, 2}. Vectors compare element by element and a prefix sorts first, so a parent precedes
  // its children.
  std::vector<int> key;
  const engine::SceneObject* o = &object;
  for (; o; o = o->Parent()) key.push_back(o->SiblingIndex());
  int scene_index = 0;
  const engine::Scene* scene = object.GetScene();
  const auto& scenes = object.GetEngine().LoadedScenes();
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == scene) scene_index = static_cast<int>(i);
  key.push_back(scene_index);
  std::reverse(key.begin(), key.end());
  return key;
}

// Disjoint rectangles give an empty one, not a negative size: x spans 0..10 and 20..30 give x0 =
// 20 and x1 = max(20, 10) = 20.
math::Rect Intersect(const math::Rect& a, const math::Rect& b) {
  const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
  const float x1 = std::max(x0, std::min(a.XMax(), b.XMax()));
  const float y1 = std::max(y0, std::min(a.YMax(), b.YMax()));
  return math::Rect::MinMaxRect(x0, y0, x1, y1);
}

// Depth first, an object before its children, so children are drawn over it. `clip` is passed by
// value, so a mask narrows it for its own object and subtree but not for siblings.
void Walk(engine::SceneObject& object, const Canvas& canvas, bool clipped, math::Rect clip,
          std::vector<UiSystem::Item>& out) {
  if (!object.ActiveSelf()) return;
  // The starting canvas is exempt, since one that overrides sorting would otherwise exclude its
  // own tree.
  if (&object != &canvas.Owner()) {
    for (Canvas* nested : object.GetComponents<Canvas>()) {
      if (!nested->Enabled()) return;         // a disabled canvas hides its tree
      if (nested->OverrideSorting()) return;  // drawn on its own
    }
  }
  if (auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
    const math::Rect r = mask->ScreenRect();
    clip = clipped ? Intersect(clip, r) : r;
    clipped = true;
  }
  for (Graphic* g : object.GetComponents<Graphic>())
    if (g->IsActiveAndEnabled()) out.push_back({g, clipped, clip});
  for (engine::SceneObject* child : object.Children()) Walk(*child, canvas, clipped, clip, out);
}

}  // namespace

UiSystem::~UiSystem() {
  // The render system may outlive this component: its pass must not call into freed memory.
  layout_hook_.Dispose();
  overlay_.Dispose();
}

UiSystem* UiSystem::Current() {
  return SystemOf(engine::Engine::TryCurrent());
}

UiSystem& UiSystem::Ensure(engine::Engine& engine) {
  if (UiSystem* system = SystemOf(&engine)) return *system;
  RegisterAnimatableProperties();
  engine::SceneObject& object = engine.CreateObject("EventSystem");
  engine.MarkPersistent(object);
  UiSystem& system = object.AddComponent<UiSystem>();
  Systems().emplace_back(&system);
  object.AddComponent<EventSystem>();
  // Canvases already active (when a previous system was destroyed) join the new one.
  for (Canvas* canvas : engine.FindObjectsOfType<Canvas>())
    if (canvas->IsActiveAndEnabled()) system.Register(*canvas);
  return system;
}

void UiSystem::Register(Canvas& canvas) {
  for (auto& c : canvases_)
    if (c.Get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&](const auto& c) { return !c || c.Get() == &canvas; }),
                  canvases_.end());
}

void UiSystem::OnActivate() {
  layout_hook_ = Owner().GetEngine().AddPhaseHook(engine::Phase::Layout, *this, [this] {
    AttachToRenderer();
    RunLayout();
  });
  AttachToRenderer();
}

void UiSystem::OnDeactivate() {
  layout_hook_.Dispose();
  overlay_.Dispose();
  // Without this reset, reactivating under the same render system would match the old serial in
  // AttachToRenderer and return before adding the overlay again.
  attached_ = 0;
}

// Does nothing while the render system's serial is unchanged, so it can run every frame. On a
// change the old pass is dropped first; with no render system, none is added.
void UiSystem::AttachToRenderer() {
  render::RenderSystem* current = render::RenderSystem::Current();
  const std::uint64_t serial = current ? current->Serial() : 0;
  if (serial == attached_) return;
  overlay_.Dispose();
  attached_ = serial;
  if (current) overlay_ = current->AddOverlayPass(kOverlayOrder, [this] { Draw(); });
}

void UiSystem::RunLayout() {
  // A rebuild callback that asks for layout again returns here instead of restarting the stages
  // halfway through.
  if (in_layout_) return;
  in_layout_ = true;
  RebuildRegistry::SetRebuilding(true);
  const int width = engine::Screen::Width(), height = engine::Screen::Height();
  std::vector<Canvas*> roots;
  for (auto& ref : canvases_) {
    Canvas* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
      scaler->Apply(width, height);
    c->DriveRootRect(width, height);
    roots.push_back(c);
  }
  RebuildRegistry::RunStage(RebuildStage::Prelayout);
  LayoutRebuild::RebuildMarked();
  for (Canvas* c : roots) LayoutRebuild::Now(c->Rect());
  RebuildRegistry::RunStage(RebuildStage::Layout);
  RebuildRegistry::RunStage(RebuildStage::PostLayout);
  // Runs after the layout stages so that it sees their resulting rectangles, and before the
  // pre-render stages, which run with the rebuilding flag already off.
  for (Canvas* c : roots) SyncSubtree(c->Rect());
  RebuildRegistry::SetRebuilding(false);
  RebuildRegistry::RunStage(RebuildStage::PreRender);
  RebuildRegistry::RunStage(RebuildStage::LatePreRender);
  RebuildRegistry::Complete();
  in_layout_ = false;
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
  struct Entry {
    Canvas* canvas;
    int order;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled() || !c->DrawsSeparately()) continue;
    entries.push_back({c, c->SortingOrder(), HierarchyKey(c->Owner())});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::CollectGraphics(Canvas& canvas, std::vector<Item>& out) const {
  Walk(canvas.Owner(), canvas, false, {}, out);
}

void UiSystem::Draw() {
  const int width = render::Graphics::ActiveWidth(), height = render::Graphics::ActiveHeight();
  const render::CameraView view = render::Graphics::PixelView(width, height);
  std::size_t next_mesh = 0;
  int batches = 0;

  render::Material* material = nullptr;
  std::shared_ptr<render::Texture> texture;
  bool clipped = false;
  math::Rect clip;
  std::vector<math::Vector3> positions;
  std::vector<math::Vector2> uvs;
  std::vector<math::Color32> colors;
  std::vector<std::uint32_t> indices;
  std::shared_ptr<render::Material> material_holder;

  // Each batch of one Draw takes its own mesh from meshes_, which grows when a frame needs more.
  // The material may be shared with other graphics, so its texture is swapped for this draw only,
  // then restored.
  auto flush = [&] {
    if (indices.empty() || !material) return;
    if (next_mesh == meshes_.size()) meshes_.push_back(std::make_shared<render::Mesh>("UI batch"));
    render::Mesh& mesh = *meshes_[next_mesh++];
    mesh.Clear();
    mesh.SetVertices(std::move(positions));
    mesh.SetUv(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(indices));
    const std::shared_ptr<render::Texture> previous = material->MainTexture();
    material->SetMainTexture(texture);
    render::Graphics::SetScissor(clipped ? &clip : nullptr);
    render::Graphics::DrawMeshNow(mesh, math::Matrix4x4::Identity(), *material, view);
    render::Graphics::SetScissor(nullptr);
    material->SetMainTexture(previous);
    ++batches;
    // A moved-from vector may hold unspecified contents, so each is cleared to start the next
    // batch from index 0.
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
  };

  QuadBuilder vh;
  for (Canvas* canvas : DrawOrder()) {
    items_.clear();
    CollectGraphics(*canvas, items_);
    for (const Item& item : items_) {
      Graphic& g = *item.graphic;
      g.PopulateMesh(vh);
      if (vh.indices.empty()) continue;
      // Skipping happens before the batch comparison, so an invisible graphic does not split a
      // batch.
      const float alpha = CanvasGroup::CombinedAlpha(g.Owner()) * g.Tint().a;
      if (alpha <= 0) continue;
      std::shared_ptr<render::Material> m = g.Material();
      std::shared_ptr<render::Texture> t = g.MainTexture();
      // Clip rectangles matter only when both sides are clipped. Only neighbours merge, so
      // textures A, B, A make three batches and the draw order holds; a batch can span two
      // canvases.
      const bool same_clip = clipped == item.clipped && (!clipped || clip == item.clip);
      if (m.get() != material || t != texture || !same_clip) {
        // The flush must come first, while `material` and `texture` still describe the collected
        // quads; material_holder keeps the raw pointer alive until then.
        flush();
        material_holder = m;
        material = m.get();
        texture = t;
        clipped = item.clipped;
        clip = item.clip;
      }
      const math::Matrix4x4 to_world = g.Rect().LocalToWorldMatrix();
      const math::Color tint = g.Tint();
      const bool plain = tint == math::Color::kWhite && alpha >= 1;
      // Indices are relative to each graphic's own vertices: with 4 vertices already collected,
      // base is 4 and index 2 becomes 6.
      const auto base = static_cast<std::uint32_t>(positions.size());
      for (const UiVertex& v : vh.vertices) {
        positions.push_back(to_world.MultiplyPoint3x4(v.position));
        uvs.push_back(v.uv);
        if (plain) {
          colors.push_back(v.color);
        } else {
          math::Color c = v.color.ToColor() * tint;
          // `alpha` already includes the tint's alpha, so this replaces the product's alpha rather
          // than scaling it: vertex 1, tint 0.5 and group 0.5 give 0.25, not 0.125.
          c.a = v.color.ToColor().a * alpha;
          colors.push_back(math::Color32::FromColor(c));
        }
      }
      for (std::uint32_t i : vh.indices) indices.push_back(base + i);
    }
  }
  flush();
  last_batches_ = batches;
}

}  // namespace ui
