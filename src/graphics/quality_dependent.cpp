/*
 * Matches heavy content to the engine quality level, once on the first frame and again whenever
 * the manager reports a change. The manager only signals; Setup reads the level from the engine
 * itself.
 */
#include "graphics/quality_dependent.h"

#include "async/cancellation.h"
#include "async/task.h"
#include "frame/delegate.h"
#include "frame/modules.h"
#include "render/quality_levels.h"

namespace {

using Tidewell::GameGraphics::CQM;

Tidewell::Common::Delegate<void()> SetupOf(QualityDependent& self) {
  return Tidewell::Common::Delegate<void()>::Bind<&QualityDependent::Setup>(self);
}

}  // namespace

void QualityDependent::OnActivate() {
  // Every activation adds one more listener; destruction removes one.
  async::Forget(AwaitManager(async::CancelWith(_waits)));
}

async::Task<> QualityDependent::AwaitManager(async::CancellationToken token) {
  // Tested after the wait, since the component may be gone by then.
  const engine::Ref<QualityDependent> self(this);
  std::shared_ptr<CQM> qm =
      co_await async::First(Quenby::Common::Modules::All().ResolveAsync<CQM>(), token);
  if (!self || !qm || !qm->QualityManager.Value()) co_return;
  _qm = qm;
  qualityManager = qm->QualityManager.Value();
  qualityManager->AddOnQualityChanged(SetupOf(*this));
}

void QualityDependent::OnDeactivate() {
  // Ends only a pending wait; a listener already added stays, so Setup still runs on tier changes
  // while inactive.
  _waits.Clear();
}

void QualityDependent::OnFirstFrame() {
  Setup();
}

void QualityDependent::OnDestroy() {
  // The raw pointer is used only while CQM still publishes the same manager.
  if (qualityManager && _qm && _qm->QualityManager.Value() == qualityManager)
    qualityManager->RemoveOnQualityChanged(SetupOf(*this));
}

bool QualityDependent::IsHighQuality() const {
  // The minimum itself counts: with 2, level 1 is off and level 2 is on.
  return render::QualityLevels::GetQualityLevel() >= _minQualityIndex;
}

void QualityDependent::Setup() {
  const bool on = IsHighQuality();
  if (engine::Behaviour* script = _heavyScript.Get()) script->SetEnabled(on);
  for (const auto& object : _heavyObjects)
    if (engine::SceneObject* o = object.Get()) o->SetActive(on);
}
