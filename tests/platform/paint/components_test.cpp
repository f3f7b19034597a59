/*
 * Puts the paint components together on engine objects and follows paint from a hit to the counted
 * texels. A MeshHolder supplies the mesh, a PaintableTexture holds the pixels, and a PaintableMesh
 * bakes a map that ties the two together. Decals and replaces write to the texture, counters watch
 * it, and an upload target receives the regions that changed. The bake also gives the texture a
 * mask of surface texels, which a resize discards until the next bake. The fixture collects logged
 * errors so tests can check their number and text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "paint/channel_counter.h"
#include "paint/hit_cache.h"
#include "paint/mesh_shapes.h"
#include "paint/mesh_source.h"
#include "paint/paint_decal.h"
#include "paint/paint_replace.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"
#include "paint/percentage.h"

namespace {

using math::Color32;
using math::Vector3;
using paint::Channel;
using paint::ChannelCounter;
using paint::PaintableMesh;
using paint::PaintableTexture;

// Makes a new MeshData on each call. Meshes share a map by sharing the pointer, so two calls give
// two maps even though the contents are equal.
std::shared_ptr<const paint::MeshData> Box() {
  return std::make_shared<paint::MeshData>(paint::MakeBox({1, 1, 1}));
}

class PaintComponents : public ::testing::Test {
 protected:
  PaintComponents() {
    errors_sub =
        logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType type) {
          if (type == logging::LogType::Error) errors.emplace_back(text);
        });
  }
  // The callback captures this fixture, so it has to be detached before the fixture goes away.
  ~PaintComponents() override { errors_sub.Dispose(); }

  // The holder and the texture go on first because PaintableMesh bakes as it is added and logs an
  // error if either is missing.
  engine::SceneObject& MakePaintable(const std::string& name, Vector3 position = {}) {
    auto& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<paint::MeshHolder>(Box());
    o.AddComponent<PaintableTexture>(128, 128);
    o.AddComponent<PaintableMesh>();
    return o;
  }
  // Can be called repeatedly for one object; each call adds another counter on the same texture.
  ChannelCounter& CountOn(engine::SceneObject& paintable) {
    auto& counter = paintable.AddComponent<ChannelCounter>();
    counter.SetMonitoredTexture(paintable.GetComponent<PaintableTexture>());
    return counter;
  }
  paint::PaintDecal& MakeBall(math::Color colour, float scale) {
    auto& decal = engine.CreateObject("Ball").AddComponent<paint::PaintDecal>();
    decal.SetColor(colour);
    decal.SetScale(Vector3::kOne * scale);
    return decal;
  }
  // Adds up counts and totals before dividing, so larger surfaces weigh more: 50 of 100 and 0 of
  // 300 give 12.5, not the average of 25. The casts keep the division from being done in integers.
  static double Coverage(const std::vector<ChannelCounter*>& counters) {
    return paint::RatioToPercentage(
        paint::DivideOrZero(static_cast<double>(paint::SumCount(counters, Channel::kAlpha)),
                            static_cast<double>(paint::SumTotal(counters))));
  }

  std::vector<std::string> errors;
  engine::Engine engine;
  rx::Disposable errors_sub;
};

TEST_F(PaintComponents, ADecalPaintsTheMeshWhereTheBallTouchesItAndCountersSeeIt) {
  auto& wall = MakePaintable("Wall", {3, 1, 0});
  auto* mesh = wall.GetComponent<PaintableMesh>();
  ASSERT_TRUE(mesh->IsBaked());
  auto& counter = CountOn(wall);
  // The total is the number of texels the surface uses, not 128 · 128, because the bake handed its
  // mask to the texture.
  EXPECT_EQ(counter.Total(), static_cast<std::int64_t>(mesh->Map()->SurfaceTexelCount()));
  EXPECT_EQ(counter.Count(Channel::kAlpha), 0);

  auto& decal = MakeBall(math::Color::kRed, 0.3f);
  // The unit box stands at (3, 1, 0), so its front face lies at z = 0.5, where the ball is placed.
  const auto painted = decal.PaintAt({3, 1, 0.5f}, {0, 0, 1}, *mesh);
  EXPECT_GT(painted, 100);
  EXPECT_EQ(counter.Count(Channel::kRed), painted) << "the soft rim is red too";
  EXPECT_LE(counter.Count(Channel::kAlpha), painted) << "but only its denser half counts";
  EXPECT_GT(counter.Count(Channel::kAlpha), painted * 4 / 5);
  EXPECT_EQ(counter.Count(Channel::kGreen), 0);
  EXPECT_EQ(decal.PaintAt({0, 0, 0.5f}, {0, 0, 1}, *mesh), 0) << "the wall is not at the origin";
  EXPECT_TRUE(errors.empty());
}

TEST_F(PaintComponents, MeshesWithTheSameDataAndSizeShareOneMapButPaintApart) {
  const auto shared = Box();
  const auto make = [&](const char* name, std::shared_ptr<const paint::MeshData> mesh, int size) {
    auto& o = engine.CreateObject(name);
    o.AddComponent<paint::MeshHolder>(std::move(mesh));
    o.AddComponent<PaintableTexture>(size, size);
    return &o.AddComponent<PaintableMesh>();
  };
  auto* a = make("A", shared, 128);
  auto* b = make("B", shared, 128);
  auto* c = make("C", shared, 64);
  auto* d = make("D", Box(), 128);
  EXPECT_EQ(a->Map(), b->Map());
  EXPECT_NE(a->Map(), c->Map());
  // d has the same shape and size as a but its own MeshData, which shows that maps are shared by
  // object and not by content.
  EXPECT_NE(a->Map(), d->Map());
  EXPECT_GT(MakeBall(math::Color::kRed, 0.3f).PaintAt({0, 0, 0.5f}, {0, 0, 1}, *a), 0);
  // The shared map must not lead to shared pixels. ASSERT ends the test at the first bad texel
  // instead of reporting up to 16384 of them.
  for (Color32 t : b->Texture()->Texture().Pixels()) ASSERT_EQ(t, (Color32{0, 0, 0, 0}));
}

// error is a piece of text the logged message must contain; the flags choose which part is left
// out or damaged.
struct MissingPart {
  const char* error;
  bool with_mesh;
  bool with_texture;
  bool broken_mesh;
};

TEST_F(PaintComponents, AMissingOrBrokenPartIsLoggedOnceAndPaintsNothing) {
  for (const auto& c : {MissingPart{"no mesh", false, true, false},
                        MissingPart{"no paintable texture", true, false, false},
                        MissingPart{"out of range", true, true, true}}) {
    errors.clear();
    auto& o = engine.CreateObject("Odd");
    auto mesh = std::make_shared<paint::MeshData>(paint::MakeBox({1, 1, 1}));
    // Far beyond the vertices of a box, so the bake has to check indices before using them.
    if (c.broken_mesh) mesh->indices[7] = 1000;
    // The holder is added even without a mesh, so that one can be set on it further down.
    auto& holder =
        c.with_mesh ? o.AddComponent<paint::MeshHolder>(mesh) : o.AddComponent<paint::MeshHolder>();
    if (c.with_texture) o.AddComponent<PaintableTexture>(64, 64);
    auto& paintable = o.AddComponent<PaintableMesh>();
    // The single error comes from adding the component, which tries to bake at once.
    ASSERT_EQ(errors.size(), 1u) << c.error;
    EXPECT_NE(errors[0].find("'Odd'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_FALSE(paintable.IsBaked());
    const paint::DecalStyle style{math::Color::kRed, nullptr, {0.3f, 0.3f, 0.3f}};
    EXPECT_EQ(paintable.Paint(style, {0, 0, 0.5f}, {0, 0, 1}), 0);
    EXPECT_EQ(errors.size(), 1u) << "painting does not retry a failed bake";

    if (!c.with_texture) o.AddComponent<PaintableTexture>(64, 64);
    holder.SetMesh(Box());
    // After the missing part is supplied, an explicit Bake() makes the object paintable, since
    // painting alone would not try again.
    EXPECT_TRUE(paintable.Bake());
    EXPECT_GT(paintable.Paint(style, {0, 0, 0.5f}, {0, 0, 1}), 0);
  }
}

TEST_F(PaintComponents, AResizedTextureIsBakedAgainBeforeThePaintLands) {
  auto& wall = MakePaintable("Wall");
  auto& counter = CountOn(wall);
  auto* texture = wall.GetComponent<PaintableTexture>();
  texture->SetSize(64, 32);
  EXPECT_EQ(counter.Total(), 64 * 32) << "no surface mask for the new size yet";
  auto* mesh = wall.GetComponent<PaintableMesh>();
  // The map was made for 128 × 128 and no longer fits. The next paint call has to bake before it
  // writes, or it would place texels by the old size.
  EXPECT_FALSE(mesh->IsBaked());
  EXPECT_GT(MakeBall(math::Color::kRed, 0.5f).PaintAt({0, 0, 0.5f}, {0, 0, 1}, *mesh), 0);
  ASSERT_TRUE(mesh->IsBaked());
  EXPECT_EQ(mesh->Map()->Width(), 64);
  EXPECT_EQ(counter.Total(), static_cast<std::int64_t>(mesh->Map()->SurfaceTexelCount()));
}

TEST_F(PaintComponents, ATextureResizedAndBackIsBakedAgainSoOnlySurfaceTexelsCount) {
  auto& wall = engine.CreateObject("Wall");
  wall.AddComponent<paint::MeshHolder>(Box());
  auto* texture = &wall.AddComponent<PaintableTexture>(64, 48);
  auto* mesh = &wall.AddComponent<PaintableMesh>();
  std::vector<ChannelCounter*> counters{&CountOn(wall)};
  const auto surface = static_cast<std::int64_t>(mesh->Map()->SurfaceTexelCount());
  // Makes sure that the surface leaves part of the texture unused; otherwise the totals below
  // could not tell a masked count from an unmasked one.
  ASSERT_LT(surface, 64 * 48);
  EXPECT_EQ(counters[0]->Total(), surface);

  texture->SetSize(80, 40);
  // Back at the old size the map fits again, so comparing sizes would not reveal a problem. The
  // mask was lost on the way, and without a new bake the total would stay at 64 · 48.
  texture->SetSize(64, 48);
  EXPECT_FALSE(mesh->IsBaked()) << "the texture lost the surface mask of the map";
  EXPECT_GT(MakeBall(math::Color::kRed, 0.4f).PaintAt({0, 0, 0.5f}, {0, 0, 1}, *mesh), 0);
  EXPECT_TRUE(mesh->IsBaked());
  EXPECT_EQ(counters[0]->Total(), surface);

  wall.AddComponent<paint::PaintReplace>(math::Color::kRed).Apply();
  // Exactly 100 needs the count and the total to cover the same texels: the replaced surface
  // without the unused rest.
  EXPECT_EQ(Coverage(counters), 100);
  EXPECT_EQ(counters[0]->Total(), surface);
}

TEST_F(PaintComponents, FittingATextureSizesItForTheObjectsScaleAndBakesAgain) {
  auto& wall = MakePaintable("Wall");
  // Has to come before FitTexture, which takes the object's scale into account; the bake done in
  // MakePaintable came earlier.
  wall.GetTransform().SetLocalScale({2, 2, 2});
  auto& counter = CountOn(wall);
  auto* mesh = wall.GetComponent<PaintableMesh>();
  ASSERT_TRUE(mesh->FitTexture());
  EXPECT_EQ(wall.GetComponent<PaintableTexture>()->Width(), 2048);
  EXPECT_EQ(wall.GetComponent<PaintableTexture>()->Height(), 1024);
  EXPECT_TRUE(mesh->IsBaked());
  EXPECT_EQ(counter.Total(), static_cast<std::int64_t>(mesh->Map()->SurfaceTexelCount()));
  // A second fit with its own density resizes again, this time down to a width of 256.
  ASSERT_TRUE(mesh->FitTexture(32.0f));
  EXPECT_EQ(wall.GetComponent<PaintableTexture>()->Width(), 256);
  EXPECT_TRUE(errors.empty());

  auto& bare = engine.CreateObject("Bare");
  bare.AddComponent<PaintableTexture>(16, 16);
  auto& unfit = bare.AddComponent<PaintableMesh>();
  // Adding the component without a mesh has already logged an error; clearing it leaves just the
  // one from FitTexture to count.
  errors.clear();
  EXPECT_FALSE(unfit.FitTexture());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no mesh"), std::string::npos) << errors[0];
}

TEST_F(PaintComponents, CountsAddUpOverAListOfCountersAndDestroyedOnesDropOut) {
  auto& a = MakePaintable("A", {0, 0, 0});
  auto& b = MakePaintable("B", {5, 0, 0});
  auto& ca = CountOn(a);
  auto& cb = CountOn(b);
  // Sits on an object of its own, since a counter can monitor a texture elsewhere and may outlive
  // it.
  auto& watcher = engine.CreateObject("Watcher").AddComponent<ChannelCounter>();
  watcher.SetMonitoredTexture(b.GetComponent<PaintableTexture>());
  auto& ball = MakeBall(math::Color::kGreen, 0.4f);
  ball.PaintAt({0, 0, 0.5f}, {0, 0, 1}, *a.GetComponent<PaintableMesh>());
  // Hits the top face, at y = 0.5, so a different side of the box is covered too.
  ball.PaintAt({5, 0.5f, 0}, {0, 1, 0}, *b.GetComponent<PaintableMesh>());

  // The null in the middle must be skipped, not followed.
  const std::vector<ChannelCounter*> pointers{&ca, nullptr, &cb};
  EXPECT_EQ(paint::SumTotal(pointers), ca.Total() + cb.Total());
  EXPECT_EQ(paint::SumCount(pointers, Channel::kGreen),
            ca.Count(Channel::kGreen) + cb.Count(Channel::kGreen));
  EXPECT_GT(ca.Count(Channel::kGreen), 0);
  EXPECT_GT(cb.Count(Channel::kGreen), 0);
  EXPECT_EQ(watcher.Count(Channel::kGreen), cb.Count(Channel::kGreen));

  // Handles instead of pointers, because cb dies with b below and a raw pointer to it would
  // dangle.
  const std::vector<engine::Ref<ChannelCounter>> handles{&ca, &cb};
  // Saved beforehand, as the sum over the handles must fall back to exactly this number.
  const auto a_total = ca.Total();
  engine.Destroy(b);
  // The destruction is completed by the next step, after which the handle to cb no longer adds
  // anything.
  engine.Step(0.02);
  EXPECT_EQ(paint::SumTotal(handles), a_total);
  // The watcher itself is still alive, but with its texture gone it reads zero and drops the
  // reference.
  EXPECT_EQ(watcher.Total(), 0);
  EXPECT_EQ(watcher.MonitoredTexture(), nullptr);
}

TEST_F(PaintComponents, ReplaceThroughAHitCacheFillsTheWholeSurface) {
  auto& wall = MakePaintable("Wall");
  // Two counters on one texture double both the count and the total, so the coverage stays the
  // same.
  std::vector<ChannelCounter*> counters{&CountOn(wall), &CountOn(wall)};
  MakeBall(math::Color::kRed, 0.6f)
      .PaintAt({0, 0, 0.5f}, {0, 0, 1}, *wall.GetComponent<PaintableMesh>());
  EXPECT_GT(Coverage(counters), 0);
  EXPECT_LT(Coverage(counters), 100);

  const auto hit_on = [&](bool preview) {
    paint::CoordinateHit hit;
    hit.preview = preview;
    hit.priority = 0;
    hit.pressure = 1.0f;
    hit.root = &wall.GetTransform();
    hit.first_coordinate = hit.second_coordinate = {1, 1};
    hit.rotation = math::Quaternion::Identity();
    return hit;
  };
  const math::Color teal{0.0f, 0.5f, 0.5f, 1.0f};
  wall.AddComponent<paint::PaintReplace>(teal);
  {
    // A new cache for each stage: one used before the gold replace was added would keep its old
    // list and miss it.
    paint::HitCache cache;
    EXPECT_EQ(cache.InvokeCoordinateHit(hit_on(false)), 1);
  }
  EXPECT_EQ(Coverage(counters), 100);
  // Goes over all pixels, so the fill has to cover the texels outside the surface as well.
  for (Color32 c : wall.GetComponent<PaintableTexture>()->Texture().Pixels())
    ASSERT_EQ(c, Color32::FromColor(teal));

  const math::Color gold{1.0f, 0.8f, 0.0f, 1.0f};
  wall.AddComponent<paint::PaintReplace>(gold);
  {
    paint::HitCache cache;
    // Both replaces receive the preview and are counted, even though neither may change the
    // texture.
    EXPECT_EQ(cache.InvokeCoordinateHit(hit_on(true)), 2);
    EXPECT_EQ(wall.GetComponent<PaintableTexture>()->Texture().Texel(0, 0),
              Color32::FromColor(teal))
        << "a preview leaves the paint alone";
    // Both apply in the order they were added, teal and then gold, so gold is what remains.
    EXPECT_EQ(cache.InvokeCoordinateHit(hit_on(false)), 2);
  }
  EXPECT_EQ(wall.GetComponent<PaintableTexture>()->Texture().Texel(0, 0), Color32::FromColor(gold))
      << "the later replace wins";
  EXPECT_EQ(Coverage(counters), 100);
}

TEST_F(PaintComponents, AHitCacheKeepsEachObjectsReceiversUntilCleared) {
  auto& wall = MakePaintable("Wall");
  paint::CoordinateHit hit;
  hit.root = &wall.GetTransform();
  paint::HitCache cache;
  // This call also stores the empty list of receivers, which is why the replace added next is not
  // found until Clear().
  EXPECT_EQ(cache.InvokeCoordinateHit(hit), 0);
  auto& replace = wall.AddComponent<paint::PaintReplace>(math::Color::kBlue);
  EXPECT_EQ(cache.InvokeCoordinateHit(hit), 0) << "the kept list predates the component";
  cache.Clear();
  EXPECT_EQ(cache.InvokeCoordinateHit(hit), 1);
  engine.Destroy(replace);
  // The list still names the component here, as no step has run since Destroy. The cache must
  // therefore notice that it is on its way out.
  EXPECT_EQ(cache.InvokeCoordinateHit(hit), 0) << "a component being destroyed gets no hits";
  engine.Step(0.02);
  EXPECT_EQ(cache.InvokeCoordinateHit(hit), 0);
  // A hit with no root set has no object to search and reaches nobody.
  EXPECT_EQ(cache.InvokeCoordinateHit(paint::CoordinateHit{}), 0);
}

TEST_F(PaintComponents, AReplaceWithoutATextureLogsAnError) {
  auto& bare = engine.CreateObject("Bare");
  auto& replace = bare.AddComponent<paint::PaintReplace>();
  EXPECT_EQ(replace.Apply(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Bare'"), std::string::npos);
}

// Stands in for a copy held elsewhere. It writes nothing but the regions it is sent, so it matches
// the texture just when no change was left out, and texels_sent shows how much was transferred.
struct ShadowCopy : paint::TextureUploadTarget {
  std::vector<Color32> pixels;
  std::int64_t texels_sent = 0;
  void UploadRegion(const paint::PaintTexture& t, const paint::TexelRect& r) override {
    // With an unchanged size this keeps the earlier pixels, so partial uploads build on one
    // another.
    pixels.resize(t.TexelCount());
    texels_sent += r.Area();
    // Rows lie one after another: at a width of 128, texel (3, 2) goes to 2 · 128 + 3 = 259.
    // Widening y first does the product in std::size_t instead of int.
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        pixels[static_cast<std::size_t>(y) * t.Width() + x] = t.Texel(x, y);
  }
};

TEST_F(PaintComponents, OnlyChangedRegionsAreUploadedAfterEachFrame) {
  auto& wall = MakePaintable("Wall");
  auto* texture = wall.GetComponent<PaintableTexture>();
  auto shadow = std::make_shared<ShadowCopy>();
  texture->SetUploadTarget(shadow);
  engine.Step(0.02);
  // The first upload sends the whole texture, 16384 texels, because the target has nothing yet.
  EXPECT_EQ(shadow->texels_sent, 128 * 128);
  engine.Step(0.02);
  EXPECT_EQ(shadow->texels_sent, 128 * 128) << "nothing changed, nothing sent";

  auto& ball = MakeBall(math::Color::kRed, 0.2f);
  ball.PaintAt({0, 0, 0.5f}, {0, 0, 1}, *wall.GetComponent<PaintableMesh>());
  // Hidden between the painting and the step, so the change is pending when uploads would normally
  // go out.
  wall.SetActive(false);
  engine.Step(0.02);
  EXPECT_EQ(shadow->texels_sent, 128 * 128) << "a hidden texture keeps its changes";
  wall.SetActive(true);
  engine.Step(0.02);
  // Leaves out the first full upload, so just the painted regions remain.
  const auto sent = shadow->texels_sent - 128 * 128;
  EXPECT_GT(sent, 0);
  // At most 4096 of 16384 texels, so sending the whole texture again would fail.
  EXPECT_LE(sent, 4 * 32 * 32);
  const auto pixels = texture->Texture().Pixels();
  // Comparing everything shows that the small upload still contained each texel the ball had
  // changed.
  EXPECT_EQ(shadow->pixels, std::vector<Color32>(pixels.begin(), pixels.end()));
}

}  // namespace
