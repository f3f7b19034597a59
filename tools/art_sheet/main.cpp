// art_sheet: the contact sheet of the generated content, docs/art_sheet.png under the folder
// given as its argument: every mesh (shaded, with its UV layout) and every picture under
// assets/sprites, assets/icons and assets/textures, labelled with its file name.
#include <stb_easy_font.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "art_common/canvas.h"
#include "art_common/png_file.h"
#include "art_sheet/mesh_preview.h"

namespace fs = std::filesystem;

namespace {

struct Item {
  std::string label;
  art::Canvas picture;
};

// main fills this with positional braces, so the order of the fields matters.
struct Section {
  std::string title;
  std::vector<Item> items;
  int cell = 128;        // picture box (square, or tall for backgrounds)
  int cell_h = 0;        // 0: same as cell
  // Not used when checker is set. Alpha 0 means none, while a default Rgba is opaque black.
  art::Rgba backdrop;    // behind each picture
  bool checker = false;  // a checker behind transparent pictures
};

// Names compared with their digit runs as numbers, so skin_2 comes before skin_10.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j]))) {
      // Both digit runs are measured to their ends and compared as whole numbers. Equal values
      // skip both runs, so 07 and 7 count as the same and the text after them decides.
      std::size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      const long na = std::stol(a.substr(i, ei - i)), nb = std::stol(b.substr(j, ej - j));
      if (na != nb) return na < nb;
      i = ei, j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i, ++j;
  }
  // At least one name is used up here, so the shorter one comes first: bg_2 before bg_2b, as 0 <
  // 1. Equal names give false, which std::sort needs.
  return a.size() - i < b.size() - j;
}

// Files with the extension under dir, in a fixed order (directory order is not).
std::vector<fs::path> Files(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  // A missing folder counts as empty, so a tree with only some of the content still gets a sheet.
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  // Compares generic strings, so the separators are the same on every platform.
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
    return NaturalLess(a.generic_string(), b.generic_string());
  });
  return out;
}

art::Canvas ReadPicture(const fs::path& path) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds, so the loop can step 4 bytes per pixel; n
  // receives the file's own channel count and is not used.
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  if (!data) throw std::runtime_error("cannot read " + path.string());
  art::Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + (static_cast<std::size_t>(y) * w + x) * 4;
      c.Set(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
  stbi_image_free(data);
  return c;
}

void Label(art::Canvas& canvas, float x, float y, const std::string& text, art::Rgba colour,
           float scale) {
  // Shared between calls, so labels must be drawn by one thread at a time; main draws them itself,
  // not in the mesh tasks. It holds 200000 / 64 = 3125 quads.
  static char buffer[200000];
  std::string t = text;
  // The font library returns a label as rectangles of four 16-byte vertices, 64 bytes each, laid
  // out from the origin at scale 1. Vertices 0 and 2 (byte 32) are opposite corners, which is
  // enough to rebuild each rectangle after scaling and moving it.
  const int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buffer, sizeof buffer);
  for (int q = 0; q < quads; ++q) {
    const float* v0 = reinterpret_cast<const float*>(buffer + q * 64);
    const float* v2 = reinterpret_cast<const float*>(buffer + q * 64 + 32);
    const art::Vec2 lo{x + v0[0] * scale, y + v0[1] * scale},
        hi{x + v2[0] * scale, y + v2[1] * scale};
    const art::Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    // The bounds reach one pixel beyond the rectangle so that its anti-aliased edge is not cut
    // off.
    canvas.Fill(art::sdf::RoundRect(c, {half.x, half.y}, 0), art::Solid(colour),
                art::Box::Of(lo - art::Vec2{1, 1}, hi + art::Vec2{1, 1}), 2);
  }
}

float LabelWidth(const std::string& text, float scale) {
  std::string t = text;
  return static_cast<float>(stb_easy_font_width(t.data())) * scale;
}

}  // namespace

int main(int argc, char** argv) {
  // Two arguments in argc mean the full sheet, five or six the preview without or with a turn. The
  // exit code is 2 for wrong usage, 1 for a failure and 0 for success.
  if (argc != 2 && argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: art_sheet ROOT [--preview MESH OUT.png [TURN_DEGREES]]\n");
    return 2;
  }
  try {
    const fs::path root = argv[1];
    if (argc >= 5) {
      // One mesh, large, with its UV layout beside it: for looking at a model while making it.
      const sheet::ObjMesh mesh =
          sheet::ReadObj(root / "assets" / "meshes" / (std::string(argv[3]) + ".obj"));
      // Two 512-pixel squares side by side. The opaque fill shows through where the rendered mesh
      // is transparent.
      art::Canvas out(1024, 512, art::Rgba::Hex("#e8eef7"));
      out.Draw(sheet::RenderMesh(mesh, 512, 512, argc == 6 ? std::stof(argv[5]) : 0.0f), {0, 0},
               1.0f);
      out.Draw(sheet::RenderUvLayout(mesh, 512), {512, 0}, 1.0f);
      // The output path is used as given, not taken relative to ROOT as the mesh is.
      art::WritePng(argv[4], out.Width(), out.Height(), 3, out.Rgb8());
      return 0;
    }
    std::vector<Section> sections;

    Section meshes{"MESHES (UV LAYOUT IN THE CORNER)", {},   176, 0,
                   art::Rgba::Hex("#e8eef7"),          false};
    std::vector<std::future<art::Canvas>> cells;
    const std::vector<fs::path> objs = Files(root / "assets" / "meshes", ".obj");
    for (const fs::path& obj : objs) {
      // One task per mesh, each with its own copy of the path and its own canvases, so the tasks
      // share no drawing state.
      cells.push_back(std::async(std::launch::async, [obj] {
        const sheet::ObjMesh mesh = sheet::ReadObj(obj);
        art::Canvas cell(176, 176);
        cell.Draw(sheet::RenderMesh(mesh, 176, 512), {0, 0}, 1.0f);
        // The 52-pixel layout starts at 122 and ends at 174, leaving a 2-pixel margin in the
        // corner.
        cell.Draw(sheet::RenderUvLayout(mesh, 52), {176 - 54, 176 - 54}, 1.0f);
        return cell;
      }));
    }
    // Waits in the order of objs, so labels and pictures stay paired whichever task ends first. An
    // exception thrown in a task comes out of get() and reaches the catch below.
    for (std::size_t i = 0; i < objs.size(); ++i)
      meshes.items.push_back({objs[i].stem().string(), cells[i].get()});
    sections.push_back(std::move(meshes));

    Section sprites{"SPRITES AND ICONS", {}, 128, 0, {}, true};
    Section skins{"SKINS", {}, 96, 0, {}, true};
    Section decals{"TEXTURES", {}, 128, 0, art::Rgba::Hex("#3d405b"), false};
    Section backgrounds{"BACKGROUNDS", {}, 180, 320, {}, false};
    for (const char* folder : {"sprites", "icons", "textures"}) {
      for (const fs::path& png : Files(root / "assets" / folder, ".png")) {
        const std::string label = png.stem().string();
        art::Canvas picture = ReadPicture(png);
        // Later tests override earlier ones: a bg_ picture goes to the backgrounds from any
        // folder, while a skin_ picture under textures ends up with the textures.
        Section* target = &sprites;
        if (label.rfind("skin_", 0) == 0) target = &skins;
        if (std::string(folder) == "textures") target = &decals;
        if (label.rfind("bg_", 0) == 0) target = &backgrounds;
        target->items.push_back({label, std::move(picture)});
      }
    }
    for (Section* s : {&sprites, &skins, &decals, &backgrounds})
      if (!s->items.empty()) sections.push_back(std::move(*s));

    const int width = 1600, pad = 12, label_h = 18, title_h = 34;
    // The canvas size is fixed when it is made, so the height is added up first. This arithmetic
    // must match the drawing loop below, or sections would run off the bottom or leave a gap.
    int height = pad;
    for (const Section& s : sections) {
      const int ch = s.cell_h ? s.cell_h : s.cell;
      // For 128-pixel cells this gives 1588 / 140 = 11 per row. 23 pictures then need (23 + 10) /
      // 11 = 3 rows, and the section takes 34 + 3 * 158 = 508 pixels.
      const int per_row = (width - pad) / (s.cell + pad);
      const int rows = (static_cast<int>(s.items.size()) + per_row - 1) / per_row;
      height += title_h + rows * (ch + label_h + pad);
    }
    art::Canvas sheet(width, height, art::Rgba::Hex("#fbf7f2"));
    int y = pad;
    for (const Section& s : sections) {
      Label(sheet, pad, y + 6, s.title, art::Rgba::Hex("#3d405b"), 3.0f);
      y += title_h;
      const int ch = s.cell_h ? s.cell_h : s.cell;
      const int per_row = (width - pad) / (s.cell + pad);
      for (std::size_t i = 0; i < s.items.size(); ++i) {
        const int col = static_cast<int>(i) % per_row, row = static_cast<int>(i) / per_row;
        const float x = pad + col * (s.cell + pad);
        const float top = y + row * (ch + label_h + pad);
        const art::Vec2 centre{x + s.cell * 0.5f, top + ch * 0.5f};
        const art::Box box{x, top, x + s.cell, top + ch};
        if (s.checker) {
          sheet.Fill(
              art::sdf::RoundRect(centre, {s.cell * 0.5f, ch * 0.5f}, 8),
              [](art::Vec2 p) {
                // p is in sheet pixels, so the 8-pixel squares line up from one cell to the next.
                const bool odd = (static_cast<int>(p.x / 8) + static_cast<int>(p.y / 8)) % 2;
                return odd ? art::Rgba::Hex("#d5d9e2") : art::Rgba::Hex("#c4cad6");
              },
              box);
        } else if (s.backdrop.a > 0) {
          sheet.Fill(art::sdf::RoundRect(centre, {s.cell * 0.5f, ch * 0.5f}, 8),
                     art::Solid(s.backdrop), box);
        }
        const art::Canvas& p = s.items[i].picture;
        // Shrinks to fit but never enlarges: a 512 x 256 picture in a 128 cell gets min(1, 0.25,
        // 0.5) = 0.25 and is drawn 128 x 64, centred.
        const float scale = std::min(1.0f, std::min(static_cast<float>(s.cell) / p.Width(),
                                                    static_cast<float>(ch) / p.Height()));
        sheet.Draw(p, {centre.x - p.Width() * scale * 0.5f, centre.y - p.Height() * scale * 0.5f},
                   scale);
        const float lw = LabelWidth(s.items[i].label, 1.0f);
        Label(sheet, centre.x - lw * 0.5f, top + ch + 4, s.items[i].label,
              art::Rgba::Hex("#5c5f73"), 1.0f);
      }
      const int rows = (static_cast<int>(s.items.size()) + per_row - 1) / per_row;
      y += rows * (ch + label_h + pad);
    }
    art::WritePng(root / "docs" / "art_sheet.png", sheet.Width(), sheet.Height(), 3, sheet.Rgb8());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "art_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
