// mesh_gen/models.h: the models the generator writes, and the small builders they share.
#pragma once

#include <vector>

#include "mesh_gen/mesh_builder.h"

namespace meshgen {

// Rings joined run by run; each join may break the shading (a crease).
class Profile {
 public:
  // Appends a run; when it starts where the last one ended the shared ring is kept once.
  Profile& Rings(const std::vector<Ring>& run, bool crease = true);
  Profile& Add(const std::vector<std::pair<double, double>>& radius_y, bool crease = true) {
    return Rings(Lathe(radius_y), crease);
  }
  Profile& Smooth(const std::vector<std::pair<double, double>>& radius_y, int per_span,
                  bool crease = true) {
    return Rings(SmoothLathe(radius_y, per_span), crease);
  }
  Part Make(int segments, double exponent = 2.0, bool solid = true) const;

 private:
  std::vector<Ring> rings_;
  std::vector<int> creases_;
};

// A disc standing on y = 0 with a rounded rim: flat caps, smooth sides.
Part Puck(double radius, double height, double bevel, int segments);
// Rings of a quarter circle from angle a0 to a1 (degrees, 0 = +radius) around (r, y).
std::vector<std::pair<double, double>> Arc(double cr, double cy, double radius, double a0,
                                           double a1, int steps);
// A tube with round ends (each end a sphere whose buried half Build hides).
std::vector<Part> CappedTube(const std::vector<V3>& path, const std::vector<double>& radii,
                             int segments);
void Append(std::vector<Part>& parts, std::vector<Part> more);

std::vector<Model> FurnitureModels();
std::vector<Model> DecorModels();
std::vector<Model> CharacterModels();

}  // namespace meshgen
