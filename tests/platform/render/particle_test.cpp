/*
 * Checks how a particle system emits, ages, moves and draws. The tests advance time themselves by
 * calling Simulate with fixed steps, so the expected counts follow from rate, burst times,
 * lifetime and cycle length. Each system comes from AddSystem and is configured through its
 * settings before time first advances; only the billboard test renders frames and looks at pixels.
 */
#include "render/particle_system.h"

#include "render_fixture.h"

namespace rendertest {
namespace {

using render::ParticleSystem;

class Particles : public RenderTest {
 protected:
  ParticleSystem& AddSystem(math::Vector3 position = {}) {
    auto& object = Engine().CreateObject("particles");
    object.GetTransform().SetPosition(position);
    auto& ps = object.AddComponent<ParticleSystem>();
    // The fixed seed makes random choices the same in each run.
    ps.SetRandomSeed(1);
    return ps;
  }
};

TEST_F(Particles, BurstLivesItsLifetimeAndThenTheSystemIsNoLongerAlive) {
  auto& ps = AddSystem();
  ps.Main().looping = false;
  ps.Main().duration = 1.0f;
  ps.Main().start_lifetime = 0.5f;
  ps.Emission().rate_over_time = 0;
  ps.Emission().bursts = {{0.0f, 20}};
  EXPECT_TRUE(ps.IsPlaying()) << "plays when activated";
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 20);
  // 0.6 s have now passed, beyond the 0.5 s lifetime but inside the 1 s cycle. The next step
  // brings the total to 1.1 s and ends the cycle too.
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_TRUE(ps.IsAlive()) << "the cycle is not over";
  ps.Simulate(0.5f);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(Particles, RateAndBurstsFollowTheCycles) {
  struct Case {
    const char* name;
    bool looping;
    float rate;
    int burst;
    float seconds;
    int expected;
  };
  const Case cases[] = {
      {"rate over one second", false, 10, 0, 1.0f, 10},
      {"rate stops with the cycle", false, 10, 0, 3.0f, 20},
      {"bursts once without looping", false, 0, 5, 3.0f, 5},
      {"bursts every cycle when looping", true, 0, 5, 3.0f, 15},
      {"both", true, 4, 5, 2.4f, 19},
  };
  for (const Case& c : cases) {
    auto& ps = AddSystem();
    ps.Main().looping = c.looping;
    ps.Main().duration = 2.0f / (c.looping ? 2 : 1);  // 2 s once, or 1 s cycles
    // Nothing dies within the longest case of 3 s, so the count equals the number emitted. In
    // "both", 4 per second over 2.4 s give 9 whole particles and the bursts at 0.5 s and 1.5 s
    // give 10, together 19.
    ps.Main().start_lifetime = 100;
    ps.Emission().rate_over_time = c.rate;
    if (c.burst) ps.Emission().bursts = {{0.5f, c.burst}};
    // The margin keeps rounding in the summed float t from adding one step too many.
    for (float t = 0; t < c.seconds - 1e-4f; t += 0.05f) ps.Simulate(0.05f);
    EXPECT_EQ(ps.ParticleCount(), c.expected) << c.name;
    Engine().DestroyImmediate(ps.Owner());
  }
}

TEST_F(Particles, StartValuesGravityAndTheCapApply) {
  auto& ps = AddSystem({1, 2, 3});
  ps.Main().start_size = 0.3f;
  ps.Main().start_color = {0, 1, 0, 1};
  ps.Main().start_speed = 0;
  ps.Main().gravity_modifier = 1;
  ps.Main().max_particles = 3;
  ps.Main().simulation_space = render::SimulationSpace::World;
  ps.Shape().shape = render::ParticleShape::Point;
  ps.Emission().rate_over_time = 0;
  ps.Emit(5);
  ASSERT_EQ(ps.ParticleCount(), 3);
  ps.Simulate(1.0f);
  for (const auto& p : ps.Particles()) {
    EXPECT_FLOAT_EQ(p.start_size, 0.3f);
    EXPECT_EQ(p.start_color, (math::Color{0, 1, 0, 1}));
    // The single 1 s step adds gravity to the speed before moving, so the drop is 9.81 and not the
    // 4.905 of exact free fall. Splitting the step would change the expected value.
    EXPECT_NEAR(ps.WorldPosition(p).y, 2 - 9.81f, 1e-3f);
    EXPECT_NEAR(ps.WorldPosition(p).x, 1, 1e-4f);
  }
}

TEST_F(Particles, ActivationRestartsAndStopKeepsOrClearsParticles) {
  auto& ps = AddSystem();
  ps.Main().start_lifetime = 10;
  ps.Emission().rate_over_time = 0;
  ps.Emission().bursts = {{0.0f, 4}};
  ps.Simulate(0.1f);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive()) << "stopped, but its particles live on";
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 4);
  ps.Stop(/*clear=*/true);
  EXPECT_FALSE(ps.IsAlive());

  ps.Owner().SetActive(false);
  ps.Owner().SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
  // Activation started the cycle anew, so the burst at time 0 fires again.
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 4);
  ps.Pause();
  // 20 s is twice the lifetime, so the particles would be gone if time passed.
  ps.Simulate(20.0f);
  EXPECT_EQ(ps.ParticleCount(), 4) << "paused time does not pass";
}

TEST_F(Particles, BillboardsFaceTheCameraInTheirStartColour) {
  auto& ps = AddSystem({0, 0, 0});
  ps.Main().start_size = 1.5f;
  ps.Main().start_speed = 0;
  ps.Main().start_lifetime = 100;
  ps.Main().start_color = {0, 1, 0, 1};
  ps.Shape().shape = render::ParticleShape::Point;
  ps.Emission().rate_over_time = 0;
  ps.Emit(1);
  // From the front and from the side the dot covers the middle of the view.
  for (math::Vector3 eye : {math::Vector3{0, 0, -3}, math::Vector3{3, 1, 0}}) {
    auto& camera = AddCamera(eye, {0, 0, 0}, {0, 0, 0, 1});
    Frame();
    EXPECT_PRED3(Near, Probe(kWidth / 2, kHeight / 2), (math::Color32{0, 255, 0, 255}), 25)
        << eye.x;
    EXPECT_PRED3(Near, Probe(2, 2), (math::Color32{0, 0, 0, 255}), 0);
    EXPECT_TRUE(ps.IsVisible());
    // Removed so that the next view is drawn by its own camera alone.
    Engine().DestroyImmediate(camera.Owner());
  }
}

}  // namespace
}  // namespace rendertest
