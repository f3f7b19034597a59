// Every generator run into an empty folder writes exactly the committed files, byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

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
    // The sheet is drawn from what the other two wrote, so the order matters.
    for (const char* tool : {PLAYKIT_MESH_GEN, PLAYKIT_SPRITE_GEN, PLAYKIT_ART_SHEET}) {
      const std::string command = std::string("\"") + tool + "\" \"" + out_->string() + "\"";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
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

TEST_F(ArtOutput, FreshRunMatchesTheCommittedFilesByteForByte) {
  std::set<std::string> generated;
  for (const char* folder : kOwned) generated.merge(FilesUnder(*out_, folder));
  generated.insert("docs/art_sheet.png");
  std::string differing;
  for (const std::string& file : generated) {
    ASSERT_TRUE(fs::exists(*out_ / file)) << file;
    if (!fs::exists(kSource / file))
      differing += "\n  not committed: " + file;
    else if (Bytes(*out_ / file) != Bytes(kSource / file))
      differing += "\n  differs: " + file;
  }
  EXPECT_TRUE(differing.empty()) << "regenerate with tools/generate_art.sh:" << differing;
}

TEST_F(ArtOutput, NoCommittedFileInTheGeneratedFoldersIsLeftOver) {
  std::string stale;
  for (const char* folder : kOwned)
    for (const std::string& file : FilesUnder(kSource, folder))
      if (!fs::exists(*out_ / file)) stale += "\n  " + file;
  EXPECT_TRUE(stale.empty()) << "no generator writes these any more:" << stale;
}

}  // namespace
