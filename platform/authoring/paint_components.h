// authoring/paint_components.h: the painting components of templates.
//
// "PaintableTexture"  size: texels per side (1..8192; both sides), initialColor (usually
//                     transparent: alpha is the paint coverage the counters count)
// "PaintableMesh"     no fields: paints the object's mesh (its mesh renderer's) into the
//                     paintable texture on the same object
// "ChannelCounter"    thresholds: {r, g, b, a} (0..1): a texel counts in a channel above it
// "PaintDecal"        color, shape: PNG asset id whose alpha is the splat (null: a disc),
//                     scale: [width, height, depth] in world units
// A paintable object puts MeshRenderer (shader "Paintable"), PaintableTexture, PaintableMesh
// and a collider on one object; its counters may sit on it or below it.
// Registered by RegisterSceneTypes (scene_types.h).
#pragma once

#include "assets/fields.h"
#include "assets/file_ref.h"
#include "authoring/authored.h"
#include "math/color.h"
#include "math/vector3.h"
#include "paint/channel_counter.h"
#include "paint/paint_decal.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"

namespace authoring {

class AuthoredPaintableTexture : public Authored<paint::PaintableTexture> {
 public:
  static void Describe(assets::Fields<AuthoredPaintableTexture>& f);

 protected:
  void Apply() override;

 private:
  int size_ = 256;
  math::Color initial_color_ = math::Color::kClear;
};

class AuthoredPaintableMesh : public Authored<paint::PaintableMesh> {
 protected:
  void Apply() override {}
};

struct ThresholdsSpec {
  float r = 0.5f;
  float g = 0.5f;
  float b = 0.5f;
  float a = 0.5f;
  static void Describe(assets::Fields<ThresholdsSpec>& f) {
    f.Add("r", &ThresholdsSpec::r)
        .Add("g", &ThresholdsSpec::g)
        .Add("b", &ThresholdsSpec::b)
        .Add("a", &ThresholdsSpec::a);
  }
};

// A plain component: its thresholds are applied with the pending values (authored.h), and
// re-counting makes the moment of that irrelevant.
class AuthoredChannelCounter : public paint::ChannelCounter, public AuthoredValues {
 public:
  static void Describe(assets::Fields<AuthoredChannelCounter>& f) {
    f.Add("thresholds", &AuthoredChannelCounter::thresholds_spec_);
  }

 protected:
  void Apply() override {
    SetThresholds({thresholds_spec_.r, thresholds_spec_.g, thresholds_spec_.b, thresholds_spec_.a});
  }

 private:
  ThresholdsSpec thresholds_spec_;
};

class AuthoredPaintDecal : public Authored<paint::PaintDecal> {
 public:
  static void Describe(assets::Fields<AuthoredPaintDecal>& f);

 protected:
  void Apply() override;

 private:
  math::Color color_ = math::Color::kWhite;
  assets::ImageRef shape_;
  math::Vector3 scale_{1, 1, 1};
};

}  // namespace authoring
