/*
 * Takes collection shots, single photos and screenshots on the offscreen screen and checks the
 * files they leave: their names, their pixels and whether older ones survive. The collection tests
 * build a rig from a template written on the spot, start the shots and step the engine so they can
 * proceed, then read the PNG files back. The screenshot test sends key presses through SDL's event
 * queue, which take effect when the next frame is stepped. Tests that use MakeRig register the
 * Camera type first, because the template names it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "graphics/render_to_texture.h"
#include "graphics/screenshot.h"
#include "graphics_fixture.h"
#include "render/image.h"

namespace graphicstest {
namespace {

class CaptureTest : public GraphicsTest {
 protected:
  // A preview rig: a camera, and a collection of two coloured quads in front of it.
  RenderToTexture& MakeRig(bool by_object_names, bool override_files = true) {
    WriteAsset("templates/rig.json", R"({
      "name": "Rig",
      "components": [{"type": "RenderToTexture", "fields": {
        "_targetCamera": {"path": "Eye", "component": "Camera"},
        "_textureSize": [40, 30],
        "_filePath": ")" + (dir_ / "shots").string() +
                                         R"(",
        "_fileName": "single",
        "_collection": "Items",
        "_nameFilesAccordingToObjectsNames": )" +
                                         (by_object_names ? "true" : "false") + R"(,
        "_customCollectionShotNameWithIterator": "Item",
        "_overrideExistingFiles": )" + (override_files ? "true" : "false") +
                                         R"(}}],
      "children": [{"name": "Eye", "transform": {"position": [0, 0, -3]},
                    "components": [{"type": "Camera"}]},
                   {"name": "Items", "children": [{"name": "Red"}, {"name": "Blue"}]}]
    })");
    engine::SceneObject& rig = assets::Instantiate(*database_->LoadTemplate("templates/rig.json"));
    // Both items stand at the same place in front of the camera, so a picture in one pure colour
    // shows that the other item was hidden.
    AddQuad(*rig.FindChild("Items/Red"), {1, 0, 0, 1});
    AddQuad(*rig.FindChild("Items/Blue"), {0, 0, 1, 1});
    return *rig.GetComponent<RenderToTexture>();
  }

  static void AddQuad(engine::SceneObject& object, math::Color color) {
    object.GetTransform().SetLocalScale({2, 2, 1});
    auto& r = object.AddComponent<render::MeshRenderer>();
    r.SetMesh(render::Primitives::Quad());
    auto material = render::Material::Create("Unlit");
    material->SetColor(color);
    r.SetSharedMaterial(material);
  }

  // Forget starts the shots without waiting for them, and the frames stepped here let them go on.
  // Eight frames are enough for the rig's two items; a larger collection may need more.
  void RunShots(RenderToTexture& rig) {
    async::Forget(rig.TakeCollectionShots());
    for (int i = 0; i < 8; ++i) Frame();
  }
};

TEST_F(CaptureTest, CollectionShotsPhotographEachItemAloneIntoAPngNamedAfterIt) {
  registry_.RegisterComponent<render::Camera>("Camera");
  LogCapture log;
  RenderToTexture& rig = MakeRig(true);
  RunShots(rig);
  for (const auto& [name, color] :
       {std::pair{"Red", math::Color32(255, 0, 0, 255)}, {"Blue", math::Color32(0, 0, 255, 255)}}) {
    const std::filesystem::path file = dir_ / "shots" / (std::string(name) + ".png");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const render::Image image = render::ReadPng(file);
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 30);
    // The middle of a 40 × 30 picture is (20, 15), which the quad covers, while the corner pixel
    // lies outside it.
    EXPECT_PRED3(Near, image.At(20, 15), color, 1) << name << ": only that item is shown";
    EXPECT_EQ(image.At(0, 0).a, 0) << "a transparent background";
  }
  EXPECT_EQ(Matching(log, R"(\[RenderToTexture\]: All collection items were shot\.)").size(), 1u);
  EXPECT_FALSE(rig.Owner().FindChild("Items/Red")->ActiveSelf());
  EXPECT_FALSE(rig.PhotoCam()->Enabled()) << "it renders for photos only";
}

TEST_F(CaptureTest, CustomNamesCountFromOneAndExistingFilesAreKeptWhenAsked) {
  registry_.RegisterComponent<render::Camera>("Camera");
  std::filesystem::create_directories(dir_ / "shots");
  // The file holds three bytes, so a size of 3 afterwards proves that it was not overwritten. The
  // first item is skipped but still uses up its number, and the second becomes Item(2).
  std::ofstream(dir_ / "shots" / "Item(1).png") << "old";
  RenderToTexture& rig = MakeRig(false, /*override_files=*/false);
  RunShots(rig);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "shots" / "Item(1).png"), 3u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "Item(2).png"));
  EXPECT_TRUE(rig.TakePhoto());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "single.png"));
}

TEST_F(CaptureTest, ShotNamesStayInsideTheShotFolder) {
  registry_.RegisterComponent<render::Camera>("Camera");
  RenderToTexture& rig = MakeRig(true);
  const std::filesystem::path folder = dir_ / "shots";
  struct Case {
    std::string name, file;
  };
  // Separators and colons become underscores, so "../../etc/x" turns into the single name
  // ".._.._etc_x" plus ".png". A name of only dots, or an empty one, gets "shot" in front: ".."
  // gives "shot" + ".." + ".png". An extension already there is not doubled.
  for (const Case& c : {Case{"Chair", "Chair.png"}, Case{"../../etc/x", ".._.._etc_x.png"},
                        Case{"..", "shot...png"}, Case{"", "shot.png"}, Case{"a\\b:c", "a_b_c.png"},
                        Case{"done.png", "done.png"}})
    EXPECT_EQ(rig.ShotPath(c.name), folder / c.file) << c.name;
}

TEST_F(CaptureTest, WithoutACollectionOrATargetCameraNothingIsWritten) {
  LogCapture log;
  auto& object = engine_->CreateObject("rig");
  // Added in code without any fields set, so the component has neither a collection nor a camera.
  auto& rig = object.AddComponent<RenderToTexture>();
  RunShots(rig);
  EXPECT_EQ(Matching(log, "Collection object not set\\.").size(), 1u);
  EXPECT_FALSE(rig.TakePhoto());
  EXPECT_EQ(Matching(log, ".*Target camera not set\\.").size(), 1u);
}

// SDL copies the event into its queue, so the local variable may go out of scope. Nothing reacts
// until a frame is stepped.
void PressKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

TEST_F(CaptureTest, KeysPauseTheGameAndSaveTheScreenWithTheUiAtTheEndOfTheFrame) {
  AddMainCamera({0, 0.5f, 0, 1});
  auto overlay = renderer_->AddOverlayPass(0, [] {
    const math::Rect corner{0, 0, 8, 8};
    // The scissor limits the white clear to an 8 × 8 corner that stands for the UI. It is graphics
    // state that outlives the pass, so it is reset afterwards.
    render::Graphics::SetScissor(&corner);
    render::Graphics::Clear(true, false, {1, 1, 1, 1});
    render::Graphics::SetScissor(nullptr);
  });
  LogCapture log;
  auto& tool = engine_->CreateObject("tools").AddComponent<Screenshot>();
  tool.folder = (dir_ / "screens").string();
  PressKey(SDLK_F12);
  Frame();
  ASSERT_FALSE(tool.LastSaved().empty());
  // One shot moves the counter from 1 to 2 before the name is made, hence Screen2; 96x160 is the
  // fixture's screen size.
  EXPECT_EQ(tool.counter, 2);
  const std::string name = tool.LastSaved().filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(Screen2_96x160_[0-9]+\.[0-9]{3}\.png)")))
      << name;
  const render::Image image = render::ReadPng(tool.LastSaved());
  EXPECT_PRED3(Near, image.At(2, 2), math::Color32(255, 255, 255, 255), 1) << "with the UI";
  // This pixel lies outside the overlay's corner and shows the camera's background: 0.5 × 255 =
  // 127.5, so 128 with a tolerance of 1.
  EXPECT_PRED3(Near, image.At(50, 80), math::Color32(0, 128, 0, 255), 1);
  EXPECT_EQ(Matching(log, "Screenshot " + name + " saved\\.").size(), 1u);

  PressKey(SDLK_SPACE);
  Frame();
  EXPECT_TRUE(tool.paused);
  EXPECT_EQ(engine_->TimeScale(), 0);
  // Both keys are queued before a single frame: the first resumes the game and the second takes
  // another shot, which brings the counter to 3. The keys work although the time scale is 0.
  PressKey(SDLK_SPACE);
  PressKey(SDLK_RETURN);
  Frame();
  EXPECT_FALSE(tool.paused);
  EXPECT_EQ(engine_->TimeScale(), 1);
  EXPECT_EQ(tool.counter, 3);
  // The pass is removed while the renderer still exists; TearDown destroys the renderer.
  overlay.Dispose();
}

}  // namespace
}  // namespace graphicstest
