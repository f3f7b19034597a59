// graphics/c_qm.h: the quality manager's contract in Modules::All() and the interface it
// publishes. The game flow calls InitManager once at start; the developer panel changes the
// tier with SetQuality. Header-only, so managers can await it without the graphics library.
#pragma once

#include "frame/contract.h"
#include "frame/delegate.h"
#include "graphics/quality_config.h"
#include "rx/reactive_property.h"

namespace Tidewell::GameGraphics {

class IQualityManager {
 public:
  virtual ~IQualityManager() = default;
  virtual GameGraphics::Quality Quality() const = 0;           // the current tier
  virtual const QualityData& CurrentQualityData() const = 0;   // the data of that tier
  virtual void InitManager() = 0;                              // choose, store and apply the tier
  virtual void SetQuality(GameGraphics::Quality quality) = 0;  // store and select another tier
  virtual void AddOnQualityChanged(Tidewell::Common::Delegate<void()> listener) = 0;
  virtual void RemoveOnQualityChanged(const Tidewell::Common::Delegate<void()>& listener) = 0;
};

class CQM : public Quenby::Common::Contract<CQM> {
 public:
  // The manager, set when it activates; null before.
  rx::ReactiveProperty<IQualityManager*> QualityManager{nullptr};
};

}  // namespace Tidewell::GameGraphics
