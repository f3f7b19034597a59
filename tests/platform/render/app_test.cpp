/*
 * Runs the built executable as a child process and judges it by its exit code, its printed text
 * and the PNG it writes. RunPlaykit sends both output streams to a log in the fixture's temporary
 * directory and reads it back once the process has ended. The demo test also builds the scene in
 * this process, which lets it project a probe point on each primitive to a pixel and compare the
 * picture there with the albedo.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "demo_scene.h"
#include "engine/screen.h"
#include "math/color32.h"
#include "render/ambient_lighting.h"
#include "render/image.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code;
  std::string output;
};

// The directory must already exist, since the shell opens the log there before the program starts.
// Each run overwrites the log, so runs that share a directory still see only their own text.
RunResult RunPlaykit(const std::string& arguments, const fs::path& dir) {
  const fs::path log = dir / "output.txt";
  const std::string command = std::string("\"") + PLAYKIT_EXECUTABLE + "\" " + arguments + " > \"" +
                              log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  // The exit status has meaning only after a normal exit. Otherwise -1 is returned, which matches
  // neither the 0 nor the 2 that the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

class App : public ::testing::Test {
 protected:
  rendertest::TempDir dir_;
};

float Brightness(math::Color32 c) {
  // Mean of the channels on a 0 to 1 scale: (255, 0, 0) gives 255 / 765 = 0.333.
  return (c.r + c.g + c.b) / (3.0f * 255.0f);
}

TEST_F(App, HeadlessDemoWritesItsLastFrameWithThePrimitivesVisibleAndLit) {
  const RunResult run = RunPlaykit(
      "--headless --demo --frames 60 --size 180x320 --screenshot-dir \"" +
          (dir_ / "shots").string() + "\" --data-dir \"" + (dir_ / "data").string() + "\"",
      dir_.Path());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("ran 60 frames"), std::string::npos) << run.output;
  const fs::path shot = dir_ / "shots" / "frame_00060.png";
  ASSERT_TRUE(fs::exists(shot)) << run.output;
  const render::Image image = render::ReadPng(shot);
  ASSERT_EQ(image.width, 180);
  ASSERT_EQ(image.height, 320);

  // The same scene in this process tells where each primitive is drawn.
  engine::Screen::SetSize(180, 320);
  engine::Engine engine;
  const demo::DemoScene scene = demo::BuildDemoScene(engine);
  const math::Color ambient = render::AmbientLighting::AmbientLight();
  for (const demo::Primitive& p : scene.primitives) {
    // The result is used directly as a pixel index, so the screen size set above has to equal the
    // picture's 180 by 320.
    const math::Vector3 s = scene.camera->WorldToScreenPoint(p.probe);
    ASSERT_TRUE(s.x >= 0 && s.x < 180 && s.y >= 0 && s.y < 320) << p.name;
    const math::Color32 c = image.At(static_cast<int>(s.x), static_cast<int>(s.y));
    // Lit: brighter than its colour under the ambient light alone.
    const float ambient_only =
        (p.albedo.r * ambient.r + p.albedo.g * ambient.g + p.albedo.b * ambient.b) / 3.0f;
    EXPECT_GT(Brightness(c), ambient_only + 0.08f) << p.name;
    if (p.name == "Sphere") continue;  // painted: any of the paint colours
    // Its own hue: the strongest channel of the albedo is the strongest one drawn.
    const float a[3] = {p.albedo.r, p.albedo.g, p.albedo.b};
    const int d[3] = {c.r, c.g, c.b};
    // Index of the largest albedo channel, the lower index winning a tie: (0.2, 0.7, 0.7) gives 1.
    const int want = a[0] >= a[1] && a[0] >= a[2] ? 0 : (a[1] >= a[2] ? 1 : 2);
    for (int k = 0; k < 3; ++k) {
      if (k == want) continue;
      EXPECT_GE(d[want], d[k]) << p.name << " channel " << k;
    }
  }
  // The burst: pink billboards somewhere in the picture.
  int pink = 0;
  // A pixel such as (230, 100, 180) counts, while white fails because its green is not below its
  // red.
  for (const math::Color32& c : image.pixels)
    if (c.r > 170 && c.b > 120 && c.g + 40 < c.r && c.g + 10 < c.b) ++pink;
  EXPECT_GT(pink, 20);
}

TEST_F(App, MalformedSizeIsAUsageError) {
  // In turn: no separator, a zero width, no height, letters for numbers, and a third dimension.
  for (const char* size : {"720", "0x100", "10x", "axb", "100x100x3"}) {
    const RunResult run =
        RunPlaykit(std::string("--headless --frames 1 --size ") + size, dir_.Path());
    EXPECT_EQ(run.code, 2) << size << ": " << run.output;
    EXPECT_NE(run.output.find("--size"), std::string::npos) << size << ": " << run.output;
  }
}

TEST_F(App, TheSummaryNamesThePlatformModulesTheBuildLinks) {
  const RunResult run = RunPlaykit(
      "--headless --frames 1 --data-dir \"" + (dir_ / "data").string() + "\"", dir_.Path());
  ASSERT_EQ(run.code, 0) << run.output;
  const auto at = run.output.find("platform modules in this run: ");
  ASSERT_NE(at, std::string::npos) << run.output;
  // The line is cut at its newline and compared whole, so a module too many fails as surely as one
  // missing.
  const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
  EXPECT_EQ(line, std::string("platform modules in this run: ") + PLAYKIT_LINKED_MODULES);
  // Reached only through the UI, so no list written by hand beside main() would have it.
  EXPECT_NE(line.find("animation"), std::string::npos) << line;
}

}  // namespace
