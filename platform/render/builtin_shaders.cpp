/*
 * Holds the GLSL sources of the built-in shaders and pairs each with its properties, keywords,
 * queue and pipeline state. BuiltinShaderDescs builds the list afresh on each call, and the
 * helpers supply what several shaders share: property defaults, blend state, the two lit forms and
 * the full-target setup. The sources carry no version directive and test keywords with ifdef, so
 * whatever compiles them has to put both in front. Attribute locations agree across the vertex
 * stages and must match the mesh layout.
 */
#include "render/builtin_shaders.h"

namespace render {
namespace {

// _MainTex_ST holds tiling in xy and offset in zw: {2, 2, 0.5, 0} sends uv (0.25, 0.5) to (1, 1).
// The second UV set passes through unscaled.
constexpr const char* kVertex3D = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec4 a_color;
uniform mat4 _ObjectToWorld;
uniform mat3 _ObjectToWorldNormal;
uniform mat4 _ViewProjection;
uniform vec4 _MainTex_ST;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;
void main() {
  vec4 world = _ObjectToWorld * vec4(a_position, 1.0);
  v_normal = _ObjectToWorldNormal * a_normal;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_uv2 = a_uv2;
  v_color = a_color;
  gl_Position = _ViewProjection * world;
}
)";

constexpr const char* kUnlitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv) * _Color * v_color;
}
)";

// Shared by "Lit" and "Paintable"; PAINTABLE adds the paint layer.
constexpr const char* kLitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
uniform vec4 _LightDirection;
uniform vec4 _LightColor;
uniform vec4 _AmbientColor;
#ifdef PAINTABLE
uniform sampler2D _PaintTex;
#endif
out vec4 o_color;
void main() {
  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef PAINTABLE
  // Premultiplied: filtering between painted and clear texels then fades the paint instead
  // of darkening it towards the clear texels' black.
  vec4 paint = texture(_PaintTex, v_uv2);
  albedo.rgb = albedo.rgb * (1.0 - paint.a) + paint.rgb;
#endif
#ifdef _ALPHATEST_ON
  if (albedo.a < _Cutoff) discard;
#endif
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, _LightDirection.xyz), 0.0);
  vec3 lit = albedo.rgb * (_AmbientColor.rgb + _LightColor.rgb * diffuse);
#if defined(_ALPHAPREMULTIPLY_ON)
  o_color = vec4(lit * albedo.a, albedo.a);
#elif defined(_ALPHABLEND_ON)
  o_color = vec4(lit, albedo.a);
#else
  o_color = vec4(lit, 1.0);
#endif
}
)";

// The same colour product as kUnlitFragment; particles differ through the blended state and the
// transparent queue set in BuiltinShaderDescs.
constexpr const char* kParticleFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv) * _Color * v_color;
}
)";

// UVs pass through as they are, so _MainTex_ST has no effect in this stage.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = _ViewProjection * (_ObjectToWorld * vec4(a_position, 1.0));
}
)";

// _TextureSampleAdd is added before the tint: for a texture holding only coverage, (0, 0, 0, a),
// adding (1, 1, 1, 0) gives white with alpha a, which _Color and the vertex colour then tint. The
// grey weights sum to 1, so white stays white; alpha is untouched.
constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _TextureSampleAdd;
out vec4 o_color;
void main() {
  vec4 c = (texture(_MainTex, v_uv) + _TextureSampleAdd) * _Color * v_color;
#ifdef UI_DESATURATE_ON
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  c.rgb = vec3(grey);
#endif
  o_color = c;
}
)";

// Takes positions as clip space without any matrix, so the mesh must span -1 to 1 in x and y to
// cover the target.
constexpr const char* kCopyVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
)";

constexpr const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv);
}
)";

// The copy with a cheap grade: saturation and contrast around mid-grey, a tint, and a
// vignette that darkens towards the corners and leaves the centre as it was.
constexpr const char* kColorGradeFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform float _Saturation;
uniform float _Contrast;
uniform float _Vignette;
out vec4 o_color;
void main() {
  vec3 c = texture(_MainTex, v_uv).rgb;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, _Saturation);
  c = (c - 0.5) * _Contrast + 0.5;
  c *= _Tint.rgb;
  vec2 d = v_uv - 0.5;
  c *= 1.0 - _Vignette * smoothstep(0.25, 1.0, dot(d, d) * 2.0);
  o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

std::vector<ShaderProperty> BaseProperties() {
  return {ShaderProperty::Vector("_Color", {1, 1, 1, 1}), ShaderProperty::Texture("_MainTex"),
          ShaderProperty::Vector("_MainTex_ST", {1, 1, 0, 0})};
}

// Source over destination: alpha 0.25 gives a quarter of the new colour plus three quarters of
// what is there. Without depth writes, a translucent surface does not hide others drawn behind it
// later.
PipelineState AlphaBlended() {
  PipelineState s;
  s.src = BlendFactor::SrcAlpha;
  s.dst = BlendFactor::OneMinusSrcAlpha;
  s.z_write = false;
  s.cull = CullMode::Off;
  return s;
}

ShaderDesc LitDesc(std::string name, bool paintable) {
  ShaderDesc d;
  d.name = std::move(name);
  d.vertex_source = kVertex3D;
  // The define has to precede the source, because the preprocessor reads from the top; behind it,
  // the ifdef blocks would already have been skipped.
  d.fragment_source = std::string(paintable ? "#define PAINTABLE 1\n" : "") + kLitFragment;
  d.properties = BaseProperties();
  d.properties.push_back(ShaderProperty::Float("_Cutoff", 0.5f));
  // The GLSL source declares no uniforms for these three; they are properties so that a material's
  // values can steer blending and depth writes.
  d.properties.push_back(ShaderProperty::Float("_SrcBlend", 1));
  d.properties.push_back(ShaderProperty::Float("_DstBlend", 0));
  d.properties.push_back(ShaderProperty::Float("_ZWrite", 1));
  if (paintable) {
    // With a clear texture the paint step leaves the base colour alone: albedo x (1 - 0) + 0.
    d.properties.push_back(ShaderProperty::Texture("_PaintTex", "clear"));
  } else {
    // The source tests premultiply before plain blending, so premultiply wins when both keywords
    // are on.
    d.keywords = {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"};
  }
  return d;
}

}  // namespace

ShaderDesc FullTargetShaderDesc(std::string name, std::string fragment_source) {
  ShaderDesc d;
  d.name = std::move(name);
  d.vertex_source = kCopyVertex;
  d.fragment_source = std::move(fragment_source);
  d.properties = {ShaderProperty::Texture("_MainTex")};
  d.render_queue = kOverlayQueue;
  d.state.z_write = false;
  // Depth left in the target must not reject the copy, whose vertices all sit at clip depth 0.
  d.state.z_test = CompareFunction::Always;
  d.state.cull = CullMode::Off;
  return d;
}

std::vector<ShaderDesc> BuiltinShaderDescs() {
  std::vector<ShaderDesc> out;

  ShaderDesc unlit;
  unlit.name = "Unlit";
  unlit.vertex_source = kVertex3D;
  unlit.fragment_source = kUnlitFragment;
  unlit.properties = BaseProperties();
  out.push_back(std::move(unlit));

  out.push_back(LitDesc("Lit", false));
  out.push_back(LitDesc("Paintable", true));

  ShaderDesc particle;
  particle.name = "Particle";
  particle.vertex_source = kVertex3D;
  particle.fragment_source = kParticleFragment;
  particle.properties = BaseProperties();
  particle.render_queue = kTransparentQueue;
  particle.state = AlphaBlended();
  out.push_back(std::move(particle));

  ShaderDesc ui;
  ui.name = "UI";
  ui.vertex_source = kUiVertex;
  ui.fragment_source = kUiFragment;
  ui.properties = BaseProperties();
  ui.properties.push_back(ShaderProperty::Vector("_TextureSampleAdd", {0, 0, 0, 0}));
  ui.keywords = {"UI_DESATURATE_ON"};
  ui.render_queue = kTransparentQueue;
  ui.state = AlphaBlended();
  // Has to follow the assignment above, which replaces the whole state and would reset the depth
  // test.
  ui.state.z_test = CompareFunction::Always;
  out.push_back(std::move(ui));

  out.push_back(FullTargetShaderDesc("Copy", kCopyFragment));

  // The defaults below leave colours within 0 to 1 unchanged; alpha is still forced to 1. In the
  // vignette, the doubled squared distance from the centre is 0.5 at the middle of an edge and 1
  // in a corner, so smoothstep gives about 0.26 and 1 there, and 0 near the centre.
  ShaderDesc grade = FullTargetShaderDesc("ColorGrade", kColorGradeFragment);
  grade.properties.push_back(ShaderProperty::Vector("_Tint", {1, 1, 1, 1}));
  grade.properties.push_back(ShaderProperty::Float("_Saturation", 1));
  grade.properties.push_back(ShaderProperty::Float("_Contrast", 1));
  grade.properties.push_back(ShaderProperty::Float("_Vignette", 0));
  out.push_back(std::move(grade));
  return out;
}

}  // namespace render
