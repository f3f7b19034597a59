// render/quality_levels.h: the named quality levels ("Low", "Medium", "High", "Ultra", in
// that order) with their render settings (anti-aliasing samples), the current level, and
// selection by index. The game's quality manager selects the level of its tier; image
// effects multisample the main view's target by the current level's anti-aliasing, and
// quality-dependent content compares the current index. Process-wide; Reset() for tests.
#pragma once

#include <string>
#include <vector>

namespace render {

struct QualityLevel {
  std::string name;
  int anti_aliasing = 0;  // multisample count: 0 (off), 2, 4 or 8
};

class QualityLevels {
 public:
  static std::vector<std::string> Names();
  static int Count();
  static const QualityLevel& Level(int index);  // std::out_of_range outside 0..Count()-1

  static int GetQualityLevel();  // index of the current level
  // Selects a level; an index outside the list logs an error and changes nothing.
  static void SetQualityLevel(int index, bool apply_expensive_changes = true);
  static const std::string& CurrentName();

  // Anti-aliasing of the current level (0, 2, 4 or 8; other values round down).
  static int AntiAliasing();
  static void SetAntiAliasing(int samples);

  // Replaces the levels (a project's own set); `current` outside the list selects the last.
  // An empty list is refused with an error.
  static void SetLevels(std::vector<QualityLevel> levels, int current);

  // The default levels, with "High" (index 2) current.
  static void Reset();
};

}  // namespace render
