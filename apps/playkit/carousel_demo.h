// carousel_demo.h: the scene `playkit --demo carousel` shows: the GUI framework's recycling
// widgets, which the game's screens do not use. A level picker of 10,000 cards (a vertical
// carousel that snaps its nearest card to the middle, with a dozen card views) over a row of
// skin cards on the custom horizontal scroller; injected drags scroll both, then a developer
// list (CarouselList) opens in a dialog, one of its entries is clicked and it is scrolled.
// With a screenshot folder it writes a picture of each stage (carousel_screen.png,
// carousel_scrolled.png, carousel_list.png, carousel_list_scrolled.png). The app runs it; its
// test reads the pictures.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace demo {

struct CarouselDemoOptions {
  std::string language;                  // a language code; empty: the system's
  std::filesystem::path screenshot_dir;  // empty: no pictures
};

class CarouselDemo {
 public:
  // The frames at which the pictures are taken, and how many frames the whole script needs.
  static constexpr int kScreenFrame = 45, kScrolledFrame = 140, kListFrame = 185,
                       kListScrolledFrame = 250, kFrames = 260;

  // Sets the GUI up (assets found as for the GUI demo) and starts the script. Null, with the
  // error logged, when the GUI cannot be set up.
  static std::unique_ptr<CarouselDemo> Start(engine::Engine& engine,
                                             const CarouselDemoOptions& options);
  ~CarouselDemo();

  // The script's step after frame `frame` (0 for the first) has run, before it is presented.
  void AfterFrame(int frame);
  // The pictures written so far.
  const std::vector<std::filesystem::path>& Pictures() const { return pictures_; }

 private:
  CarouselDemo() = default;
  struct State;
  std::unique_ptr<State> state_;
  std::vector<std::filesystem::path> pictures_;
};

}  // namespace demo
