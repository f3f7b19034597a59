// gui/special_button.h: the button of every game screen. It presses in and springs out with a
// short scale animation (0.95, then 1.05, then 1, 0.05 s each, pivoting around
// AnimationPivot), can report a long press, can be locked by several owners at once (locked,
// it receives no pointer events), and plays its click sound (CSound) and haptic pulse
// (CVibrationsManager) on every click. Its template fields are those of a Button plus the
// public fields below:
//   {"type": "SpecialButton", "fields": {"ClickSound": "ButtonClick", "HandlesLongPress": true}}
// Screens subscribe to Clicks() and onLongPress in Init, into their ButtonBindings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "async/task.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "frame/delegate.h"
#include "frame/multicast_delegate.h"
#include "game/managers/c_sound.h"
#include "gui/authored_widgets.h"
#include "gui/gui_pool/poolable.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "modules/vibrations/c_vibrations_manager.h"
#include "modules/vibrations/haptic_types.h"
#include "rx/disposable.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace Tidewell::UI::Tutorial {

class SpecialButton : public Tidewell::Gui::AuthoredButton,
                      public Tidewell::Gui::GuiPool::IPoolable {
 public:
  using SoundType = Tidewell::Playkit::Managers::SoundType;
  using HapticTypes = Quenby::Common::Modules::Vibrations::HapticTypes;

  std::string TutorialName;
  bool LockOnBatch = true;
  bool DesaturateTextOnLock = false;
  bool HandlesLongPress = false;
  float LongPressTimeout = 1;  // seconds of game time
  SoundType ClickSound = SoundType::ButtonClick;
  HapticTypes VibroType = HapticTypes::MediumImpact;
  engine::Ref<engine::RectTransform> ScaleTarget;  // the button's own rect when not set
  rx::Subject<rx::Unit> onLongPress;               // raised by a long press
  bool EnableAnimation = true;
  math::Vector2 AnimationPivot{0.5f, 0.5f};  // the point of the target that stays put

  ~SpecialButton() override;

  // Locks for an owner, or lets go of its lock; enabled exactly when nobody holds one.
  void Lock(bool locked, const void* lockOwner);
  bool IsLocked() const { return !_locks.empty(); }
  void SetButtonName(std::string tutName) { TutorialName = std::move(tutName); }
  // Run just before each click is delivered.
  void AddBeforeClickListner(Tidewell::Common::Delegate<void()> action);
  void RemoveBeforeClickListner(const Tidewell::Common::Delegate<void()>& action);
  void OnLongPress();
  void StartScaleAnimation(math::Vector3 from, math::Vector3 to, float time,
                           std::function<void()> onFinish = nullptr);
  void StopScaleAnimation();
  void ResetPressed();  // a pressed target back to its normal scale and place
  bool IsPointerPressed() const { return _pointerPressed; }

  void OnPointerDown(ui::PointerEvent& data) override;
  void OnPointerUp(ui::PointerEvent& data) override;
  void OnPointerExit(ui::PointerEvent& data) override;
  void OnPointerClick(ui::PointerEvent& data) override;
  void OnSpawn() override {}
  void OnUnspawn() override {}

  static void Describe(assets::Fields<SpecialButton>& f);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  async::Task<> AwaitContracts();
  engine::Routine LongPressAfterTimeout();
  engine::Routine ScaleRoutine(math::Vector3 from, math::Vector3 to, float time,
                               std::function<void()> onFinish);
  math::Vector2 GetCorrectPositionByScale(math::Vector3 current, math::Vector3 scale);
  void CancelLongPress();

  std::vector<const void*> _locks;
  bool _held = false;
  Tidewell::Common::MulticastDelegate<void()> _beforeClick;
  std::shared_ptr<Tidewell::Playkit::Managers::CSound> _sound;
  std::shared_ptr<Quenby::Common::Modules::Vibrations::CVibrationsManager> _vibro;
  math::Vector3 _settingMinAnimationScale{0.95f, 0.95f, 0.95f};
  math::Vector3 _settingNormalAnimationScale{1, 1, 1};
  math::Vector3 _settingMaxAnimationScale{1.05f, 1.05f, 1.05f};
  math::Vector3 _minAnimationScale{0, 0, 0};
  math::Vector3 _normalAnimationScale{0, 0, 0};
  math::Vector3 _maxAnimationScale{0, 0, 0};
  bool _pointerPressed = false;
  engine::RoutineHandle _scaleAnimation;
  engine::RoutineHandle _longPress;
  rx::DisposableBag _awaiting;  // cancels the wait for the contracts on destruction
};

}  // namespace Tidewell::UI::Tutorial
