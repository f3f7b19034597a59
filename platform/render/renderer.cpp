#include "render/renderer.h"

#include <algorithm>

#include "render/material.h"

namespace render {
namespace {

std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

std::shared_ptr<Material> Alive(const std::shared_ptr<Material>& m) {
  return m && !m->IsDestroyed() ? m : nullptr;
}

}  // namespace

Renderer::~Renderer() {
  if (registered_) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
  return Registry();
}

void Renderer::OnActivate() {
  if (!registered_) Registry().push_back(this);
  registered_ = true;
}

void Renderer::OnDeactivate() {
  if (registered_) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  registered_ = false;
  visible_ = false;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return slots_.empty() ? nullptr : Alive(slots_[0].material);
}

void Renderer::SetSharedMaterial(std::shared_ptr<render::Material> material) {
  if (slots_.empty()) slots_.resize(1);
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
