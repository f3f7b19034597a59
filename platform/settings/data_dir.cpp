#include "settings/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace settings {

namespace {

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Services and some launchers start without HOME; the password database still knows it.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  // Relative values are to be ignored, as for every XDG base directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "playkit";
  return HomeDir() / ".local" / "share" / "playkit";
}

std::filesystem::path SettingsFile(const std::filesystem::path& data_dir) {
  return data_dir / kSettingsFileName;
}

}  // namespace settings
