// graphics/screenshot.h: Screenshot, a developer tool for keyboards: Space pauses and resumes
// the game (time scale 0 and 1); Return or F12 saves the screen, as it stands at the end of
// that frame with the UI, as "Screen<counter>_<width>x<height>_<seconds>.png" in its folder.
// Devices without a keyboard never send these keys. The app adds it to windowed runs.
#pragma once

#include <filesystem>
#include <string>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/routine.h"
#include "rx/disposable.h"

class Screenshot final : public engine::Behaviour {
 public:
  int counter = 1;      // raised before each shot: the first file carries 2
  bool paused = false;  // whether Space has paused the game
  std::string folder;   // where shots go; "" is the working folder

  // Flips the pause.
  void TogglePause();
  // Names the next shot and saves it at the end of this frame; returns its file.
  std::filesystem::path TakeShot();
  // The last file written, or empty.
  const std::filesystem::path& LastSaved() const { return _lastSaved; }

  static void Describe(assets::Fields<Screenshot>& f) {
    f.Add("counter", &Screenshot::counter)
        .Add("paused", &Screenshot::paused)
        .Add("folder", &Screenshot::folder);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  engine::Routine SaveAtEndOfFrame(std::filesystem::path path);

  rx::Disposable _keys;
  std::filesystem::path _lastSaved;
};
