// render/texture.h: textures the shaders sample. Texture is the common face (size, filter,
// wrap, name); Texture2D holds its pixels on the CPU (from PNG files or made in code, edited
// by the painting tools) and uploads only the region changed since the last upload. Render
// targets (render_target.h) are textures too. Shared as std::shared_ptr.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "math/color.h"
#include "math/color32.h"
#include "math/vector4.h"
#include "render/image.h"

namespace render {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode);
  WrapMode GetWrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode mode);
  // (1 / width, 1 / height, width, height).
  math::Vector4 TexelSize() const;

  // For the renderer: the GL texture to sample, brought up to date (uploaded, resolved);
  // 0 without a GL context.
  virtual unsigned PrepareForSampling() = 0;

 protected:
  Texture(std::string name, int width, int height);
  // Sends filter and wrap to the bound texture when they changed or for a new GL texture.
  void ApplySampling(bool force);

  int width_;
  int height_;

 private:
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  bool sampling_dirty_ = true;
};

class Texture2D final : public Texture {
 public:
  // A texture of the size filled with fill; throws std::invalid_argument for a side below 1
  // or above 8192.
  Texture2D(int width, int height, math::Color32 fill = {255, 255, 255, 255},
            std::string name = "");
  explicit Texture2D(Image image, std::string name = "");
  ~Texture2D() override;

  // A texture from an image file; throws AssetError.
  static std::shared_ptr<Texture2D> LoadPng(const std::filesystem::path& path);
  // Shared 1 x 1 textures: opaque white and black, and transparent black.
  static const std::shared_ptr<Texture2D>& WhiteTexture();
  static const std::shared_ptr<Texture2D>& BlackTexture();
  static const std::shared_ptr<Texture2D>& ClearTexture();

  // ---- pixels (x to the right, y up from the bottom row); edits reach the GPU after Apply()
  math::Color32 GetPixel(int x, int y) const;        // clamped to the edges
  void SetPixel(int x, int y, math::Color32 color);  // ignored outside the texture
  // Bilinear sample at (u, v) in 0..1, clamped, with texel centres at (i + 0.5) / size.
  math::Color GetPixelBilinear(float u, float v) const;
  const Image& Pixels() const { return image_; }
  // Replaces every pixel; the image must have the texture's size (else invalid_argument).
  void SetPixels(const Image& image);
  void Fill(math::Color32 color);
  // Direct access for tools that write many texels; tell MarkChanged what was written.
  math::Color32* MutablePixels() { return image_.pixels.data(); }
  void MarkChanged(int x, int y, int width, int height);
  // Schedules the pixels changed since the last Apply for upload at the next draw.
  void Apply();

  std::vector<std::uint8_t> EncodeToPng() const { return EncodePng(image_); }
  // Texels sent by the last upload: the whole texture the first time, then changed regions.
  std::int64_t LastUploadTexels() const { return last_upload_texels_; }

  unsigned PrepareForSampling() override;

 private:
  struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open; empty when x0 >= x1
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    void Add(int ax0, int ay0, int ax1, int ay1);
  };

  Image image_;
  Region edited_;   // changed, not yet applied
  Region pending_;  // applied, not yet uploaded
  std::uint64_t gpu_generation_ = 0;
  unsigned gl_texture_ = 0;
  std::int64_t last_upload_texels_ = 0;
};

}  // namespace render
