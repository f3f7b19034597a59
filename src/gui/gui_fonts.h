// gui/gui_fonts.h: the fonts of the GUI, from the font list (assets/fonts/fonts.json):
//   {"search": ["/usr/share/fonts/truetype/dejavu", ...],
//    "primary": ["DejaVuSans-Bold.ttf", ...],      the first one found is the GUI's font
//    "fallbacks": ["DejaVuSans.ttf", ...]}          every one found fills its gaps, in order
// Names are looked up in each search folder in turn (an absolute name is taken as it is).
// The PLAYKIT_UI_FONT environment variable still picks the primary font. The GUI set-up
// (gui/gui_root.h) applies the list to ui::Font's default font.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tidewell::Gui {

struct FontChoice {
  std::filesystem::path primary;  // empty when none of the list was found
  std::vector<std::filesystem::path> fallbacks;
};

class GuiFonts {
 public:
  GuiFonts() = delete;

  // Reads a font list; a file that cannot be read or holds anything else is reported with
  // the file and the JSON pointer of the fault, and gives an empty choice.
  static FontChoice Read(const std::filesystem::path& list);
  // Read() and make the result ui::Font's default font and fallbacks. Returns the choice.
  static FontChoice Configure(const std::filesystem::path& list);
};

}  // namespace Tidewell::Gui
