// settings/data_dir.h: where the game keeps its stored settings on this device.
// Called by the executable (which may override the folder with --data-dir) and by
// StoredSettings::OpenInDir.
#pragma once

#include <filesystem>
#include <string_view>

namespace settings {

// The file name of the settings database inside the data folder.
inline constexpr std::string_view kSettingsFileName = "settings.db";

// $XDG_DATA_HOME/playkit when that is an absolute path, else $HOME/.local/share/playkit.
std::filesystem::path DefaultDataDir();

// The settings database inside `data_dir`.
std::filesystem::path SettingsFile(const std::filesystem::path& data_dir);

}  // namespace settings
