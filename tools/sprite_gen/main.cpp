// sprite_gen: writes the UI sprites, icons, skin previews, decal shapes, textures, menu
// backgrounds, app icons and the colour palette under the folder given as its argument,
// with assets/sprites/manifest.json (sizes, nine-slice borders, pivots, uses) and
// assets/sprites/skins/manifest.json (each skin's pattern and colours).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>

#include "art_common/png_file.h"
#include "sprite_gen/sprites.h"

namespace fs = std::filesystem;

namespace {

// Opaque pictures are stored with three channels and the rest with four, so the flag must be set
// only where the canvas is fully covered.
void Write(const fs::path& root, const sprites::Picture& p) {
  const art::Canvas& c = p.canvas;
  if (p.opaque)
    art::WritePng(root / p.path, c.Width(), c.Height(), 3, c.Rgb8());
  else
    art::WritePng(root / p.path, c.Width(), c.Height(), 4, c.Rgba8());
}

art::Json Entry(const sprites::Picture& p) {
  art::Json e = art::Json::Object();
  e.Set("size", art::Json::Numbers({double(p.canvas.Width()), double(p.canvas.Height())}, 0));
  // Optional fields are written only when they differ from their defaults: no border, a pivot in
  // the middle, no content rect, no tint. A reader must take a missing field as that default.
  if (p.border[0] || p.border[1] || p.border[2] || p.border[3])
    e.Set("border", art::Json::Numbers({p.border[0], p.border[1], p.border[2], p.border[3]}, 0));
  if (p.pivot[0] != 0.5f || p.pivot[1] != 0.5f)
    e.Set("pivot", art::Json::Numbers({p.pivot[0], p.pivot[1]}, 3));
  // A content width above 0 marks the rect as set.
  if (p.content[2] > 0)
    e.Set("content",
          art::Json::Numbers({p.content[0], p.content[1], p.content[2], p.content[3]}, 0));
  if (p.tint) e.Set("tint", art::Json::Bool(true));
  e.Set("use", art::Json::String(p.use));
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sprite_gen OUTPUT_ROOT\n");
    return 2;
  }
  // An exception thrown in a worker thread is raised again by get, so drawing and writing errors
  // both reach the catch below and end with exit code 1. Wrong usage returns 2.
  try {
    const fs::path root = argv[1];
    // The groups do not share anything, so they are drawn side by side.
    art::Json skins = art::Json::Array();
    auto ui = std::async(std::launch::async, sprites::UiSprites);
    auto icons = std::async(std::launch::async, sprites::Icons);
    auto backgrounds = std::async(std::launch::async, sprites::Backgrounds);
    auto textures = std::async(std::launch::async, sprites::Textures);
    // This task fills skins through a reference, so skins must not be read before
    // skin_pictures.get() returns.
    auto skin_pictures = std::async(std::launch::async, [&skins] { return sprites::Skins(skins); });

    art::Json entries = art::Json::Object();
    std::vector<sprites::Picture> all = ui.get();
    for (auto&& more : {icons.get(), backgrounds.get()})
      for (const auto& p : more) all.push_back(p);
    std::vector<sprites::Picture> skin_list = skin_pictures.get(), texture_list = textures.get();
    std::vector<std::future<void>> writes;
    // The write tasks hold references to the pictures and root, so the three lists must not change
    // until the tasks are done. The futures are declared after the lists and destroyed first,
    // waiting for their tasks, so the references stay valid even if a get throws.
    for (const auto* list : {&all, &skin_list, &texture_list})
      for (const auto& p : *list)
        writes.push_back(std::async(std::launch::async, [&root, &p] { Write(root, p); }));
    for (auto& w : writes) w.get();
    // Only the first list goes into this manifest, and of that only paths under assets/sprites/.
    // The app icons in assets/icons/ are written but not listed, and skins have their own
    // manifest.
    for (const auto& p : all)
      if (p.path.rfind("assets/sprites/", 0) == 0)
        entries.Set(p.path.substr(std::string("assets/sprites/").size()), Entry(p));
    // The manifests come after the writes have finished, so a failed picture stops the run before
    // they are replaced.
    art::WriteManifest((root / "assets/sprites/manifest.json").string(),
                       "Made by tools/sprite_gen. border: nine-slice left, bottom, right, top in "
                       "pixels; pivot: fractions from the bottom-left; content: the visible rect "
                       "without its shadow (x, y from the top-left, w, h); tint: drawn white for "
                       "the game to colour.",
                       "sprites", std::move(entries));
    art::WriteManifest((root / "assets/sprites/skins/manifest.json").string(),
                       "Skin previews skin_<id>.png; colours a skin gives the paint ball and the "
                       "gun (primary on the body, secondary as accent).",
                       "skins", std::move(skins));

    art::WriteText(root / "assets/textures/palette.json", sprites::Palette().Dump());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sprite_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
