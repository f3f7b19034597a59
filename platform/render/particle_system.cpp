/*
 * Advances a list of particles and turns it into one mesh of camera-facing quads. OnFrame passes
 * the frame time to Simulate, which moves and ages the particles, drops the expired ones and then
 * emits new ones through EmitOne. CollectDraws reads the same list, sorts a copy by depth and
 * refills the billboard mesh. playing_, paused_ and emitting_ steer the clock: after the last
 * cycle emitting_ drops first, and playing_ follows once the list is empty. Random values come
 * from one generator per system, so the order of the draws is part of the result.
 */
#include "render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "render/camera_view.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/texture.h"

namespace render {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kGravity = 9.81f;

// The seed depends on how many systems were constructed before this one, so construction order
// matters. Unsigned arithmetic wraps, so overflow is well defined.
std::uint32_t NextSeed() {
  // Distinct but repeatable seeds: runs that build the same scene draw the same particles.
  static std::uint32_t counter = 0;
  return 0x9E3779B9u * ++counter + 12345u;
}

// A soft round dot: the default look of particles without a material.
Material& DefaultMaterial() {
  // Built on the first call; the static pointer keeps the material alive, so the returned
  // reference stays valid afterwards.
  static const std::shared_ptr<Material> material = [] {
    constexpr int kSize = 32;
    auto dot =
        std::make_shared<Texture2D>(kSize, kSize, math::Color32{255, 255, 255, 0}, "particle dot");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres map into -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875.
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Alpha reaches zero on the inscribed circle, and the clamp covers the corners, where d
        // exceeds 1. The square root below lifts the falloff: d = 0.5 stores 180 instead of 128.
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        dot->SetPixel(x, y,
                      {255, 255, 255, static_cast<std::uint8_t>(std::lround(255 * std::sqrt(a)))});
      }
    dot->Apply();
    auto m = Material::Create("Particle", "Default Particle");
    m->SetMainTexture(dot);
    return m;
  }();
  return *material;
}

}  // namespace

ParticleSystem::ParticleSystem()
    : random_(NextSeed()), billboards_(std::make_shared<Mesh>("particles")) {}

float ParticleSystem::Draw(const MinMax& range) {
  // A constant uses up no random number, so it leaves the sequence for other draws unchanged.
  if (range.min == range.max) return range.min;
  // The distribution requires its lower bound first, so a reversed range is put in order.
  std::uniform_real_distribution<float> dist(std::min(range.min, range.max),
                                             std::max(range.min, range.max));
  return dist(random_);
}

void ParticleSystem::Play() {
  // Resuming keeps time_ and emit_debt_, so the cycle continues where it froze.
  if (paused_) {
    paused_ = false;
    return;
  }
  // A system past its last cycle but with particles left does restart here, and those particles
  // stay.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emit_debt_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  // Simulate still moves leftover particles while playing_ is false. Clearing paused_ matters too,
  // or they would stay frozen.
  playing_ = false;
  paused_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

bool ParticleSystem::IsAlive() const {
  return (playing_ && emitting_) || !particles_.empty();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Particles over the limit are dropped, not queued for later.
  if (static_cast<int>(particles_.size()) >= main_.max_particles) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto random_direction = [&] {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    const float z = unit(random_) * 2.0f - 1.0f, a = unit(random_) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return math::Vector3{r * std::cos(a), r * std::sin(a), z};
  };
  math::Vector3 position, direction;
  switch (shape_.shape) {
    case ParticleShape::Point:
      direction = random_direction();
      break;
    case ParticleShape::Sphere:
      direction = random_direction();
      // Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw
      // of 0.125 lands at half the radius, which encloses an eighth of the volume.
      position = direction * (shape_.radius * std::cbrt(unit(random_)));
      break;
    case ParticleShape::Cone: {
      // The square root does the same for the area of a disc: a draw of 0.25 lands at half the
      // radius.
      const float r = std::sqrt(unit(random_)), a = unit(random_) * 6.2831853f;
      const float dx = r * std::cos(a), dy = r * std::sin(a);
      position = {dx * shape_.radius, dy * shape_.radius, 0};
      // Particles further out leave at a wider angle, up to the cone's.
      const float spread = std::tan(std::clamp(shape_.angle, 0.0f, 89.0f) * kDegToRad);
      // With an angle of 25 degrees, a particle on the rim leaves at 25 degrees and one at half
      // the radius at about 13.
      direction = math::Vector3{dx * spread, dy * spread, 1.0f}.Normalized();
      break;
    }
  }
  Particle p;
  p.position = position;
  p.velocity = direction * Draw(main_.start_speed);
  // World particles take the object's transform once, at birth, so later movement of the object
  // does not carry them along.
  if (main_.simulation_space == SimulationSpace::World) {
    const engine::Transform& t = GetTransform();
    p.position = t.TransformPoint(position);
    p.velocity = t.TransformDirection(p.velocity);
  }
  p.start_size = Draw(main_.start_size);
  p.start_color = main_.start_color;
  // The floor keeps the age / lifetime divisions from dividing by zero.
  p.lifetime = std::max(0.0001f, Draw(main_.start_lifetime));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_ || seconds <= 0) return;
  // Age and move what exists.
  const math::Vector3 gravity{0, -kGravity * main_.gravity_modifier, 0};
  // Gravity pulls down in world space; in local space it is turned into the object's frame.
  const math::Vector3 pull = main_.simulation_space == SimulationSpace::World
                                 ? gravity
                                 : GetTransform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += seconds;
    // Velocity changes before position, so the new speed already counts in this step; swapping the
    // two lines would change every trajectory under gravity.
    p.velocity += pull * seconds;
    p.position += p.velocity * seconds;
  }
  // Expired particles go before emission, which frees room under max_particles. New particles
  // start at age 0 and first move in the next step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  // Emit over the time covered, cycle by cycle.
  if (playing_ && emitting_) {
    const float duration = std::max(main_.duration, 0.001f);
    float from = time_;
    float to = time_ + seconds;
    // With a duration of 5, time_ at 4.8 and a step of 0.5, the first pass covers 4.8 to 5 and the
    // second 0 to 0.3. The cap bounds the work when a step spans very many short cycles.
    for (int cycle = 0; cycle < 1000; ++cycle) {
      const float end = std::min(to, duration);
      if (emission_.enabled) {
        // The interval includes its start but not its end, so a burst on the border of two steps
        // fires once, and one at or after the duration does not fire.
        for (const ParticleBurst& b : emission_.bursts)
          if (b.time >= from && b.time < end) Emit(b.count);
        // At 10 per second and steps of 0.016 s each step owes 0.16, so the seventh reaches 1.12,
        // emits one and carries 0.12 over.
        emit_debt_ += emission_.rate_over_time * (end - from);
        const int whole = static_cast<int>(emit_debt_);
        emit_debt_ -= static_cast<float>(whole);
        Emit(whole);
      }
      if (to < duration) {
        time_ = to;
        break;
      }
      if (!main_.looping) {
        time_ = duration;
        emitting_ = false;
        break;
      }
      to -= duration;
      from = 0.0f;
      time_ = to;
    }
  }
  // Waits for the last particle, so IsPlaying stays true while a finished effect fades out.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

math::Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return main_.simulation_space == SimulationSpace::World
             ? p.position
             : GetTransform().TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // Linear from 1 to end_size: a start size of 2 with end_size 0.5 is 1.5 at half life.
  return p.start_size * (1.0f + (lifetime_.end_size - 1.0f) * t);
}

math::Color ParticleSystem::CurrentColor(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  math::Color c = p.start_color;
  c.a *= 1.0f + (lifetime_.end_alpha - 1.0f) * t;
  return c;
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles_.empty()) return Bounds{GetTransform().Position(), {}};
  // Starting from a real particle keeps the box from stretching to a point where there is none.
  Bounds b{WorldPosition(particles_.front()), {}};
  float largest = 0;
  for (const Particle& p : particles_) {
    b.Encapsulate(WorldPosition(p));
    largest = std::max(largest, CurrentSize(p));
  }
  // The loop measured centres only, so the box grows by half the largest current size.
  b.extents += math::Vector3::kOne * (largest * 0.5f);
  return b;
}

void ParticleSystem::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
  if (particles_.empty()) return;
  render::Material* material = SlotMaterial(0);
  if (!material) material = &DefaultMaterial();

  // Far particles first, so blending layers them correctly.
  struct Sorted {
    math::Vector3 centre;
    float size;
    math::Color32 color;
    float depth;
  };
  // Sorting copies leaves particles_ in emission order.
  std::vector<Sorted> sorted;
  sorted.reserve(particles_.size());
  for (const Particle& p : particles_) {
    const math::Vector3 c = WorldPosition(p);
    sorted.push_back({c, CurrentSize(p), math::Color32::FromColor(CurrentColor(p)),
                      math::Vector3::Dot(c - view.position, view.forward)});
  }
  // Stability keeps particles of equal depth in the same order from frame to frame.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });

  std::vector<math::Vector3> positions, normals;
  std::vector<math::Vector2> uv;
  std::vector<math::Color32> colors;
  std::vector<std::uint32_t> indices;
  positions.reserve(sorted.size() * 4);
  const math::Vector3 facing = -view.forward;
  for (const Sorted& s : sorted) {
    const math::Vector3 r = view.right * (s.size * 0.5f), u = view.up * (s.size * 0.5f);
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(),
                     {s.centre - r - u, s.centre - r + u, s.centre + r - u, s.centre + r + u});
    normals.insert(normals.end(), {facing, facing, facing, facing});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    colors.insert(colors.end(), {s.color, s.color, s.color, s.color});
    // The corners run bottom left, top left, bottom right, top right, and the triangles share the
    // middle two. The second quad has base 4 and gives 4, 5, 6 and 6, 5, 7.
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  billboards_->SetVertices(std::move(positions));
  billboards_->SetNormals(std::move(normals));
  billboards_->SetUv(std::move(uv));
  billboards_->SetColors(std::move(colors));
  billboards_->SetTriangles(std::move(indices));
  const float distance =
      math::Vector3::Dot(GetTransform().Position() - view.position, view.forward);
  // The vertices are already in world space, hence the identity matrix. The item borrows the mesh,
  // which this system owns.
  out.push_back(DrawItem{billboards_.get(), 0, material, math::Matrix4x4::Identity(),
                         material->RenderQueue(), SortingOrder(), distance});
}

void ParticleSystem::OnActivate() {
  Renderer::OnActivate();
  if (main_.play_on_awake) {
    Clear();
    // Without this reset Play could merely resume, or return early, and keep the old cycle time.
    playing_ = paused_ = false;
    Play();
  }
}

void ParticleSystem::OnDeactivate() {
  Renderer::OnDeactivate();
  Stop(/*clear=*/true);
}

void ParticleSystem::OnFrame() {
  Simulate(static_cast<float>(Owner().GetEngine().DeltaTime()));
}

}  // namespace render
