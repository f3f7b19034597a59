/*
 * Runs frames over a tree of objects and turns changes of activity into callbacks. Step advances
 * the times, runs hooks, physics steps, first frames, frame callbacks and resumptions in a fixed
 * order, and frees queued objects last. Activity changes go through UpdateBehaviour, which
 * maintains the active list and the first-frame queue that Step works through. Freeing has two
 * stages: ReleaseObject runs the callbacks while the subtree still exists, then DropObjects
 * detaches and erases it. Since callbacks may change the lists being walked, the passes rely on
 * snapshots, Refs, emptied slots and repeated rounds.
 */
#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "async/task.h"
#include "async/unhandled_error.h"
#include "async/waits.h"
#include "engine/behaviour.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "rx/clock.h"
#include "rx/instance_stack.h"

namespace engine {

namespace {
// A function-local static is built on first use, so the stack exists before the first engine is
// pushed, whatever the order of static initialisation.
rx::InstanceStack<Engine>& Engines() {
  static rx::InstanceStack<Engine> engines;
  return engines;
}

// A callback that throws is reported and the frame goes on.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    async::ReportUnhandledError(std::current_exception());
  }
}

// The Ref is a by-value parameter and so lives in the coroutine frame through the wait. If the
// target is freed meanwhile, it tests false and nothing happens.
async::Task<> DestroyLater(Ref<Object> target, double seconds) {
  co_await async::Delay(seconds);
  if (target) Engine::Current().Destroy(*target);
}
}  // namespace

Engine::Engine() {
  Engines().Push(this);
  rx::AddMainClock(*this);
  async::AddMainScheduler(resumptions_);
  shared_routines_ = std::make_unique<RoutineRunner>();
  persistent_scene_ = &CreateScene("Persistent", -1);
  // This flag makes SetActiveScene and UnloadScene refuse the scene. The second scene is needed at
  // once, because NewObject puts parentless objects into active_scene_.
  persistent_scene_->persistent_ = true;
  active_scene_ = &CreateScene("Untitled", -1);
}

Engine::~Engine() {
  shared_routines_->StopAll();
  // Free every object with its callbacks, scene by scene; callbacks may create more.
  for (int guard = 0; guard < 8 && !objects_.empty(); ++guard) {
    for (auto& scene : scenes_) {
      FreeRoots(*scene);
    }
  }
  // Whatever is left after the bounded rounds, for instance when each OnDestroy creates another
  // object, goes here without an OnDestroy call from the engine.
  objects_.clear();
  // Callbacks during the teardown may have started shared routines after the first stop.
  shared_routines_->StopAll();
  // Hooks capture the objects that added them: none may run or be reached once we are gone.
  hooks_->hooks.clear();
  // Unregistering comes last, so callbacks run by the teardown above can still find this engine on
  // the stack.
  rx::RemoveMainClock(*this);
  async::RemoveMainScheduler(resumptions_);
  Engines().Remove(this);
}

Engine& Engine::Current() {
  Engine* current = Engines().Top();
  if (!current) throw std::logic_error("engine: no engine is running");
  return *current;
}

Engine* Engine::TryCurrent() {
  return Engines().Top();
}

// ---------------------------------------------------------------- frame loop

rx::Disposable Engine::AddPhaseHook(Phase phase, std::function<void()> hook) {
  // Handles find their hook by id, because positions in the vector shift when removed hooks are
  // erased.
  const auto id = hooks_->next_id++;
  hooks_->hooks.push_back({id, phase, std::move(hook), nullptr});
  // The weak pointer keeps a surviving handle from keeping the list alive, and lets it notice that
  // the engine has gone.
  std::weak_ptr<HookList> weak = hooks_;
  return rx::Disposable([weak, id] {
    auto list = weak.lock();
    if (!list) return;  // the engine is gone, and its hooks with it
    for (Hook& h : list->hooks)
      if (h.id == id) h.fn = nullptr;  // removed after the current pass
  });
}

rx::Disposable Engine::AddPhaseHook(Phase phase, const Object& owner, std::function<void()> hook) {
  rx::Disposable handle = AddPhaseHook(phase, std::move(hook));
  // The overload above has just appended the hook, so it is the last entry.
  hooks_->hooks.back().owner_alive = owner.LifeFlag();
  return handle;
}

void Engine::RunHooks(Phase phase) {
  // Keep the list alive through the pass: a hook may destroy the engine's last user.
  auto list = hooks_;
  auto& hooks = list->hooks;
  // The count is fixed before the walk: a hook added for this phase waits for the phase's next
  // run, while one added for a later phase still runs this frame. The extra size test in the loop
  // ends it if a hook shortens the list.
  const std::size_t count = hooks.size();
  for (std::size_t i = 0; i < count && i < hooks.size(); ++i) {
    Hook& h = hooks[i];
    // Checked right before each call, since an earlier hook in the same pass may have freed the
    // owner. Hooks without an owner have a null flag pointer and skip the test.
    if (h.owner_alive && !*h.owner_alive) h.fn = nullptr;
    if (h.phase != phase || !h.fn) continue;
    auto fn = h.fn;  // a copy: the hook may add hooks and grow the list
    Guarded(fn);
  }
  // Erasing waits for the end of the walk so that its indices stay valid. Dead hooks of other
  // phases go too.
  std::erase_if(hooks, [](const Hook& h) { return !h.fn || (h.owner_alive && !*h.owner_alive); });
}

// Walks by index up to the size at the start. Behaviours activated by a callback are appended
// beyond it and wait for the next pass; deactivated ones leave a null slot, so nobody is skipped
// or called twice.
template <class F>
void Engine::ForEachActiveBehaviour(F&& f) {
  ++iterating_;
  const std::size_t count = active_behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = active_behaviours_[i];
    // The started_ test holds back a behaviour that is active but has not had OnFirstFrame. One
    // activated during input, for example, gets no physics step in that frame.
    if (b && b->active_ && b->started_) Guarded([&] { f(*b); });
  }
  // Compacting inside a walk would shift entries under it, so with nested walks only the outermost
  // one does it.
  if (--iterating_ == 0 && active_list_has_holes_) CompactActiveList();
}

void Engine::Step(double dt) {
  if (dt < 0) dt = 0;
  unscaled_delta_time_ = dt;
  // The cap applies before the scale. With the default maximum of 1/3, a dt of 1 at time scale 2
  // gives a delta of about 0.667, while unscaled time still advances by 1.
  delta_time_ = std::min(dt, maximum_delta_time_) * time_scale_;
  unscaled_time_ += dt;
  time_ += delta_time_;
  ++frame_count_;
  // The first frame seeds the average; later ones move it a fifth of the way to the new delta.
  // From 0.02, a frame of 0.03 gives 0.022.
  smooth_delta_time_ = frame_count_ == 1
                           ? delta_time_
                           : smooth_delta_time_ + (delta_time_ - smooth_delta_time_) * 0.2;

  RunHooks(Phase::Input);

  // Time short of a whole step is carried over: with a step of 0.02, a delta of 0.05 runs two
  // steps and leaves 0.01 for the next frame.
  accumulator_ += delta_time_;
  in_physics_ = true;
  // The rounding margin never exceeds half a step: an empty accumulator holds no step.
  const double margin = std::min(rx::kTimeEpsilon, fixed_delta_time_ * 0.5);
  for (int steps = 0; accumulator_ >= fixed_delta_time_ - margin; ++steps) {
    // Reached only when one more step is due after the cap. From an empty accumulator and with
    // default settings, the longest frame holds 16 steps; at time scale 2 it holds 33, so 32 run.
    if (steps == maximum_fixed_steps_) {
      accumulator_ = 0;  // behind by more than the cap allows: the rest is dropped
      break;
    }
    // A step admitted by the rounding margin would leave a slightly negative remainder; the clamp
    // keeps it out of later frames.
    accumulator_ = std::max(0.0, accumulator_ - fixed_delta_time_);
    fixed_time_ += fixed_delta_time_;
    ForEachActiveBehaviour([](Behaviour& b) { b.OnPhysicsStep(); });
    physics_waits_.RunResumptions();
    RunHooks(Phase::PhysicsSimulation);
    RunHooks(Phase::CollisionEvents);
  }
  in_physics_ = false;

  // Placed after physics and before OnFrame, so a behaviour activated by input or physics gets
  // both OnFirstFrame and OnFrame in this frame.
  RunFirstFrames();

  ForEachActiveBehaviour([](Behaviour& b) { b.OnFrame(); });
  Guarded([&] { frame_stream_.OnNext(frame_count_); });

  resumptions_.RunResumptions();

  ForEachActiveBehaviour([](Behaviour& b) { b.OnAfterFrame(); });
  Guarded([&] { after_frame_stream_.OnNext(frame_count_); });

  RunHooks(Phase::Animation);
  RunHooks(Phase::Layout);
  RunHooks(Phase::Render);

  end_of_frame_waits_.RunResumptions();
  // Until this point an object passed to Destroy still receives its callbacks.
  DestroyPending();
}

void Engine::RunFirstFrames() {
  // Behaviours activated by a first-frame callback get theirs in this pass too.
  while (!first_frame_pending_.empty()) {
    // The batch is moved out because OnFirstFrame may activate behaviours, which appends to the
    // queue and could invalidate the iteration.
    auto pending = std::move(first_frame_pending_);
    first_frame_pending_.clear();
    for (auto& ref : pending) {
      Behaviour* b = ref.Get();
      if (!b) continue;
      // Cleared before the checks, so a behaviour that is inactive now can be queued again by its
      // next activation.
      b->start_pending_ = false;
      if (b->started_) continue;
      if (!b->active_)
        continue;  // deactivated meanwhile: its first frame waits for the next activation
      // Set before the call, so an OnFirstFrame that throws is not repeated.
      b->started_ = true;
      Guarded([&] { b->OnFirstFrame(); });
    }
  }
}

// ---------------------------------------------------------------- activation

void Engine::RegisterActive(Behaviour& b) {
  // Without frames in between (tests, bursts of activation) holes would pile up: compact
  // when they could make up half of the list.
  if (active_list_has_holes_ && iterating_ == 0 &&
      active_behaviours_.size() >= 2 * (compacted_size_ + 16)) {
    // After a compaction to 100 entries this waits for a size of 232, that is 2 * (100 + 16). The
    // added 16 keeps short lists from being compacted over and over.
    CompactActiveList();
  }
  b.active_slot_ = active_behaviours_.size();
  active_behaviours_.push_back(&b);
}

// Must not run during a walk. The order of the survivors, and so the activation order, is kept,
// but their slots must be rewritten: [a, null, b] becomes [a, b] and b's slot goes from 2 to 1.
void Engine::CompactActiveList() {
  active_list_has_holes_ = false;
  auto& list = active_behaviours_;
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->active_slot_ = i;
  compacted_size_ = list.size();
}

void Engine::UnregisterActive(Behaviour& b) {
  // O(1): the slot is emptied now and the list compacted after the next pass over it, so
  // deactivating many behaviours does not shift the list each time.
  if (b.active_slot_ < active_behaviours_.size() && active_behaviours_[b.active_slot_] == &b) {
    active_behaviours_[b.active_slot_] = nullptr;
    active_list_has_holes_ = true;
  }
  // This is the largest std::size_t, so the range check above fails and a repeated call leaves the
  // list alone.
  b.active_slot_ = static_cast<std::size_t>(-1);
}

// Compares the state due with active_ and delivers only the difference, so calling it again
// without a change does nothing.
void Engine::UpdateBehaviour(Behaviour& b, bool object_active, bool enabled, bool freeing) {
  if (activation_suspended_ > 0 && !freeing) return;
  // Forcing both to false also keeps OnCreate from running on something that is being freed.
  if (freeing) object_active = enabled = false;
  if (object_active && !b.created_) {
    // Set before the call, so a nested update, such as SetEnabled inside OnCreate, does not run
    // OnCreate again.
    b.created_ = true;
    Guarded([&] { b.OnCreate(); });
    // OnCreate may have changed what is due.
    object_active = b.Owner().ActiveInHierarchy();
    enabled = b.enabled_;
  }
  const bool should = object_active && enabled;
  // A nested update during OnCreate may have delivered the activation already; this keeps it from
  // happening twice.
  if (should == b.active_) return;
  if (should) {
    // All bookkeeping precedes OnActivate. The callback can therefore start routines, which needs
    // active_, or disable its own behaviour and have the nested call undo a complete state.
    b.active_ = true;
    RegisterActive(b);
    // The pending flag prevents a second queue entry when a behaviour is switched off and on
    // before its first frame.
    if (!b.started_ && !b.start_pending_) {
      b.start_pending_ = true;
      first_frame_pending_.emplace_back(&b);
    }
    Guarded([&] { b.OnActivate(); });
  } else {
    // With active_ already false, StartRoutine refuses inside OnDeactivate, so no routine outlives
    // the stop below.
    b.active_ = false;
    UnregisterActive(b);
    b.routines_.StopAll();
    Guarded([&] { b.OnDeactivate(); });
  }
}

void Engine::UpdateActivation(SceneObject& object, bool freeing) {
  if (activation_suspended_ > 0 && !freeing) return;
  // Callbacks may change the tree: walk snapshots, and let each step recompute what is due.
  std::vector<Ref<Component>> components;
  components.reserve(object.components_.size());
  for (auto& c : object.components_) components.emplace_back(c.get());
  for (auto& ref : components) {
    // A component freed by an earlier callback gives null here, and the cast passes null on.
    auto* b = dynamic_cast<Behaviour*>(ref.Get());
    if (b && &b->Owner() == &object)
      UpdateBehaviour(*b, object.ActiveInHierarchy(), b->enabled_, freeing);
  }
  // Taken after the component callbacks, so children they added are included. The loop skips a
  // child that was freed or moved to another parent meanwhile.
  std::vector<Ref<SceneObject>> children(object.children_.begin(), object.children_.end());
  for (auto& child : children)
    if (child && child->parent_ == &object) UpdateActivation(*child, freeing);
}

// Suspensions nest. Only the resume that brings the count to zero delivers, and only for the root
// it is given.
void Engine::ResumeActivation(SceneObject& root) {
  if (activation_suspended_ > 0) --activation_suspended_;
  if (activation_suspended_ == 0) UpdateActivation(root);
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::NewObject(std::string name, SceneObject* parent, bool rect) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& object = *owned;
  // The map is the owner; children_ and roots_ hold plain pointers into it.
  objects_.emplace(&object, std::move(owned));
  std::unique_ptr<Transform> transform(rect ? new RectTransform() : new Transform());
  transform->owner_ = &object;
  object.components_.push_back(std::move(transform));
  auto& siblings = parent ? parent->children_ : active_scene_->roots_;
  object.parent_ = parent;
  // Only a root gets its scene set here, and SiblingsOf reads scene_ only for objects without a
  // parent.
  if (!parent) object.scene_ = active_scene_;
  object.sibling_index_ = siblings.size();
  siblings.push_back(&object);
  UpdateActivation(object);
  return object;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, false);
}

SceneObject& Engine::CreateRectObject(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, true);
}

void Engine::Destroy(Object& target) {
  // Repeated requests leave a single queue entry.
  if (target.destroy_requested_) return;
  if (auto* c = dynamic_cast<Component*>(&target); c && &c->Owner().GetTransform() == c) {
    logging::LogError("Engine: a transform cannot be destroyed without its object \"" + c->Name() +
                      "\"");
    return;
  }
  target.destroy_requested_ = true;
  destroy_pending_.emplace_back(&target);
}

// A positive delay sets no flag until it has run out, so a plain Destroy in the meantime can still
// bring the end forward.
void Engine::Destroy(Object& target, double delay_seconds) {
  if (delay_seconds <= 0) {
    Destroy(target);
    return;
  }
  async::Forget(DestroyLater(Ref<Object>(&target), delay_seconds));
}

// Does not look at destroy_requested_, which lets DestroyPending use it for components already
// marked. A transform is left alone.
void Engine::DestroyImmediate(Object& target) {
  if (auto* o = dynamic_cast<SceneObject*>(&target)) {
    FreeObject(*o);
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    if (&c->Owner().GetTransform() == c) return;
    FreeComponent(*c);
  }
}

void Engine::DestroyPending() {
  // Objects destroyed by OnDestroy callbacks are freed in this pass as well. Runs of objects
  // are freed together; a component is freed at its place in the order.
  for (int round = 0; round < 16 && !destroy_pending_.empty(); ++round) {
    // Each round takes the queue as it stands; requests made by its callbacks form the next round.
    // After 16 rounds the rest stays queued for the next frame.
    auto pending = std::move(destroy_pending_);
    destroy_pending_.clear();
    std::vector<Ref<SceneObject>> objects;
    for (auto& ref : pending) {
      Object* target = ref.Get();
      if (!target) continue;
      if (auto* o = dynamic_cast<SceneObject*>(target)) {
        objects.emplace_back(o);
        continue;
      }
      // Flushes the objects collected so far to keep the order: for A, B, a component, then C, it
      // frees A and B together, then the component, then C.
      FreeObjects(std::exchange(objects, {}));
      DestroyImmediate(*target);
    }
    FreeObjects(objects);
  }
}

void Engine::FreeObject(SceneObject& object) {
  FreeObjects({Ref<SceneObject>(&object)});
}

void Engine::FreeObjects(const std::vector<Ref<SceneObject>>& objects) {
  // Holds only objects whose callbacks ran in this call and that survived them. One already being
  // freed further up the stack is left to that call.
  std::vector<Ref<SceneObject>> released;
  released.reserve(objects.size());
  for (const auto& ref : objects)
    if (SceneObject* o = ref.Get(); o && ReleaseObject(*o)) released.push_back(ref);
  DropObjects(released);
}

bool Engine::ReleaseObject(SceneObject& object) {
  if (object.being_freed_) return false;
  // If a callback tries to free this object again, the nested call gets false and the outer one
  // does the dropping.
  object.being_freed_ = true;
  Ref<SceneObject> self(&object);
  UpdateActivation(object, /*freeing=*/true);  // everything below counts as inactive now

  // OnDestroy, parent before children, components in order. A part released on its own
  // earlier in the same batch has been told already.
  std::vector<Ref<SceneObject>> subtree;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o != &object && o->released_) continue;
    subtree.emplace_back(o);
    // Children are pushed in reverse so the first is popped first: A with children B and C is
    // visited as A, B, C.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  for (auto& o : subtree) {
    if (!o) continue;
    // Descendants are marked too, so a callback cannot free one separately while the batch is
    // under way.
    o->being_freed_ = true;
    o->released_ = true;
    for (auto& c : o->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && b->created_) {
        b->routines_.StopAll();
        Guarded([&] { b->OnDestroy(); });
      }
    }
  }
  // False if a callback has freed the object meanwhile, so the caller does not drop it.
  return static_cast<bool>(self);
}

void Engine::DropObjects(const std::vector<Ref<SceneObject>>& objects) {
  // Detach: each list of siblings is compacted once, however many of them go.
  std::vector<SceneObject*> dropped;
  std::unordered_set<std::vector<SceneObject*>*> lists;
  for (const auto& ref : objects) {
    SceneObject* o = ref.Get();
    if (!o || o->detaching_) continue;
    o->detaching_ = true;
    dropped.push_back(o);
    // The list has to be found while parent_ is still set; it is cleared further down.
    lists.insert(&SiblingsOf(*o));
  }
  // All lists are compacted before anything is freed, since a list may belong to a parent in the
  // same batch.
  for (auto* list : lists) std::erase_if(*list, [](SceneObject* o) { return o->detaching_; });
  std::vector<Ref<SceneObject>> roots;
  roots.reserve(dropped.size());
  for (SceneObject* o : dropped) {
    o->parent_ = nullptr;
    roots.emplace_back(o);
  }
  // Free children before parents; freeing never runs callbacks.
  std::vector<SceneObject*> order;
  for (auto& root : roots) {
    if (!root) continue;
    order.clear();
    std::vector<SceneObject*> stack{root.Get()};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      order.push_back(o);
      for (SceneObject* child : o->children_) stack.push_back(child);
    }
    // Parents precede their children in this order, so walking it backwards frees children first:
    // A with B and C is stored as A, C, B and freed as B, C, A.
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
      if (SceneObject* o = it->Get()) {
        // The children have been freed by now, so their pointers are removed before the object
        // itself goes.
        o->children_.clear();
        objects_.erase(o);
      }
    }
  }
}

void Engine::FreeRoots(Scene& scene) {
  // Callbacks may free roots themselves or add new ones: repeat on fresh snapshots, and
  // never wait on a root that is already being freed further up the stack.
  for (int round = 0; round < 16 && !scene.roots_.empty(); ++round) {
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* root : scene.roots_)
      if (!root->being_freed_) roots.emplace_back(root);
    FreeObjects(roots);
    if (std::all_of(scene.roots_.begin(), scene.roots_.end(),
                    [](SceneObject* o) { return o->being_freed_; }))
      break;
  }
}

void Engine::FreeComponent(Component& component) {
  SceneObject& owner = component.Owner();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    UpdateBehaviour(*b, false, false, /*freeing=*/true);
    if (b->created_) {
      b->routines_.StopAll();
      Guarded([&] { b->OnDestroy(); });
    }
  }
  auto& list = owner.components_;
  // Searched only after the callbacks, which may have changed the owner's list. Erasing the entry
  // frees the component.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
  if (it != list.end()) list.erase(it);
}

void Engine::DetachFromParent(SceneObject& object) {
  auto& list = SiblingsOf(object);
  const std::size_t at = SceneObject::IndexIn(list, object);
  if (at != list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  object.parent_ = nullptr;
}

std::vector<SceneObject*>& Engine::SiblingsOf(SceneObject& object) {
  if (object.parent_) return object.parent_->children_;
  return object.scene_->roots_;
}

void Engine::MarkPersistent(SceneObject& object) {
  MoveToScene(object, *persistent_scene_);
}

void Engine::MoveToScene(SceneObject& object, Scene& scene) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  // A scene being unloaded has loaded_ cleared, so nothing moves into it while its roots are
  // freed.
  if (root->scene_ == &scene || !scene.loaded_) return;
  // Must come before scene_ changes, because SiblingsOf uses it to find the old list of roots.
  DetachFromParent(*root);
  root->scene_ = &scene;
  root->sibling_index_ = scene.roots_.size();
  scene.roots_.push_back(root);
}

// A linear search, as the map is keyed by address. Unlike AllObjects, it also covers scenes being
// unloaded.
SceneObject* Engine::FindObjectByInstanceId(int id) const {
  for (auto& [ptr, owned] : objects_)
    if (owned->InstanceId() == id) return owned.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::AllObjects(bool include_inactive) const {
  std::vector<SceneObject*> out;
  std::vector<SceneObject*> stack;
  for (auto& scene : scenes_) {
    if (!scene->loaded_) continue;
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // Skipping an inactive object leaves out its whole subtree, as its children are never
      // pushed.
      if (!include_inactive && !o->ActiveInHierarchy()) continue;
      out.push_back(o);
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
  }
  return out;
}

SceneObject* Engine::Find(std::string_view path) const {
  const bool rooted = !path.empty() && path.front() == '/';
  if (rooted) path.remove_prefix(1);
  // "/Root/Arm/Hand" splits into "Root" and "Arm/Hand". Without the leading slash the first name
  // may match an active object at any depth.
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (SceneObject* o : AllObjects(false)) {
    if (o->Name() != first) continue;
    if (rooted && o->parent_) continue;
    if (rest.empty()) return o;
    // If the rest of the path fails here, the search goes on with the next object of the same
    // name.
    if (SceneObject* found = o->FindChild(rest); found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

Scene& Engine::CreateScene(std::string name, int build_index) {
  // Scenes are held by pointer, so references to them stay valid when the vector grows.
  scenes_.push_back(
      std::unique_ptr<Scene>(new Scene(std::move(name), build_index, next_scene_handle_++, false)));
  return *scenes_.back();
}

void Engine::SetActiveScene(Scene& scene) {
  if (scene.persistent_) {
    logging::LogError("Engine: the persistent scene cannot be the active scene");
    return;
  }
  active_scene_ = &scene;
}

void Engine::UnloadScene(Scene& scene) {
  if (scene.persistent_) {
    logging::LogError("Engine: the persistent scene cannot be unloaded");
    return;
  }
  if (!scene.loaded_) return;  // already being unloaded further up the stack
  // Cleared before the callbacks run: a nested unload returns early, MoveToScene refuses the scene
  // and AllObjects skips it.
  scene.loaded_ = false;
  FreeRoots(scene);
  auto it =
      std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  const bool was_active = active_scene_ == &scene;
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (was_active) {
    active_scene_ = nullptr;
    // The first remaining scene that is not persistent takes over; if there is none, a new empty
    // one does, so new roots have a place to go.
    for (auto& s : scenes_)
      if (!s->persistent_) {
        active_scene_ = s.get();
        break;
      }
    if (!active_scene_) active_scene_ = &CreateScene("Untitled", -1);
  }
}

}  // namespace engine
