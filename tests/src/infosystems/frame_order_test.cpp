// One frame with something in every phase, recorded, against the phase order that
// platform/engine/engine.h states: behaviour callbacks, update-provider ticks, streams, async
// and routine resumptions, phase hooks, end-of-frame work and freeing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "async/async.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/routine.h"
#include "infosystems/updatable_behaviour.h"
#include "infosystems/update_provider.h"
#include "rx/rx.h"

namespace {

using Log = std::vector<std::string>;

// Writes into the log only while the frame under test runs.
struct Recorder {
  Log log;
  bool on = false;
  void Note(const std::string& what) {
    if (on) log.push_back(what);
  }
};

class Recorded : public engine::Behaviour {
 public:
  explicit Recorded(Recorder* r) : r_(r) {}
  std::function<void()> on_frame;

 protected:
  void OnFirstFrame() override { Note("OnFirstFrame"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
  void OnFrame() override {
    Note("OnFrame");
    if (on_frame && r_->on) on_frame();
  }
  void OnAfterFrame() override { Note("OnAfterFrame"); }
  void OnDeactivate() override { Note("OnDeactivate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& what) { r_->Note(Owner().Name() + "." + what); }
  Recorder* r_;
};

class Ticked : public Quenby::Common::UpdatableBehaviour {
 public:
  explicit Ticked(Recorder* r) : r_(r) {}

 protected:
  void OnActivate() override {
    SubscribeUpdate();
    SubscribeFixedUpdate();
    SubscribeLateUpdate();
  }
  void OnProviderUpdate(float) override { r_->Note("provider Update"); }
  void OnProviderFixedUpdate() override { r_->Note("provider FixedUpdate"); }
  void OnProviderLateUpdate() override { r_->Note("provider LateUpdate"); }

 private:
  Recorder* r_;
};

engine::Routine WaitThenNote(Recorder& r, std::function<async::ScheduledWait()> wait,
                             std::string what) {
  co_await wait();
  r.Note(what);
}

async::Task<> AsyncNextFrame(Recorder& r) {
  co_await async::NextFrame();
  r.Note("async continuation");
}

TEST(FrameOrder, OneFrameRunsEveryPhaseInTheOrderTheEngineStates) {
  Recorder r;
  engine::Engine e;
  e.SetFixedDeltaTime(0.02);
  rx::DisposableBag bag;
  using P = engine::Phase;
  for (auto [phase, name] :
       std::vector<std::pair<P, std::string>>{{P::Render, "hook Render"},
                                              {P::Layout, "hook Layout"},
                                              {P::Animation, "hook Animation"},
                                              {P::CollisionEvents, "hook CollisionEvents"},
                                              {P::PhysicsSimulation, "hook PhysicsSimulation"},
                                              {P::Input, "hook Input"}}) {
    bag.Add(e.AddPhaseHook(phase, [&r, name = name] { r.Note(name); }));
  }
  bag.Add(rx::EveryFrame().Subscribe([&] { r.Note("every-frame stream"); }));
  bag.Add(rx::EveryAfterFrame().Subscribe([&] { r.Note("every-after-frame stream"); }));

  auto& a = e.CreateObject("a").AddComponent<Recorded>(&r);
  e.CreateObject("ticked").AddComponent<Ticked>(&r);  // makes the update provider after it
  auto& doomed = e.CreateObject("doomed").AddComponent<Recorded>(&r);
  e.Step(0.02);  // a, the provider and doomed have had their first frame

  e.CreateObject("b").AddComponent<Recorded>(&r);  // its first frame is the next one
  a.on_frame = [&] { e.Destroy(doomed.Owner()); };
  auto& runner = e.Routines();
  runner.Start(WaitThenNote(r, engine::WaitPhysicsStep, "routine after a physics step"));
  runner.Start(WaitThenNote(r, engine::NextFrame, "routine after the next frame"));
  runner.Start(WaitThenNote(r, engine::WaitEndOfFrame, "routine at the end of the frame"));
  async::Forget(AsyncNextFrame(r));

  r.on = true;
  e.Step(0.02);  // exactly one fixed step
  r.on = false;

  EXPECT_EQ(r.log, (Log{
                       // 1. input
                       "hook Input",
                       // 2. one fixed step: behaviours (the provider at its place), routines,
                       // simulation, collision events
                       "a.OnPhysicsStep",
                       "provider FixedUpdate",
                       "doomed.OnPhysicsStep",
                       "routine after a physics step",
                       "hook PhysicsSimulation",
                       "hook CollisionEvents",
                       // 3. first frame
                       "b.OnFirstFrame",
                       // 4. frame callbacks, then every-frame streams
                       "a.OnFrame",
                       "provider Update",
                       "doomed.OnFrame",
                       "b.OnFrame",
                       "every-frame stream",
                       // 5. resumptions, in the order the waits began
                       "routine after the next frame",
                       "async continuation",
                       // 6. after-frame callbacks, then every-after-frame streams
                       "a.OnAfterFrame",
                       "provider LateUpdate",
                       "doomed.OnAfterFrame",
                       "b.OnAfterFrame",
                       "every-after-frame stream",
                       // 7. animation, layout, render
                       "hook Animation",
                       "hook Layout",
                       "hook Render",
                       // 8. end of frame, then the destroyed objects go
                       "routine at the end of the frame",
                       "doomed.OnDeactivate",
                       "doomed.OnDestroy",
                   }));
}

}  // namespace
