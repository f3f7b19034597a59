/*
 * Fills the object's whole paintable texture with one colour, taking a hit's pressure as the
 * strength.
 */
#include "paint/paint_replace.h"

#include "engine/scene_object.h"
#include "logging/log.h"
#include "paint/paintable_texture.h"

namespace paint {

std::int64_t PaintReplace::Apply(float strength) {
  // Looked up on each call, so the texture component may be added after this one.
  auto* texture = GetComponent<PaintableTexture>();
  if (!texture) {
    logging::LogError("paint replace '" + Name() + "': no paintable texture on the object");
    return 0;
  }
  return texture->Texture().Fill(color_, strength);
}

void PaintReplace::ReceiveCoordinateHit(const CoordinateHit& hit) {
  if (!hit.preview) Apply(hit.pressure);
}

}  // namespace paint
