/*
 * Checks that shaders are warmed up when the helper is instantiated from a template, and that the
 * helper registers its contract while it is active. MakeHelper writes a variants asset and a
 * template that refers to it, and no frame is needed before the results can be read. The counts
 * come from the log line and from the shaders themselves. Missing or unknown shaders must not
 * prevent the registration.
 */
#include <gtest/gtest.h>

#include "frame/modules.h"
#include "graphics/shaders_warm_up_helper.h"
#include "graphics_fixture.h"

namespace graphicstest {
namespace {

using Tidewell::GameGraphics::CShadersWarmUpHelper;
using Tidewell::GameGraphics::MShadersWarmUpHelper;

class WarmUpTest : public GraphicsTest {
 protected:
  // The asset has to be written before the template is instantiated, because the warm-up that
  // reads it happens during instantiation.
  MShadersWarmUpHelper& MakeHelper(const std::string& asset_json) {
    WriteAsset("configs/shaders.json", asset_json);
    WriteAsset("templates/warmup.json", R"({
      "name": "ShadersWarmUp",
      "components": [{"type": "MShadersWarmUpHelper",
                      "fields": {"Shaders": "configs/shaders.json"}}]
    })");
    engine::SceneObject& object =
        assets::Instantiate(*database_->LoadTemplate("templates/warmup.json"));
    return *object.GetComponent<MShadersWarmUpHelper>();
  }
};

TEST_F(WarmUpTest, StartUpCompilesTheRenderersVariantsLogsThemAndRegisters) {
  LogCapture log;
  // The empty fields leave the built-in variants on, so the renderer's own 7 shaders with 11
  // variants are compiled. Lit accounts for 4 of these variants and UI for 2.
  MShadersWarmUpHelper& helper = MakeHelper(R"({"type": "ShaderVariantsAsset", "fields": {}})");
  EXPECT_TRUE(helper.IsWarmedUp());
  const auto lines =
      Matching(log, R"(Shaders 7 with variants 11 were warmed\. \([0-9]+(\.[0-9]+)? ms\))");
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(render::Shader::Find("Lit")->CompiledVariantCount(), 4);
  EXPECT_EQ(render::Shader::Find("UI")->CompiledVariantCount(), 2);
  auto contract = Quenby::Common::Modules::All().Resolve<CShadersWarmUpHelper>();
  ASSERT_NE(contract, nullptr);
  // The helper has already warmed up, so running the command again must not add a second log line.
  contract->WarmUp.Execute();
  EXPECT_EQ(Matching(log, "Shaders .* were warmed.*").size(), 1u) << "once per helper";
}

TEST_F(WarmUpTest, AuthoredVariantsAreAddedAndAnUnknownShaderIsLoggedNotFatal) {
  LogCapture log;
  // With the built-ins off only the list counts. Lit and Unlit give 2 shaders with one variant
  // each, and the unknown name is logged and left out of both numbers.
  MShadersWarmUpHelper& helper = MakeHelper(R"({"type": "ShaderVariantsAsset", "fields": {
    "builtins": false,
    "variants": [{"shader": "Lit", "keywords": ["_ALPHATEST_ON"]},
                 {"shader": "NoSuchShader"},
                 {"shader": "Unlit"}]}})");
  EXPECT_TRUE(helper.IsWarmedUp());
  EXPECT_EQ(Matching(log, R"(Shaders 2 with variants 2 were warmed\..*)").size(), 1u);
  EXPECT_EQ(Matching(log, ".*no shader named 'NoSuchShader'").size(), 1u);
  EXPECT_NE(Quenby::Common::Modules::All().Resolve<CShadersWarmUpHelper>(), nullptr);
}

TEST_F(WarmUpTest, WithoutShadersNothingIsWarmedAndTheContractStillRegisters) {
  LogCapture log;
  WriteAsset("templates/empty.json",
             R"({"components": [{"type": "MShadersWarmUpHelper", "fields": {"Shaders": null}}]})");
  engine::SceneObject& object =
      assets::Instantiate(*database_->LoadTemplate("templates/empty.json"));
  EXPECT_FALSE(object.GetComponent<MShadersWarmUpHelper>()->IsWarmedUp());
  EXPECT_TRUE(Matching(log, "Shaders .*").empty());
  EXPECT_NE(Quenby::Common::Modules::All().Resolve<CShadersWarmUpHelper>(), nullptr);
  // Deactivating the object withdraws the contract, even though nothing was ever warmed.
  object.SetActive(false);
  EXPECT_EQ(Quenby::Common::Modules::All().Resolve<CShadersWarmUpHelper>(), nullptr);
}

}  // namespace
}  // namespace graphicstest
