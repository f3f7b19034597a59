// Every generator run into an empty folder writes exactly the committed files, byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = PLAYKIT_SOURCE_DIR;

// The folders the generators own; everything in them must come out of a generator.
const char* const kOwned[] = {"assets/meshes", "assets/sprites", "assets/textures", "assets/icons"};

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FilesUnder(const fs::path& root, const std::string& folder) {
  std::set<std::string> out;
  if (!fs::exists(root / folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root / folder))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
  return out;
}

class ArtOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "playkit-art-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    out_ = new fs::path(pattern);
    auto run = [](const char* tool) {
      const std::string command = std::string("\"") + tool + "\" \"" + out_->string() + "\"";
      return std::make_pair(std::system(command.c_str()), command);
    };
    // Meshes and sprites side by side; the sheet is drawn from what both wrote.
    auto meshes = std::async(std::launch::async, run, PLAYKIT_MESH_GEN);
    const auto sprites = run(PLAYKIT_SPRITE_GEN);
    const auto mesh_result = meshes.get();
    ASSERT_EQ(mesh_result.first, 0) << mesh_result.second;
    ASSERT_EQ(sprites.first, 0) << sprites.second;
    const auto sheet = run(PLAYKIT_ART_SHEET);
    ASSERT_EQ(sheet.first, 0) << sheet.second;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    if (out_) fs::remove_all(*out_, ignored);
    delete out_;
    out_ = nullptr;
  }
  static fs::path* out_;
};

fs::path* ArtOutput::out_ = nullptr;

// One test for both directions: each run of the generators costs seconds under sanitizers.
TEST_F(ArtOutput, FreshRunWritesExactlyTheCommittedFiles) {
  std::set<std::string> generated;
  for (const char* folder : kOwned) generated.merge(FilesUnder(*out_, folder));
  generated.insert("docs/art_sheet.png");
  std::string wrong;
  for (const std::string& file : generated) {
    if (!fs::exists(*out_ / file))
      wrong += "\n  not written: " + file;
    else if (!fs::exists(kSource / file))
      wrong += "\n  not committed: " + file;
    else if (Bytes(*out_ / file) != Bytes(kSource / file))
      wrong += "\n  differs: " + file;
  }
  for (const char* folder : kOwned)
    for (const std::string& file : FilesUnder(kSource, folder))
      if (!generated.count(file)) wrong += "\n  committed but no longer generated: " + file;
  EXPECT_TRUE(wrong.empty()) << "regenerate with tools/generate_art.sh and commit:" << wrong;
}

}  // namespace
