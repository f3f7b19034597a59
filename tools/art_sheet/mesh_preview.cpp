/*
 * Reads a triangle mesh from OBJ text and draws it in software, either shaded or as its UV layout.
 * ReadObj fills flat arrays: triangle t owns corners t * 3 to t * 3 + 2 and entry t of materials,
 * and both renderers walk the mesh that way. RenderMesh turns the vertices into view space, fits
 * them to the picture, rasterizes with a depth buffer and averages the result down. The renderers
 * use the stored indices unchecked, so the file must refer only to elements it contains.
 */
#include "art_sheet/mesh_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sheet {
namespace {

using P3 = art::Vec3;

// Names not listed here, including the empty one, get the last colour.
art::Rgba MaterialColour(const std::string& name) {
  if (name == "eyes") return art::Rgba::Hex("#2b2d42");
  if (name == "cheeks") return art::Rgba::Hex("#ff9eb5");
  if (name == "paint") return art::Rgba::Hex("#ff4d8d");
  if (name == "body") return art::Rgba::Hex("#8fd3ff");
  if (name == "accent") return art::Rgba::Hex("#fff4e0");
  return art::Rgba::Hex("#f4f1ec");
}

}  // namespace

ObjMesh ReadObj(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  ObjMesh mesh;
  int material = 0;
  // Index 0 is the empty name, used by faces that come before the first usemtl.
  mesh.material_names.push_back("");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    if (tag == "v" || tag == "vn") {
      float a, b, c;
      s >> a >> b >> c;
      auto& out = tag == "v" ? mesh.positions : mesh.normals;
      out.insert(out.end(), {a, b, c});
    } else if (tag == "vt") {
      float a, b;
      s >> a >> b;
      mesh.uvs.insert(mesh.uvs.end(), {a, b});
    } else if (tag == "usemtl") {
      std::string name;
      s >> name;
      auto it = std::find(mesh.material_names.begin(), mesh.material_names.end(), name);
      // For a new name, find returns the end, whose distance is the index push_back is about to
      // fill: with "" and body known, paint gets 2. The index is taken first because push_back can
      // invalidate the iterator.
      material = static_cast<int>(it - mesh.material_names.begin());
      if (it == mesh.material_names.end()) mesh.material_names.push_back(name);
    } else if (tag == "f") {
      // Faces must be triangles with position, UV and normal in each corner; a form such as 3//3
      // throws. OBJ counts from 1, so 5/2/7 is stored as 4, 1, 6.
      for (int k = 0; k < 3; ++k) {
        std::string corner;
        s >> corner;
        ObjMesh::Corner c{};
        if (std::sscanf(corner.c_str(), "%d/%d/%d", &c.p, &c.t, &c.n) != 3)
          throw std::runtime_error("unexpected face in " + path.string());
        mesh.corners.push_back({c.p - 1, c.t - 1, c.n - 1});
      }
      mesh.materials.push_back(material);
    }
  }
  return mesh;
}

art::Canvas RenderMesh(const ObjMesh& mesh, int size, int texture_size, float turn_degrees) {
  const int ss = 2;  // supersampled, then averaged down
  const int n = size * ss;
  // Three-quarter view from the front right, a little above.
  const float yaw = 0.6f + turn_degrees * art::kPi / 180.0f, pitch = 0.42f;
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  // Yaw about y, then pitch about x. It only rotates, so it serves for normals as well as
  // positions, and a larger z in the result is nearer to the camera.
  auto view = [&](P3 p) {
    const P3 a{p.x * cy - p.z * sy, p.y, p.x * sy + p.z * cy};
    return P3{a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};
  };
  std::vector<P3> vp;
  for (std::size_t i = 0; i < mesh.positions.size(); i += 3)
    vp.push_back(view({mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]}));
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const P3& p : vp)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  // The larger extent fills 86% of the picture: with size 176, n is 352 and an extent of 2 gives
  // 302.72 / 2 = 151.36 pixels per unit. The offsets put the middle of the bounds at the centre;
  // oy adds because screen y is flipped.
  const float scale = 0.86f * n / std::max(x1 - x0, y1 - y0);
  const float ox = n * 0.5f - (x0 + x1) * 0.5f * scale, oy = n * 0.5f + (y0 + y1) * 0.5f * scale;
  std::vector<float> depth(static_cast<std::size_t>(n) * n, -1e9f);
  std::vector<art::Rgba> colour(static_cast<std::size_t>(n) * n, {0, 0, 0, 0});
  // Given in view space, so the light stays at the camera's upper left however far the mesh is
  // turned.
  const P3 light = art::Normalize({-0.4f, 0.8f, 0.6f});
  for (std::size_t t = 0; t < mesh.materials.size(); ++t) {
    const ObjMesh::Corner* c = &mesh.corners[t * 3];
    P3 s[3];
    for (int k = 0; k < 3; ++k) {
      const P3 p = vp[static_cast<std::size_t>(c[k].p)];
      s[k] = {ox + p.x * scale, oy - p.y * scale, p.z};
    }
    // Back faces: seen from the camera (looking down -z) they wind the other way.
    const float area =
        (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    // Front faces have a negative area with y down. Zero is skipped too, so the divisions by area
    // below never meet it.
    if (area >= 0) continue;
    const art::Rgba base =
        MaterialColour(mesh.material_names[static_cast<std::size_t>(mesh.materials[t])]);
    const int bx0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int bx1 =
        std::min(n - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int by0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int by1 =
        std::min(n - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = by0; y <= by1; ++y) {
      for (int x = bx0; x <= bx1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Barycentric weights, each a sub-triangle's area over the whole. For corners (0,10),
        // (10,10), (0,0) the area is -100, and the point (2,7) gets 0.5, 0.2 and 0.3. Both signs
        // are negative inside, so the weights are positive there.
        const float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
        const float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = s[0].z * w0 + s[1].z * w1 + s[2].z * w2;
        const std::size_t i = static_cast<std::size_t>(y) * n + x;
        // Nearer means larger z; on a tie the triangle drawn first stays.
        if (z <= depth[i]) continue;
        depth[i] = z;
        P3 nn{0, 0, 0};
        float u = 0, v = 0;
        const float w[3] = {w0, w1, w2};
        for (int k = 0; k < 3; ++k) {
          const float* np = &mesh.normals[static_cast<std::size_t>(c[k].n) * 3];
          nn = {nn.x + np[0] * w[k], nn.y + np[1] * w[k], nn.z + np[2] * w[k]};
          u += mesh.uvs[static_cast<std::size_t>(c[k].t) * 2] * w[k];
          v += mesh.uvs[static_cast<std::size_t>(c[k].t) * 2 + 1] * w[k];
        }
        // Blending the corner normals shortens them, so the length is restored before lighting.
        const P3 normal = art::Normalize(view(nn));
        const float diffuse = std::max(0.0f, art::Dot(normal, light));
        // Grows towards the silhouette, where the normal turns away from the camera; the cube
        // keeps it narrow: normal.z of 0.5 gives 0.125.
        const float rim = std::pow(1.0f - std::max(0.0f, normal.z), 3.0f);
        const float sky = 0.5f + 0.5f * normal.y;
        // A 512 texture gives 16 squares per UV unit. At u 0.1, v 0.2 the square is 1 + 3 = 4,
        // even, so it is not darkened.
        const int cells = std::max(4, texture_size / 32);
        const bool odd =
            (static_cast<int>(std::floor(u * cells)) + static_cast<int>(std::floor(v * cells))) % 2;
        const float check = odd ? 0.93f : 1.0f;
        // The weights can add up to more than 1 before the rim is added, hence the clamps below.
        const float k = (0.38f + 0.17f * sky + 0.55f * diffuse) * check;
        colour[i] = {std::min(1.0f, base.r * k + 0.25f * rim),
                     std::min(1.0f, base.g * k + 0.25f * rim),
                     std::min(1.0f, base.b * k + 0.28f * rim), 1};
      }
    }
  }
  art::Canvas big(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const art::Rgba& c = colour[static_cast<std::size_t>(y) * n + x];
      // Pixels without a surface stay transparent, so averaging each 2 x 2 block gives soft edges
      // over the caller's background.
      if (c.a > 0) big.Set(x, y, c);
    }
  art::Canvas out(size, size);
  out.Draw(big, {0, 0}, 1.0f / ss);
  return out;
}

art::Canvas RenderUvLayout(const ObjMesh& mesh, int size) {
  art::Canvas out(size, size, art::Rgba::Hex("#2b2d42"));
  for (std::size_t t = 0; t < mesh.materials.size(); ++t) {
    std::vector<art::Vec2> pts;
    for (int k = 0; k < 3; ++k) {
      const int ti = mesh.corners[t * 3 + k].t;
      // v grows upwards and canvas y downwards, so v = 1 lands on the top row.
      pts.push_back({mesh.uvs[static_cast<std::size_t>(ti) * 2] * size,
                     (1.0f - mesh.uvs[static_cast<std::size_t>(ti) * 2 + 1]) * size});
    }
    // Limits the work to the triangle's surroundings, with a pixel to spare for the smoothed edge.
    art::Box box{
        std::min({pts[0].x, pts[1].x, pts[2].x}) - 1, std::min({pts[0].y, pts[1].y, pts[2].y}) - 1,
        std::max({pts[0].x, pts[1].x, pts[2].x}) + 1, std::max({pts[0].y, pts[1].y, pts[2].y}) + 1};
    out.Fill(art::sdf::Polygon(pts), art::Solid(art::Rgba::Hex("#8ecae6")), box, 2);
  }
  return out;
}

}  // namespace sheet
