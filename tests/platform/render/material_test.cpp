/*
 * Checks how materials store values, keywords and render state, how renderers make their own
 * copies of shared materials, and how shader variants are counted and compiled. The plain tests
 * work on a material alone, while those on the fixture compile shaders or use renderers. A value
 * that was never set is read from the shader's defaults, and the keywords and blend floats that
 * were set select the variant and the pipeline state.
 */
#include <string>

#include "render/errors.h"
#include "render/shader_variant_collection.h"
#include "render/texture.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using math::Color;

TEST(Material, ValuesFallBackToTheShadersDefaults) {
  auto m = render::Material::Create("Lit", "Wall");
  EXPECT_EQ(m->Color(), (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(m->GetTextureScale("_PaintTex").x, 1.0f) << "tiling defaults to 1 for any texture";
  // An unknown name reads as 0 and raises no error, so HasProperty is the way to tell it from a
  // real zero.
  EXPECT_FLOAT_EQ(m->GetFloat("_Unknown"), 0.0f);
  EXPECT_TRUE(m->HasProperty("_SrcBlend"));
  EXPECT_FALSE(m->HasProperty("_Unknown"));
  EXPECT_EQ(m->MainTexture(), nullptr);
  EXPECT_EQ(m->RenderQueue(), render::kGeometryQueue);

  m->SetColor({0, 1, 0, 1});
  m->SetTextureOffset("_MainTex", {0.5f, 0.25f});
  m->SetRenderQueue(3000);
  // The vector holds the scale in x and y and the offset in z and w. Setting the offset to (0.5,
  // 0.25) therefore puts 0.5 in z and leaves the scale at 1.
  EXPECT_EQ(m->GetVector("_MainTex_ST").z, 0.5f);
  EXPECT_EQ(m->GetTextureScale("_MainTex").y, 1.0f);
  EXPECT_EQ(m->RenderQueue(), 3000);
  // A queue of -1 removes the override, and the shader's own queue applies again.
  m->SetRenderQueue(-1);
  EXPECT_EQ(m->RenderQueue(), render::kGeometryQueue);

  auto clone = render::Material::Instantiate(*m);
  EXPECT_EQ(clone->Name(), "Wall (Clone)");
  EXPECT_EQ(clone->Color(), (Color{0, 1, 0, 1}));
  EXPECT_THROW(render::Material::Create("No such shader"), std::invalid_argument);
}

TEST(Material, KeywordsStaySortedAndSelectOnlyDeclaredVariants) {
  auto m = render::Material::Create("Lit");
  m->EnableKeyword("_ALPHATEST_ON");
  m->EnableKeyword("CUSTOM");
  m->EnableKeyword("_ALPHABLEND_ON");
  // Enabling a keyword a second time adds no second entry. Capital C sorts before the underscore,
  // which puts CUSTOM first below.
  m->EnableKeyword("CUSTOM");
  EXPECT_EQ(m->ShaderKeywords(),
            (std::vector<std::string>{"CUSTOM", "_ALPHABLEND_ON", "_ALPHATEST_ON"}));
  m->DisableKeyword("_ALPHATEST_ON");
  EXPECT_FALSE(m->IsKeywordEnabled("_ALPHATEST_ON"));
  // The shader does not declare CUSTOM, so it is dropped here and cannot ask for a variant of its
  // own, though the material still lists it.
  EXPECT_EQ(m->GetShader()->VariantKeywords(m->ShaderKeywords()),
            (std::vector<std::string>{"_ALPHABLEND_ON"}));
}

TEST(Material, RenderStateComesFromTheBlendFloats) {
  auto m = render::Material::Create("Lit");
  EXPECT_EQ(m->ResolvedState().dst, render::BlendFactor::Zero);
  // The floats hold blend factor numbers: 5 is source alpha and 10 is one minus source alpha. At
  // alpha 0.25 the result is a quarter of the new colour plus three quarters of the old.
  m->SetFloat("_SrcBlend", 5);
  m->SetFloat("_DstBlend", 10);
  m->SetFloat("_ZWrite", 0);
  m->SetFloat("_Cull", 0);
  const render::PipelineState s = m->ResolvedState();
  EXPECT_EQ(s.src, render::BlendFactor::SrcAlpha);
  EXPECT_EQ(s.dst, render::BlendFactor::OneMinusSrcAlpha);
  EXPECT_FALSE(s.z_write);
  EXPECT_EQ(s.cull, render::CullMode::Off);
  m->SetFloat("_SrcBlend", 42);  // no such factor: the shader's default stands
  EXPECT_EQ(m->ResolvedState().src, render::BlendFactor::One);
}

class RendererMaterials : public RenderTest {};

TEST_F(RendererMaterials, OwnCopiesAreMadeOncePerSlotAndSetMaterialIsOwned) {
  auto first = Unlit({1, 0, 0, 1});
  first->SetName("First");
  auto second = Unlit({0, 1, 0, 1});
  second->SetName("Second");
  auto& r = AddRenderer(render::Primitives::Cube(), first, {0, 0, 0});
  r.SetSharedMaterials({first, second});

  // The first request copies slot 0 and stores the copy in the renderer, so the second request
  // finds it there.
  auto own = r.Material();
  EXPECT_NE(own, first);
  EXPECT_EQ(r.Material(), own) << "made once";
  // Slot 0 already has its own copy and keeps it, so only slot 1 is copied here. The copies
  // replace the shared entries, which is why SharedMaterials returns them too.
  const auto all = r.Materials();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], own);
  EXPECT_EQ(all[1]->Name(), "Second (Instance)");
  EXPECT_EQ(r.SharedMaterials()[1], all[1]);

  auto given = Unlit({0, 0, 1, 1});
  given->SetName("Given");
  r.SetMaterial(given);
  EXPECT_EQ(r.Material(), given) << "a material set as its own is not copied again";
  // Assigning a shared material ends the ownership that SetMaterial gave, so the next Material
  // call makes a copy again.
  r.SetSharedMaterial(first);
  EXPECT_EQ(r.SharedMaterial(), first);
  EXPECT_NE(r.Material(), first);

  // A destroyed material reads as null through both getters, and no new copy is made in its place.
  r.Material()->Destroy();
  EXPECT_EQ(r.Material(), nullptr);
  EXPECT_EQ(r.SharedMaterial(), nullptr);
}

TEST_F(RendererMaterials, BrokenShaderFailsWithItsLogAndDrawsNothing) {
  render::ShaderDesc desc;
  desc.name = "test/broken";
  desc.vertex_source =
      "layout(location = 0) in vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, "
      "1.0); }\n";
  desc.fragment_source = "out vec4 o_color;\nvoid main() { o_color = undefined_thing; }\n";
  auto shader = render::Shader::Create(desc);
  try {
    // Warming up compiles the shader and throws on failure. The text must name the shader, the
    // stage and the offending identifier.
    shader->WarmUp();
    FAIL() << "a broken shader warmed up";
  } catch (const render::ShaderError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("test/broken"), std::string::npos) << what;
    EXPECT_NE(what.find("fragment"), std::string::npos) << what;
    EXPECT_NE(what.find("undefined_thing"), std::string::npos) << what;
  }
  // The log starts after the first failure, so it would catch a message repeated by either frame.
  ErrorLog errors;
  AddRenderer(render::Primitives::Cube(), render::Material::Create(shader), {0, 0, 0}, {3, 3, 3});
  AddCamera({0, 0, -3}, {0, 0, 0});
  Frame();
  Frame();
  // The cube is scaled to cover this pixel, so seeing the background means it was skipped.
  EXPECT_PRED3(Near, Probe(32, 32), C8(kBackground), 1);
  EXPECT_TRUE(errors.messages.empty()) << "the failure was reported when it happened";
}

TEST_F(RendererMaterials, VariantCollectionCountsAndWarmsUpItsVariants) {
  auto lit = render::Shader::Find("Lit");
  render::ShaderVariantCollection collection;
  EXPECT_TRUE(collection.Add(lit));
  EXPECT_TRUE(collection.Add(lit, {"_ALPHATEST_ON"}));
  // Undeclared keywords are removed before comparing, which leaves the same set as the line above.
  EXPECT_FALSE(collection.Add(lit, {"_ALPHATEST_ON", "NOT_DECLARED"})) << "the same variant";
  EXPECT_TRUE(collection.Add(*render::Material::Create("Unlit")));
  EXPECT_FALSE(collection.Add(nullptr));
  EXPECT_EQ(collection.ShaderCount(), 2);
  // Two variants of Lit and one of Unlit make three, over two shaders.
  EXPECT_EQ(collection.VariantCount(), 3);
  EXPECT_FALSE(collection.IsWarmedUp());
  EXPECT_EQ(lit->CompiledVariantCount(), 0) << "nothing compiled in this context yet";
  collection.WarmUp();
  EXPECT_TRUE(collection.IsWarmedUp());
  // The count is kept per shader, so the Unlit variant is not in it.
  EXPECT_EQ(lit->CompiledVariantCount(), 2);
  EXPECT_TRUE(collection.Add(lit, {"_ALPHABLEND_ON"}));
  EXPECT_FALSE(collection.IsWarmedUp()) << "a new variant needs warming";
}

}  // namespace
}  // namespace rendertest
