/*
 * Times two workloads one after the other and turns their throughput into points. Each repeats
 * batches of work until its time budget is spent, then divides the work done by the time really
 * elapsed, so overrunning the budget does not inflate the score. A GPU part that cannot run yields
 * 0, which also makes the average 0. RunBenchmark stores the outcome in the class's static state,
 * while Measure only returns it.
 */
#include "services/device_rating/device_rating.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "logging/log.h"
#include "render/builtin_shaders.h"
#include "render/errors.h"
#include "render/gpu_context.h"
#include "render/graphics.h"
#include "render/material.h"
#include "render/render_target.h"
#include "render/shader.h"
#include "render/texture.h"

namespace services {
namespace {

using Clock = std::chrono::steady_clock;

// The scale: 100 points on each part for Mesa's llvmpipe on a 15-thread desktop.
constexpr double kCpuProductsPerPoint = 300'000;  // 4x4 matrix products per second
constexpr double kGpuPixelsPerPoint = 4'000'000;  // rating-shader pixels per second

// Keeps the CPU work observable, so the optimiser cannot drop it.
volatile float g_sink = 0;

std::function<DeviceRatingResult()>& TestMeasure() {
  static std::function<DeviceRatingResult()> measure;
  return measure;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One step of the CPU work: acc = acc x m, renormalised so the values stay finite.
void MultiplyStep(float acc[16], const float m[16]) {
  // A separate result is needed because each row of `acc` is read four times while its product is
  // formed.
  float out[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += acc[r * 4 + k] * m[k * 4 + c];
      out[r * 4 + c] = sum;
    }
  // Dividing by the root of the summed squares keeps the matrix at about unit size; the tiny
  // constant prevents a division by zero.
  float norm = 0;
  for (float v : out) norm += v * v;
  const float scale = 1.0f / std::sqrt(norm + 1e-20f);
  for (int i = 0; i < 16; ++i) acc[i] = out[i] * scale;
}

float MeasureCpu(double budget) {
  float m[16], acc[16];
  for (int i = 0; i < 16; ++i) {
    m[i] = std::sin(static_cast<float>(i) * 0.7f + 0.3f);
    // Indices 0, 5, 10 and 15 are the diagonal, so `acc` starts as the identity.
    acc[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
  constexpr int kBatch = 2048;
  long long products = 0;
  const Clock::time_point start = Clock::now();
  double elapsed = 0;
  do {
    // The clock is read once per batch, not per product, to keep its cost out of the score. At
    // least one batch runs, even with a zero budget.
    for (int i = 0; i < kBatch; ++i) MultiplyStep(acc, m);
    products += kBatch;
    elapsed = SecondsSince(start);
  } while (elapsed < budget);
  g_sink = acc[0];
  // 3,000,000 products in 0.1 s are 30,000,000 per second, or 100 points.
  return static_cast<float>(static_cast<double>(products) / elapsed / kCpuProductsPerPoint);
}

// A dozen dependent trigonometric steps per pixel: shading work, not only memory bandwidth.
constexpr const char* kFillFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  vec2 p = v_uv * 6.2831;
  vec3 c = texture(_MainTex, v_uv).rgb;
  for (int i = 0; i < 12; ++i) {
    p = vec2(sin(p.y + c.r), cos(p.x - c.g)) * 1.7;
    c = c.gbr * 0.9 + vec3(p * 0.05, 0.02);
  }
  o_color = vec4(fract(c), 1.0);
}
)";

std::shared_ptr<render::Shader> FillShader() {
  // Built on the first call and reused by later runs; MeasureGpu calls this only after checking
  // that a GPU context is available.
  static const std::shared_ptr<render::Shader> shader =
      render::Shader::Create(render::FullTargetShaderDesc("DeviceRatingFill", kFillFragment));
  return shader;
}

float MeasureGpu(double budget, int size) {
  if (!render::GpuContext::Available()) return 0;
  try {
    if (!FillShader()->WarmUp()) return 0;
  } catch (const render::ShaderError& e) {
    logging::LogError(std::string("device rating: ") + e.what());
    return 0;
  }
  render::RenderTarget target(size, size, 0, "device rating");
  if (!target.Create()) return 0;
  const std::shared_ptr<render::Material> material =
      render::Material::Create(FillShader(), "device rating");
  render::Texture& source = *render::Texture2D::WhiteTexture();
  // The first pass allocates the target's storage; it is not counted.
  render::Graphics::Blit(source, &target, *material);
  render::Graphics::Finish();

  constexpr int kPassesPerCheck = 4;
  long long passes = 0;
  const Clock::time_point start = Clock::now();
  double elapsed = 0;
  do {
    for (int i = 0; i < kPassesPerCheck; ++i) render::Graphics::Blit(source, &target, *material);
    // Finish comes before the clock is read, so its time belongs to the passes being measured.
    render::Graphics::Finish();
    passes += kPassesPerCheck;
    elapsed = SecondsSince(start);
  } while (elapsed < budget);
  // Converting first makes the whole product floating point. 400 passes at size 512 are
  // 104,857,600 pixels; in 0.125 s that gives about 210 points.
  const double pixels = static_cast<double>(passes) * size * size;
  return static_cast<float>(pixels / elapsed / kGpuPixelsPerPoint);
}

}  // namespace

DeviceRatingResult DeviceRating::Measure(const DeviceRatingOptions& options) {
  const Clock::time_point start = Clock::now();
  DeviceRatingResult result;
  result.cpu = MeasureCpu(options.cpu_seconds);
  // Sizes below 16 are raised to 16, so a zero or negative option still gives a valid target.
  result.gpu = MeasureGpu(options.gpu_seconds, options.gpu_size < 16 ? 16 : options.gpu_size);
  // 80 and 120 average to 100, but 80 and 0 give 0 rather than 40.
  result.average = result.cpu > 0 && result.gpu > 0 ? (result.cpu + result.gpu) * 0.5f : 0.0f;
  // Includes shader and target set-up, so it can exceed the two budgets added together.
  result.seconds = SecondsSince(start);
  return result;
}

void DeviceRating::RunBenchmark() {
  ++runs_;
  // An installed measure replaces the whole result; otherwise the default options apply.
  last_ = TestMeasure() ? TestMeasure()() : Measure();
}

void DeviceRating::SetMeasureForTests(std::function<DeviceRatingResult()> measure) {
  TestMeasure() = std::move(measure);
}

void DeviceRating::ResetForTests() {
  TestMeasure() = nullptr;
  last_ = DeviceRatingResult{};
  runs_ = 0;
}

}  // namespace services
