// One headless run of the app on a demo, for the tests that look at a demo's pictures: the
// executable (PLAYKIT_EXECUTABLE) with the demo's arguments, writing its pictures and output
// into a fresh folder, which goes when the run is dropped.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/image.h"

namespace demotest {

class DemoRun {
 public:
  // Runs `playkit --headless <arguments> --screenshot-dir <folder> --data-dir <folder>/data`.
  DemoRun(const std::string& name, const std::string& arguments)
      : dir_(std::filesystem::temp_directory_path() /
             ("playkit_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::string command = std::string("\"") + PLAYKIT_EXECUTABLE + "\" --headless " +
                                arguments + " --screenshot-dir \"" + dir_.string() +
                                "\" --data-dir \"" + (dir_ / "data").string() + "\" > \"" +
                                (dir_ / "out.txt").string() + "\" 2>&1";
    status_ = std::system(command.c_str());
  }
  ~DemoRun() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  DemoRun(const DemoRun&) = delete;
  DemoRun& operator=(const DemoRun&) = delete;

  int Status() const { return status_; }
  const std::filesystem::path& Dir() const { return dir_; }
  std::string Output() const {
    std::ifstream in(dir_ / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  render::Image Picture(const char* name) const { return render::ReadPng(dir_ / name); }

 private:
  std::filesystem::path dir_;
  int status_ = -1;
};

}  // namespace demotest
