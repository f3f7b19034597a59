// game/infos/paintable_view_info.h: an optional info beside a PaintableInfo, the extension
// point for how paintables are presented. It finds the PaintableInfo on its own object when
// created; its system (SPaintableView) does nothing with it yet.
#pragma once

#include "engine/ref.h"
#include "game/infos/paintable_info.h"
#include "infosystems/base_info.h"

namespace Tidewell::Playkit::Infos {

class PaintableViewInfo : public Quenby::Common::InfoSystems::BaseInfo<PaintableViewInfo> {
 public:
  // The PaintableInfo on the same object, or null.
  Infos::PaintableInfo* PaintableInfo() const { return _paintableInfo.Get(); }

 protected:
  void OnInfoCreate() override { _paintableInfo = Owner().GetComponent<Infos::PaintableInfo>(); }

 private:
  engine::Ref<Infos::PaintableInfo> _paintableInfo;
};

}  // namespace Tidewell::Playkit::Infos
