// The colour palette: pastel walls and floors for rooms, the plain colour of unpainted
// objects, and the saturated paint schemes (paint colour and progress-bar colour).
#include "sprite_gen/sprites.h"

namespace sprites {
namespace {

art::Json Colour(const char* name, const char* hex) {
  // The hex text and the numbers come from the same string, so they cannot drift apart. Alpha is
  // fixed at 1.
  const art::Rgba c = art::Rgba::Hex(hex);
  art::Json j = art::Json::Object();
  j.Set("name", art::Json::String(name));
  j.Set("hex", art::Json::String(hex));
  j.Set("rgba", art::Json::Numbers({c.r, c.g, c.b, 1.0}, 3));
  return j;
}

art::Json List(std::initializer_list<std::pair<const char*, const char*>> colours) {
  art::Json list = art::Json::Array();
  // Order matters for the walls and floors, because the room pairs refer to entries by position.
  for (const auto& [name, hex] : colours) list.Push(Colour(name, hex));
  return list;
}

}  // namespace

art::Json Palette() {
  art::Json p = art::Json::Object();
  p.Set("about",
        art::Json::String("Made by tools/sprite_gen. Rooms take a wall and a floor colour (rooms "
                          "lists pairs that sit well together, as indices); objects start in "
                          "object_base; a level paints in one scheme: color for paint, decals, "
                          "particles and the final fill, progress for the progress bar. rgba is "
                          "0..1."));
  // Rooms use positions 0 to 9 of this list and 0 to 7 of the floors. Add new colours at the end,
  // since inserting one earlier would silently change the pairs that point past it.
  p.Set("walls", List({{"blush", "#f9d9e0"},
                       {"peach", "#fde2cf"},
                       {"butter", "#fbf0c7"},
                       {"mint", "#d4f1e4"},
                       {"sky", "#d6e9f8"},
                       {"lilac", "#e4dcf6"},
                       {"sage", "#dfe9d6"},
                       {"sand", "#efe4d6"},
                       {"powder", "#dde3f3"},
                       {"rose", "#f6d3da"}}));
  p.Set("floors", List({{"oak", "#e8c9a4"},
                        {"walnut", "#c99f7a"},
                        {"birch", "#f1dfc4"},
                        {"stone", "#d9d6d1"},
                        {"slate", "#b9c0cc"},
                        {"terracotta", "#e3b29b"},
                        {"mint_tile", "#cfe8df"},
                        {"blue_tile", "#cbdaf0"}}));
  p.Set("trims", List({{"white", "#ffffff"}, {"cream", "#fff8ee"}, {"dove", "#eceef3"}}));
  p.Set("object_base", List({{"white", "#f4f2ee"}, {"light_grey", "#e4e4e2"}}));
  art::Json rooms = art::Json::Array();
  // Each pair is a wall index and a floor index: {1, 2} is peach with birch, and {4, 7} is sky
  // with blue_tile. Nothing checks the range, so an index past the end of its list would go into
  // the file as it is.
  const int pairs[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}, {4, 7}, {5, 4},
                          {6, 2}, {7, 1}, {8, 6}, {9, 5}, {4, 3}, {3, 6}};
  for (const auto& pr : pairs) {
    art::Json r = art::Json::Object();
    r.Set("wall", art::Json::Number(pr[0]));
    r.Set("floor", art::Json::Number(pr[1]));
    rooms.Push(std::move(r));
  }
  p.Set("rooms", std::move(rooms));
  art::Json schemes = art::Json::Array();
  // Each row holds the scheme's name, its paint colour and a paler version for the progress bar.
  const struct {
    const char *name, *color, *progress;
  } paint[] = {{"pink", "#ff3d7f", "#ff6b9d"},   {"red", "#ff3b30", "#ff6b5e"},
               {"orange", "#ff8a1f", "#ffae4d"}, {"yellow", "#ffc800", "#ffd84d"},
               {"lime", "#84cc16", "#a3e04d"},   {"green", "#1fc46b", "#4dd98a"},
               {"teal", "#14bfae", "#41d6c7"},   {"sky", "#1fa2ff", "#52b9ff"},
               {"blue", "#2f5bff", "#5c7fff"},   {"violet", "#7a3cff", "#9b6bff"},
               {"purple", "#b83cff", "#cb6bff"}, {"magenta", "#ff2fd0", "#ff66dd"}};
  // The id is the row's position, from 0 for pink to 11 for magenta. Inserting or moving a row
  // renumbers the ones after it, which matters to anything that stores an id.
  int id = 0;
  for (const auto& s : paint) {
    art::Json j = art::Json::Object();
    j.Set("id", art::Json::Number(id++));
    j.Set("name", art::Json::String(s.name));
    // Both colour entries carry the scheme's own name, so they are told apart by their key and not
    // by name.
    j.Set("color", Colour(s.name, s.color));
    j.Set("progress", Colour(s.name, s.progress));
    schemes.Push(std::move(j));
  }
  p.Set("paint_schemes", std::move(schemes));
  // Unlike the lists above, these colours are stored under their names, so a reader looks them up
  // by key and their order carries no meaning.
  art::Json ui = art::Json::Object();
  // The type is spelled out because nested braces alone do not tell the compiler that the elements
  // are pairs.
  for (const auto& [name, hex] :
       std::initializer_list<std::pair<const char*, const char*>>{{"text", "#2b2d42"},
                                                                  {"text_light", "#ffffff"},
                                                                  {"text_muted", "#8a90a6"},
                                                                  {"outline", "#2b2d42"},
                                                                  {"coin", "#ffb41f"},
                                                                  {"positive", "#2fc36a"},
                                                                  {"highlight", "#ffd23f"}})
    ui.Set(name, Colour(name, hex));
  p.Set("ui", std::move(ui));
  return p;
}

}  // namespace sprites
