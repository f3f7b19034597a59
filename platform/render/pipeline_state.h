// render/pipeline_state.h: the fixed-function state of a draw: blending, depth writing and
// testing, face culling. Shaders declare defaults; materials override them through the float
// properties "_SrcBlend", "_DstBlend", "_ZWrite", "_ZTest" and "_Cull", which is what the
// render-mode helpers of the game set.
#pragma once

namespace render {

// Face culling, numbered as materials store it in "_Cull".
enum class CullMode { Off = 0, Front = 1, Back = 2 };

// Depth comparison, numbered as materials store it in "_ZTest".
enum class CompareFunction { Always = 0, Less = 1, LessEqual = 2, Equal = 3, Greater = 4 };

// Blend factors in the engine's numbering, as materials store them in "_SrcBlend" and
// "_DstBlend".
enum class BlendFactor {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

// The fixed-function state of one draw.
struct PipelineState {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::Zero;
  bool z_write = true;
  CompareFunction z_test = CompareFunction::LessEqual;
  CullMode cull = CullMode::Back;
};

}  // namespace render
