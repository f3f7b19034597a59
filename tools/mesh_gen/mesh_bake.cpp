// Build: hiding buried triangles, packing charts into the unit square, writing OBJ text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <stdexcept>

#include "mesh_gen/mesh_builder.h"

namespace meshgen {
namespace {

constexpr double kGutterTexels = 8.0;  // between charts at the suggested texture size
constexpr double kMarginTexels = 4.0;  // between charts and the texture's edge
constexpr double kBuried = 5e-4;       // metres inside another solid before a point is hidden

struct PlacedChart {
  const Chart* chart = nullptr;
  std::string material;
  std::vector<Vertex> verts;  // compacted, only those the kept triangles use
  std::vector<std::uint32_t> tris;
  bool rotated = false;
  double u0 = 0, v0 = 0, w = 0, h = 0;  // chart box in metres, after rotation
  double x = 0, y = 0;                  // placement in UV
};

// The box around a part's surface: a point outside it cannot be buried in the part.
struct Extent {
  V3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  bool Contains(const V3& p) const {
    return p.x > lo.x && p.y > lo.y && p.z > lo.z && p.x < hi.x && p.y < hi.y && p.z < hi.z;
  }
};

std::vector<Extent> Extents(const std::vector<Part>& parts) {
  std::vector<Extent> out(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (const Chart& c : parts[i].charts)
      for (const Vertex& v : c.verts) {
        Extent& e = out[i];
        e.lo = {std::min(e.lo.x, v.p.x), std::min(e.lo.y, v.p.y), std::min(e.lo.z, v.p.z)};
        e.hi = {std::max(e.hi.x, v.p.x), std::max(e.hi.y, v.p.y), std::max(e.hi.z, v.p.z)};
      }
  return out;
}

bool Hidden(const std::vector<Part>& parts, const std::vector<Extent>& extents, std::size_t own,
            const V3& p) {
  for (std::size_t q = 0; q < parts.size(); ++q)
    if (q != own && parts[q].inside && extents[q].Contains(p) && parts[q].inside(p) < -kBuried)
      return true;
  return false;
}

// Triangles that lie on the floor facing it can never be seen or painted.
bool OnFloor(const V3& a, const V3& b, const V3& c) {
  const V3 n = Normalize(Cross(b - a, c - a));
  return a.y < 1e-4 && b.y < 1e-4 && c.y < 1e-4 && n.y < -0.99;
}

// Nearly flat undersides of a room object low enough that the camera, which looks down from
// above the player's head, never gets under them (a table's top, a seat, a low shelf).
constexpr double kUndersideHeight = 1.2;  // metres above the model's base
bool Underside(const V3& a, const V3& b, const V3& c) {
  const V3 n = Normalize(Cross(b - a, c - a));
  return n.y < -0.97 && std::max({a.y, b.y, c.y}) < kUndersideHeight;
}

// The kept triangles of a chart, split into pieces joined through shared vertices: hiding
// buried triangles can cut a chart in two, and each piece needs its own gutter.
std::vector<std::vector<std::size_t>> Pieces(const Chart& chart,
                                             const std::vector<std::size_t>& kept) {
  std::vector<std::size_t> parent(chart.verts.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  auto find = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (std::size_t t : kept) {
    const std::size_t a = find(chart.tris[t]), b = find(chart.tris[t + 1]),
                      c = find(chart.tris[t + 2]);
    parent[b] = a;
    parent[find(c)] = a;
  }
  std::map<std::size_t, std::vector<std::size_t>> by_root;
  for (std::size_t t : kept) by_root[find(chart.tris[t])].push_back(t);
  std::vector<std::vector<std::size_t>> out;
  for (auto& [root, tris] : by_root) out.push_back(std::move(tris));
  // Ordered by first triangle, so the layout does not depend on map order.
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.front() < b.front(); });
  return out;
}

std::vector<PlacedChart> Collect(const Model& model) {
  std::vector<PlacedChart> out;
  const std::vector<Extent> extents = Extents(model.parts);
  for (std::size_t pi = 0; pi < model.parts.size(); ++pi) {
    const Part& part = model.parts[pi];
    for (const Chart& chart : part.charts) {
      std::vector<std::size_t> kept;
      for (std::size_t t = 0; t + 2 < chart.tris.size(); t += 3) {
        const V3& a = chart.verts[chart.tris[t]].p;
        const V3& b = chart.verts[chart.tris[t + 1]].p;
        const V3& c = chart.verts[chart.tris[t + 2]].p;
        if (Length(Cross(b - a, c - a)) < 1e-12) continue;
        if (OnFloor(a, b, c) || (model.paintable && Underside(a, b, c))) continue;
        const V3 probes[7] = {
            a, b, c, (a + b + c) / 3.0, (a + b) * 0.5, (b + c) * 0.5, (c + a) * 0.5};
        bool hidden = true;
        for (const V3& p : probes) hidden = hidden && Hidden(model.parts, extents, pi, p);
        if (!hidden) kept.push_back(t);
      }
      for (const auto& piece : Pieces(chart, kept)) {
        PlacedChart pc;
        pc.chart = &chart;
        pc.material = part.material;
        std::map<std::uint32_t, std::uint32_t> remap;
        for (std::size_t t : piece) {
          for (int k = 0; k < 3; ++k) {
            const std::uint32_t old = chart.tris[t + k];
            auto [it, added] = remap.emplace(old, static_cast<std::uint32_t>(pc.verts.size()));
            if (added) pc.verts.push_back(chart.verts[old]);
            pc.tris.push_back(it->second);
          }
        }
        double umin = 1e9, umax = -1e9, vmin = 1e9, vmax = -1e9;
        for (const Vertex& v : pc.verts) {
          umin = std::min(umin, v.u), umax = std::max(umax, v.u);
          vmin = std::min(vmin, v.v), vmax = std::max(vmax, v.v);
        }
        // Lie every chart down on its long side: shelves of similar heights pack tighter.
        pc.rotated = vmax - vmin > umax - umin;
        if (pc.rotated) {
          for (Vertex& v : pc.verts) std::tie(v.u, v.v) = std::make_pair(v.v, -v.u);
          std::tie(umin, umax, vmin, vmax) = std::make_tuple(vmin, vmax, -umax, -umin);
        }
        pc.u0 = umin, pc.v0 = vmin, pc.w = umax - umin, pc.h = vmax - vmin;
        out.push_back(std::move(pc));
      }
    }
  }
  return out;
}

// Shelf packing at `scale` UV units per metre; true when everything fits.
bool Pack(std::vector<PlacedChart>& charts, const std::vector<std::size_t>& order, double scale,
          double gutter, double margin) {
  double x = margin, y = margin, shelf = 0;
  const double limit = 1.0 - margin;
  for (std::size_t i : order) {
    PlacedChart& c = charts[i];
    const double w = c.w * scale, h = c.h * scale;
    if (w > limit - margin) return false;
    if (x + w > limit) {
      y += shelf + gutter;
      x = margin;
      shelf = 0;
    }
    c.x = x, c.y = y;
    x += w + gutter;
    shelf = std::max(shelf, h);
  }
  return y + shelf <= limit;
}

int SuggestedSize(const Model& model, double chart_area) {
  if (!model.paintable) return 256;
  // Shelves fill about 70 % of the square.
  const double texels = chart_area * model.texels_per_metre * model.texels_per_metre / 0.7;
  int size = 128;
  while (size < 1024 && static_cast<double>(size) * size < texels) size *= 2;
  return size;
}

std::string Fmt(const char* format, double a, double b, double c) {
  char buf[128];
  // Adding 0.0 turns -0 into 0, so equal values always print the same.
  std::snprintf(buf, sizeof buf, format, a + 0.0, b + 0.0, c + 0.0);
  return buf;
}

// A number with `decimals` digits, without trailing zeros ("0.5", "-0.125", "0").
std::string Num(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string Line(const char* tag, std::initializer_list<double> values, int decimals) {
  std::string s = tag;
  for (double v : values) s += " " + Num(v, decimals);
  return s;
}

// Index of a line in an OBJ list, shared by every equal line.
class LineTable {
 public:
  std::size_t Add(const std::string& line) {
    auto [it, added] = index_.emplace(line, lines_.size() + 1);
    if (added) lines_.push_back(line);
    return it->second;
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::map<std::string, std::size_t> index_;
  std::vector<std::string> lines_;
};

double ParseComponent(const std::string& line, int k) {
  double v[3] = {0, 0, 0};
  std::sscanf(line.c_str() + line.find(' ') + 1, "%lf %lf %lf", &v[0], &v[1], &v[2]);
  return v[k];
}

}  // namespace

BuiltMesh Build(const Model& model) {
  std::vector<PlacedChart> charts = Collect(model);
  if (charts.empty()) throw std::runtime_error(model.name + ": no triangles left");
  double chart_area = 0;
  for (const auto& c : charts) chart_area += c.w * c.h;
  const int size = SuggestedSize(model, chart_area);
  const double gutter = kGutterTexels / size, margin = kMarginTexels / size;

  std::vector<std::size_t> order(charts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return charts[a].h > charts[b].h; });
  double lo = 0, hi = 4.0 / std::sqrt(chart_area);
  for (int it = 0; it < 60; ++it) {
    const double mid = 0.5 * (lo + hi);
    (Pack(charts, order, mid, gutter, margin) ? lo : hi) = mid;
  }
  const double scale = lo;
  if (!Pack(charts, order, scale, gutter, margin))
    throw std::runtime_error(model.name + ": charts do not fit");

  // ---- OBJ text
  LineTable positions, uvs, normals;
  std::vector<std::string> material_order;
  std::map<std::string, std::string> faces_by_material;
  double area = 0, uv_area = 0, downward = 0;
  std::size_t triangles = 0;
  std::map<std::string, int> corners;  // unique v/vt/vn triples: the loader's vertex count
  for (const PlacedChart& c : charts) {
    if (!faces_by_material.count(c.material)) material_order.push_back(c.material);
    std::string& faces = faces_by_material[c.material];
    for (std::size_t t = 0; t + 2 < c.tris.size(); t += 3) {
      std::string line = "f";
      V3 p[3];
      double uv[3][2];
      for (int k = 0; k < 3; ++k) {
        const Vertex& v = c.verts[c.tris[t + k]];
        p[k] = v.p;
        uv[k][0] = c.x + (v.u - c.u0) * scale;
        uv[k][1] = c.y + (v.v - c.v0) * scale;
        const std::size_t pi = positions.Add(Line("v", {v.p.x, v.p.y, v.p.z}, 4));
        const std::size_t ti = uvs.Add(Line("vt", {uv[k][0], uv[k][1]}, 5));
        const V3 n = Normalize(v.n);
        const std::size_t ni = normals.Add(Line("vn", {n.x, n.y, n.z}, 3));
        const std::string corner =
            std::to_string(pi) + "/" + std::to_string(ti) + "/" + std::to_string(ni);
        corners.emplace(corner, 0);
        line += " " + corner;
      }
      faces += line + "\n";
      const V3 face = Cross(p[1] - p[0], p[2] - p[0]);
      area += 0.5 * Length(face);
      if (Normalize(face).y < -0.5) downward += 0.5 * Length(face);
      uv_area += 0.5 * std::fabs((uv[1][0] - uv[0][0]) * (uv[2][1] - uv[0][1]) -
                                 (uv[2][0] - uv[0][0]) * (uv[1][1] - uv[0][1]));
      ++triangles;
    }
  }

  BuiltMesh out;
  const bool with_materials = !model.materials.empty();
  std::string& obj = out.obj;
  obj += "# " + model.name + ": " + model.description + "\n";
  obj += "# Made by tools/mesh_gen (see docs/art.md); regenerate instead of editing.\n";
  obj += "# Metres, +y up, front towards +z, origin " +
         std::string(model.paintable ? "at the centre of the base" : "as the manifest says") +
         ".\n";
  if (with_materials) obj += "mtllib " + model.name + ".mtl\n";
  for (const auto& l : positions.Lines()) obj += l + "\n";
  for (const auto& l : uvs.Lines()) obj += l + "\n";
  for (const auto& l : normals.Lines()) obj += l + "\n";
  for (const auto& m : material_order) {
    if (with_materials) obj += "usemtl " + m + "\n";
    obj += faces_by_material[m];
  }
  if (with_materials) {
    out.mtl = "# Materials of " + model.name + ".obj: default colours; the game tints them.\n";
    for (const auto& [name, hex] : model.materials) {
      const unsigned rgb = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
      out.mtl += "newmtl " + name + "\n" +
                 Fmt("Kd %.3f %.3f %.3f", ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                     (rgb & 255) / 255.0) +
                 "\n";
    }
  }

  // ---- manifest entry, from the numbers as written
  V3 bmin{1e9, 1e9, 1e9}, bmax{-1e9, -1e9, -1e9};
  for (const auto& l : positions.Lines()) {
    const V3 p{ParseComponent(l, 0), ParseComponent(l, 1), ParseComponent(l, 2)};
    bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
    bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
  }
  art::Json& m = out.manifest;
  m.Set("file", art::Json::String(model.name + ".obj"));
  m.Set("description", art::Json::String(model.description));
  m.Set("paintable", art::Json::Bool(model.paintable));
  m.Set("triangles", art::Json::Number(static_cast<double>(triangles)));
  m.Set("vertices", art::Json::Number(static_cast<double>(corners.size())));
  m.Set("bounds_min", art::Json::Numbers({bmin.x, bmin.y, bmin.z}, 4));
  m.Set("bounds_max", art::Json::Numbers({bmax.x, bmax.y, bmax.z}, 4));
  m.Set("size", art::Json::Numbers({bmax.x - bmin.x, bmax.y - bmin.y, bmax.z - bmin.z}, 4));
  m.Set("surface_area_m2", art::Json::Number(area, 3));
  // Surface facing the floor, which a camera above rarely sees: a guide for target percentages.
  m.Set("downward_share", art::Json::Number(downward / area, 3));
  m.Set("uv_charts", art::Json::Number(static_cast<double>(charts.size())));
  m.Set("uv_coverage", art::Json::Number(uv_area, 3));
  m.Set("paint_texture_size", art::Json::Number(size));
  m.Set("texels_per_metre", art::Json::Number(scale * size, 1));
  if (with_materials) {
    art::Json mats = art::Json::Array();
    for (const auto& name : material_order) mats.Push(art::Json::String(name));
    m.Set("materials", std::move(mats));
  }
  if (!model.points.empty()) {
    art::Json pts = art::Json::Object();
    for (const auto& [name, p] : model.points)
      pts.Set(name, art::Json::Numbers({p.x, p.y, p.z}, 4));
    m.Set("points", std::move(pts));
  }
  return out;
}

}  // namespace meshgen
