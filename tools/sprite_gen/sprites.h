// sprite_gen/sprites.h: the pictures the sprite generator makes and the look they share.
// Each maker returns finished canvases with where they go and, for UI sprites, their
// nine-slice border; main writes the files and the manifests.
#pragma once

#include <string>
#include <vector>

#include "art_common/canvas.h"
#include "art_common/json_writer.h"

namespace sprites {

struct Picture {
  Picture(std::string where, art::Canvas picture)
      : path(std::move(where)), canvas(std::move(picture)) {}

  std::string path;  // relative to the output root, e.g. "assets/sprites/btn_green.png"
  art::Canvas canvas;
  bool opaque = false;              // written as RGB
  float border[4] = {0, 0, 0, 0};   // nine-slice: left, bottom, right, top (pixels)
  float pivot[2] = {0.5f, 0.5f};    // fractions, from the bottom-left corner
  bool tint = false;                // drawn white so the game can colour it
  std::string use;                  // one line: what it is for
  float content[4] = {0, 0, 0, 0};  // visible rect without shadow: x, y from top, w, h
};

// ---- the shared look
namespace style {
const art::Rgba kInk = art::Rgba::Hex("#2b2d42");     // text and outlines
const art::Rgba kShadow = art::Rgba::Hex("#1d2352");  // shadows, used with low alpha
const art::Rgba kWhite{1, 1, 1, 1};

struct ButtonColours {
  const char* name;
  art::Rgba top, bottom, lip;
};
const ButtonColours kButtons[] = {
    {"green", art::Rgba::Hex("#6ee787"), art::Rgba::Hex("#2fc36a"), art::Rgba::Hex("#1f9a55")},
    {"blue", art::Rgba::Hex("#6cc4ff"), art::Rgba::Hex("#3a8dff"), art::Rgba::Hex("#2466d1")},
    {"orange", art::Rgba::Hex("#ffc45c"), art::Rgba::Hex("#ff9226"), art::Rgba::Hex("#db6a12")},
    {"pink", art::Rgba::Hex("#ff8fb7"), art::Rgba::Hex("#ff5a8f"), art::Rgba::Hex("#d63d72")},
    {"grey", art::Rgba::Hex("#e1e5ec"), art::Rgba::Hex("#bcc3cf"), art::Rgba::Hex("#959eae")},
};
}  // namespace style

// A soft shadow under a shape: offset down, blurred by `softness` pixels.
void DropShadow(art::Canvas& c, const art::Sdf& shape, float offset, float softness, float alpha,
                art::Box bounds = {});

// An organic paint splat: a wobbly blob with spikes ending in drops and loose droplets
// around it, within `radius` of the centre. The same seed always gives the same shape.
art::Sdf SplatShape(unsigned seed, art::Vec2 centre, float radius);

std::vector<Picture> UiSprites();
std::vector<Picture> Icons();
std::vector<Picture> Skins(art::Json& manifest);
std::vector<Picture> Textures();
std::vector<Picture> Backgrounds();
art::Json Palette();

}  // namespace sprites
