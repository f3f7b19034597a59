// render/particle_system.h: CPU particle systems drawn as camera-facing billboards: a main
// module (duration, looping, start lifetime, speed, size and colour, gravity, limits, play on
// activation, simulation space), emission (a rate and timed bursts), an emitter shape and
// changes over each particle's life (size and alpha). Effects such as paint hits add one to
// their template; game code plays, stops, tints and asks whether the effect is still alive.
// The system advances in the frame phase with the engine's scaled time.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "math/color.h"
#include "math/vector3.h"
#include "render/renderer.h"

namespace render {

// A constant, or a range drawn uniformly for each particle.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax(float value = 0.0f) : min(value), max(value) {}  // NOLINT: constants convert
  MinMax(float low, float high) : min(low), max(high) {}
};

// Particles emitted at once at a moment of each cycle of the system.
struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
};

enum class ParticleShape { Point, Sphere, Cone };
enum class SimulationSpace { Local, World };

class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;  // seconds of one cycle
    bool looping = true;
    MinMax start_lifetime = 5.0f;
    MinMax start_speed = 5.0f;
    MinMax start_size = 1.0f;  // billboard edge in world units
    math::Color start_color{1, 1, 1, 1};
    float gravity_modifier = 0.0f;  // times 9.81 units/s² downwards
    int max_particles = 1000;
    bool play_on_awake = true;  // plays from the start at each activation
    SimulationSpace simulation_space = SimulationSpace::Local;
  };
  struct EmissionModule {
    bool enabled = true;
    float rate_over_time = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    ParticleShape shape = ParticleShape::Cone;  // cones open along the object's forward axis
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees
  };
  struct LifetimeModule {
    float end_size = 1.0f;   // size multiplier reached at the end of a particle's life
    float end_alpha = 1.0f;  // alpha multiplier reached at the end
  };
  struct Particle {
    math::Vector3 position;  // in the simulation space
    math::Vector3 velocity;
    float start_size = 1.0f;
    math::Color start_color;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  ParticleSystem();

  MainModule& Main() { return main_; }
  EmissionModule& Emission() { return emission_; }
  ShapeModule& Shape() { return shape_; }
  LifetimeModule& OverLifetime() { return lifetime_; }

  void Play();                    // from the start unless it was paused
  void Stop(bool clear = false);  // stops emitting; particles live on unless cleared
  void Pause();                   // freezes time
  void Clear();                   // removes every particle
  void Emit(int count);           // emits now, playing or not
  void Simulate(float seconds);   // advances time by seconds (the frame does this itself)
  void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // True while it emits or has particles left.
  bool IsAlive() const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float Time() const { return time_; }  // seconds into the current cycle
  math::Vector3 WorldPosition(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  math::Color CurrentColor(const Particle& p) const;

  Bounds WorldBounds() const override;
  void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  float Draw(const MinMax& range);
  void EmitOne();

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  LifetimeModule lifetime_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;  // within a cycle that still emits
  float time_ = 0.0f;
  float emit_debt_ = 0.0f;  // fractional particles owed by the rate
  std::minstd_rand random_;
  std::shared_ptr<Mesh> billboards_;
};

}  // namespace render
