/*
 * Keeps texture pixels in CPU memory and copies them to GL on demand. Edits widen one changed
 * rectangle, Apply moves it into a second one awaiting upload, and PrepareForSampling sends that
 * when the GL texture is asked for, so many edits can be published together. A GL texture belongs
 * to one generation of the GPU context; when the generation changes, it is rebuilt from the CPU
 * image.
 */
#include "render/texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "render/gl.h"
#include "render/gpu_context.h"

namespace render {
namespace {

constexpr int kMaxSide = 8192;

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

// ---------------------------------------------------------------- Texture

Texture::Texture(std::string name, int width, int height)
    : width_(width), height_(height), name_(std::move(name)) {}

void Texture::SetFilterMode(FilterMode mode) {
  // Only raises a flag; GL hears of it at the next ApplySampling, so no context is needed here.
  if (mode != filter_) sampling_dirty_ = true;
  filter_ = mode;
}

void Texture::SetWrapMode(WrapMode mode) {
  if (mode != wrap_) sampling_dirty_ = true;
  wrap_ = mode;
}

math::Vector4 Texture::TexelSize() const {
  return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_),
          static_cast<float>(width_), static_cast<float>(height_)};
}

// Works on whatever is bound to GL_TEXTURE_2D, so the caller binds its own texture first.
void Texture::ApplySampling(bool force) {
  if (!force && !sampling_dirty_) return;
  const GLint filter = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
  // be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  sampling_dirty_ = false;
}

// ---------------------------------------------------------------- Texture2D

Texture2D::Texture2D(int width, int height, math::Color32 fill, std::string name)
    : Texture(std::move(name), width, height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is outside 1..8192");
  image_ = Image(width, height, fill);
}

Texture2D::Texture2D(Image image, std::string name)
    : Texture(std::move(name), image.width, image.height) {
  // The count must match because a full upload reads width * height texels straight from this
  // buffer.
  if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    throw std::invalid_argument("texture from an image of " + std::to_string(image.width) + " x " +
                                std::to_string(image.height) + " with " +
                                std::to_string(image.pixels.size()) + " pixels");
  image_ = std::move(image);
}

Texture2D::~Texture2D() {
  // After a context change the old name may belong to another texture, so it is deleted only in
  // the generation that created it.
  if (gl_texture_ && gpu_generation_ == GpuContext::Generation() && GpuContext::Available())
    glDeleteTextures(1, &gl_texture_);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::filesystem::path& path) {
  return std::make_shared<Texture2D>(ReadPng(path), path.stem().string());
}

const std::shared_ptr<Texture2D>& Texture2D::WhiteTexture() {
  static const auto t =
      std::make_shared<Texture2D>(1, 1, math::Color32{255, 255, 255, 255}, "white");
  return t;
}

const std::shared_ptr<Texture2D>& Texture2D::BlackTexture() {
  static const auto t = std::make_shared<Texture2D>(1, 1, math::Color32{0, 0, 0, 255}, "black");
  return t;
}

const std::shared_ptr<Texture2D>& Texture2D::ClearTexture() {
  static const auto t = std::make_shared<Texture2D>(1, 1, math::Color32{0, 0, 0, 0}, "clear");
  return t;
}

math::Color32 Texture2D::GetPixel(int x, int y) const {
  return image_.At(Clamp(x, 0, width_ - 1), Clamp(y, 0, height_ - 1));
}

void Texture2D::SetPixel(int x, int y, math::Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  image_.At(x, y) = color;
  edited_.Add(x, y, x + 1, y + 1);
}

math::Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Shifts to texel centres. With width 4, u = 0.5 gives fx = 1.5, so columns 1 and 2 weigh half
  // each. At u = 0, fx = -0.5 and floor gives -1, which GetPixel clamps to column 0; a plain cast
  // would give 0 and a negative weight.
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const math::Color c00 = GetPixel(x0, y0).ToColor(), c10 = GetPixel(x0 + 1, y0).ToColor();
  const math::Color c01 = GetPixel(x0, y0 + 1).ToColor(), c11 = GetPixel(x0 + 1, y0 + 1).ToColor();
  return math::Color::Lerp(math::Color::Lerp(c00, c10, tx), math::Color::Lerp(c01, c11, tx), ty);
}

void Texture2D::SetPixels(const Image& image) {
  if (image.width != width_ || image.height != height_ ||
      image.pixels.size() != image_.pixels.size())
    throw std::invalid_argument("SetPixels: an image of " + std::to_string(image.width) + " x " +
                                std::to_string(image.height) + " for a texture of " +
                                std::to_string(width_) + " x " + std::to_string(height_));
  image_.pixels = image.pixels;
  edited_.Add(0, 0, width_, height_);
}

void Texture2D::Fill(math::Color32 color) {
  std::fill(image_.pixels.begin(), image_.pixels.end(), color);
  edited_.Add(0, 0, width_, height_);
}

void Texture2D::MarkChanged(int x, int y, int width, int height) {
  // Edges are half-open, so they clamp to the size itself, not size - 1. x = -2 with width 5
  // becomes 0..3; a rectangle wholly outside collapses and is dropped.
  const int x0 = Clamp(x, 0, width_), y0 = Clamp(y, 0, height_);
  const int x1 = Clamp(x + width, 0, width_), y1 = Clamp(y + height, 0, height_);
  if (x0 < x1 && y0 < y1) edited_.Add(x0, y0, x1, y1);
}

void Texture2D::Apply() {
  if (edited_.Empty()) return;
  // Joined with what still waits, since several Apply calls can come before one upload.
  pending_.Add(edited_.x0, edited_.y0, edited_.x1, edited_.y1);
  edited_ = Region{};
}

void Texture2D::Region::Add(int ax0, int ay0, int ax1, int ay1) {
  // An empty region is replaced, not joined, or its zeros would stretch the box to the origin.
  // Otherwise the result is one bounding box: single texels at (0, 0) and (9, 9) make it 10 x 10.
  if (Empty()) {
    x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
    return;
  }
  x0 = std::min(x0, ax0), y0 = std::min(y0, ay0);
  x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

unsigned Texture2D::PrepareForSampling() {
  if (!GpuContext::Available()) return 0;
  if (gpu_generation_ != GpuContext::Generation() || !gl_texture_) {
    gl_texture_ = 0;
    glGenTextures(1, &gl_texture_);
    glBindTexture(GL_TEXTURE_2D, gl_texture_);
    // Unpack state belongs to the context, not the texture, so leftovers from another upload would
    // skew this read.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image_.pixels.data());
    // Forced because a new GL texture starts with GL's defaults even if the dirty flag was already
    // cleared for its predecessor.
    ApplySampling(true);
    gpu_generation_ = GpuContext::Generation();
    pending_ = Region{};
    last_upload_texels_ = static_cast<std::int64_t>(width_) * height_;
    return gl_texture_;
  }
  glBindTexture(GL_TEXTURE_2D, gl_texture_);
  ApplySampling(false);
  if (!pending_.Empty()) {
    // Only the rectangle that changed: rows are read out of the whole image in place.
    const int w = pending_.x1 - pending_.x0, h = pending_.y1 - pending_.y0;
    // With width 8 and a region of x 2..5, y 1..3, GL starts at texel 1 * 8 + 2 = 10 and steps 8
    // per row, taking 3 x 2 texels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, pending_.x0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, pending_.y0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, pending_.x0, pending_.y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    image_.pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    last_upload_texels_ = static_cast<std::int64_t>(w) * h;
    pending_ = Region{};
  }
  return gl_texture_;
}

}  // namespace render
