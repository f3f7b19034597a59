// ui/text.h: a text label: a string (UTF-8, any script its font or the font's fallbacks
// hold, kerned) drawn with a font at a size and colour inside its
// rectangle, aligned to one of nine anchors, wrapped at word boundaries when a line is wider
// than the rectangle. Upper-casing and other formatting are the caller's. Glyphs are
// rasterised at the size the screen shows them (font size times the canvas scale factor).
// One type serves every label of the screens.
#pragma once

#include <memory>
#include <string>

#include "ui/font.h"
#include "ui/graphic.h"

namespace ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // The font; the default font unless one is set (null when none could be loaded).
  std::shared_ptr<Font> GetFont() const;
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
  int FontSize() const { return font_size_; }  // canvas units: the height of a line's em
  void SetFontSize(int size) { font_size_ = size < 1 ? 1 : size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
  float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing) { line_spacing_ = spacing; }
  bool Wrap() const { return wrap_; }  // false: lines run past the rectangle
  void SetWrap(bool wrap) { wrap_ = wrap; }

  // The size the text needs: the widest line unwrapped, and the height of its wrapped lines.
  float PreferredWidth();
  float PreferredHeight();

  std::shared_ptr<render::Texture> MainTexture() const override;
  void PopulateMesh(QuadBuilder& vh) override;

 private:
  int PixelSize() const;
  float UnitsPerPixel() const;

  std::string text_;
  std::shared_ptr<Font> font_;
  int font_size_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float line_spacing_ = 1.0f;
  bool wrap_ = true;
};

}  // namespace ui
