// graphics/quality_dependent.h: QualityDependent, a component that switches costly content
// off below a minimum engine quality level: a behaviour it enables or disables and scene
// objects it activates or deactivates, again each time the tier changes. Level scenes and
// effects carry it.
#pragma once

#include <memory>
#include <vector>

#include "assets/fields.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "graphics/c_qm.h"
#include "rx/disposable.h"

class QualityDependent final : public engine::Behaviour {
 public:
  // Whether the current engine quality level reaches _minQualityIndex.
  bool IsHighQuality() const;
  // Switches the heavy behaviour and objects to match the current engine quality level.
  void Setup();

  static void Describe(assets::Fields<QualityDependent>& f) {
    f.Add("_minQualityIndex", &QualityDependent::_minQualityIndex)
        .Add("_heavyScript", &QualityDependent::_heavyScript)
        .Add("_heavyObjects", &QualityDependent::_heavyObjects);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  async::Task<> AwaitManager(async::CancellationToken token);

  int _minQualityIndex = 2;  // the lowest engine level index at which the heavy content runs
  engine::Ref<engine::Behaviour> _heavyScript;
  std::vector<engine::Ref<engine::SceneObject>> _heavyObjects;
  Tidewell::GameGraphics::IQualityManager* qualityManager = nullptr;
  std::shared_ptr<Tidewell::GameGraphics::CQM> _qm;  // tells whether qualityManager still lives
  rx::DisposableBag _waits;                          // the wait for CQM, until deactivation
};
