/*
 * Keeps the process-wide list of active renderers and each renderer's material slots. Activation
 * appends a renderer and remembers its index; deactivation or destruction nulls that entry, and
 * ActiveRenderers closes the gaps on its next call. A slot holds either a shared material or the
 * renderer's own, and asking for an own one turns a shared slot into a copy once.
 */
#include "render/renderer.h"

#include <algorithm>

#include "render/material.h"

namespace render {
namespace {

// Active renderers in activation order. Leaving empties the renderer's slot (O(1)); the
// list is compacted when next read, so mass deactivation stays linear.
struct RendererRegistry {
  std::vector<Renderer*> list;
  bool has_holes = false;
};

RendererRegistry& Registry() {
  static RendererRegistry registry;
  return registry;
}

std::shared_ptr<Material> Alive(const std::shared_ptr<Material>& m) {
  return m && !m->IsDestroyed() ? m : nullptr;
}

}  // namespace

Renderer::~Renderer() {
  // Covers a renderer destroyed while still registered, which would otherwise leave a dangling
  // pointer in the list; after a deactivation it does nothing.
  Unregister();
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
  auto& r = Registry();
  if (r.has_holes) {
    r.has_holes = false;
    std::erase(r.list, nullptr);
    // Compaction shifts entries, so the stored indices must follow: in [A, null, C] the slot of C
    // goes from 2 to 1.
    for (std::size_t i = 0; i < r.list.size(); ++i) r.list[i]->registry_slot_ = i;
  }
  return r.list;
}

void Renderer::Unregister() {
  if (!registered_) return;
  auto& r = Registry();
  if (registry_slot_ < r.list.size() && r.list[registry_slot_] == this) {
    r.list[registry_slot_] = nullptr;
    r.has_holes = true;
  }
  registered_ = false;
}

void Renderer::OnActivate() {
  if (registered_) return;
  auto& r = Registry();
  registry_slot_ = r.list.size();
  r.list.push_back(this);
  registered_ = true;
}

void Renderer::OnDeactivate() {
  Unregister();
  visible_ = false;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return slots_.empty() ? nullptr : Alive(slots_[0].material);
}

void Renderer::SetSharedMaterial(std::shared_ptr<render::Material> material) {
  if (slots_.empty()) slots_.resize(1);
  // Clearing owned makes the next Material() call copy this new material, so edits through that
  // call do not reach other users of it.
  slots_[0] = Slot{std::move(material), false};
}

std::vector<std::shared_ptr<Material>> Renderer::SharedMaterials() const {
  std::vector<std::shared_ptr<render::Material>> out;
  for (const auto& s : slots_) out.push_back(Alive(s.material));
  return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<render::Material>> materials) {
  slots_.clear();
  for (auto& m : materials) slots_.push_back(Slot{std::move(m), false});
}

// A missing or destroyed material gives null and leaves the slot as it was.
std::shared_ptr<Material> Renderer::OwnCopy(Slot& slot) {
  if (!Alive(slot.material)) return nullptr;
  if (!slot.owned) {
    auto copy = std::make_shared<render::Material>(*slot.material);
    copy->SetName(slot.material->Name() + " (Instance)");
    slot.material = std::move(copy);
    slot.owned = true;
  }
  return slot.material;
}

std::shared_ptr<Material> Renderer::Material() {
  return slots_.empty() ? nullptr : OwnCopy(slots_[0]);
}

std::vector<std::shared_ptr<Material>> Renderer::Materials() {
  std::vector<std::shared_ptr<render::Material>> out;
  for (auto& s : slots_) out.push_back(OwnCopy(s));
  return out;
}

void Renderer::SetMaterial(std::shared_ptr<render::Material> material) {
  if (slots_.empty()) slots_.resize(1);
  slots_[0] = Slot{std::move(material), true};
}

Material* Renderer::SlotMaterial(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  const auto& m = slots_[static_cast<std::size_t>(slot)].material;
  return m && !m->IsDestroyed() ? m.get() : nullptr;
}

}  // namespace render
