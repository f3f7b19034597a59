/*
 * Listens for key presses and turns them into a pause or a saved picture of the screen. TakeShot
 * settles the file name at once, while a routine writes the file at the end of the frame, so the
 * returned path may name a file that does not exist yet.
 */
#include "graphics/screenshot.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "common/utils_time.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "frame/tidewell_log.h"
#include "render/errors.h"
#include "render/screenshot.h"
#include "render/surface.h"

void Screenshot::OnActivate() {
  render::Surface* surface = render::Surface::Current();
  if (!surface) return;  // no window, no keyboard
  _keys = surface->AddEventListener([this](const SDL_Event& event) {
    // Auto-repeat from a held key is dropped, or Space would keep flipping the pause.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    switch (event.key.keysym.sym) {
      case SDLK_SPACE:
        TogglePause();
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_F12:
        TakeShot();
        break;
      default:
        break;
    }
  });
}

void Screenshot::OnDeactivate() {
  // The listener captures this, so it must not outlive the active component.
  _keys.Dispose();
}

void Screenshot::TogglePause() {
  paused = !paused;
  Owner().GetEngine().SetTimeScale(paused ? 0.0 : 1.0);
}

std::filesystem::path Screenshot::TakeShot() {
  ++counter;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", Quenby::Common::Misc::Utils::Time::SecondsNow());
  // With counter starting at 1, a 1280 by 720 screen and 12.5 seconds, this gives
  // "Screen2_1280x720_12.500.png".
  const std::string name = "Screen" + std::to_string(counter) + "_" +
                           std::to_string(engine::Screen::Width()) + "x" +
                           std::to_string(engine::Screen::Height()) + "_" + seconds + ".png";
  std::filesystem::path path = std::filesystem::path(folder) / name;
  StartRoutine(SaveAtEndOfFrame(path));
  return path;
}

engine::Routine Screenshot::SaveAtEndOfFrame(std::filesystem::path path) {
  // After the cameras and the UI have drawn, before the frame is shown.
  co_await engine::WaitEndOfFrame();
  try {
    render::Screenshot::CaptureToFile(path);
  } catch (const render::AssetError& e) {
    Tidewell::Utils::TidewellLog::LogError(e.what());
    co_return;
  }
  // Reached only after a successful write, so a failed shot keeps the previous path.
  _lastSaved = path;
  Tidewell::Utils::TidewellLog::Log("Screenshot " + path.filename().string() + " saved.");
}
