/*
 * Gives UI widgets settings that can be authored as data. Describe binds the authored names to
 * fields, and Apply hands those fields to the setters of the underlying widget, so a changed field
 * has no effect until it is applied. Fonts, animator controllers and clips are loaded on first use
 * and cached by name for the life of the process, shared between widgets. Their load errors are
 * logged and not passed on, so a broken asset leaves the widget's other settings in force. Texts
 * also follow the current language while they are active.
 */
#include "gui/authored_widgets.h"

#include <map>

#include "animation/animation_json.h"
#include "assets/database.h"
#include "assets/load_error.h"
#include "gui/gui_effect.h"
#include "gui/gui_sprites.h"
#include "l10n/localization.h"
#include "logging/log.h"
#include "ui/font.h"

namespace Tidewell::Gui {

namespace {

// Loads each path once and returns the cached font after that. A failed load returns null and
// leaves the slot empty, so the next call for that path tries again.
std::shared_ptr<ui::Font> FontAt(const std::string& path) {
  static std::map<std::string, std::shared_ptr<ui::Font>> fonts;
  auto& slot = fonts[path];
  if (slot) return slot;
  try {
    slot = ui::Font::Load(path);
    // The default font and its own fallbacks stand in for glyphs this font lacks. A font that is
    // itself the default is left alone, or it would fall back to itself.
    if (auto fallback = ui::Font::Default(); fallback && fallback != slot) {
      std::vector<std::shared_ptr<ui::Font>> chain{fallback};
      for (const auto& f : fallback->Fallbacks()) chain.push_back(f);
      slot->SetFallbacks(std::move(chain));
    }
  } catch (const ui::FontError& e) {
    logging::LogError(std::string("gui: ") + e.what() + "; using the default font");
  }
  return slot;
}

std::filesystem::path AssetPath(const std::string& id) {
  return assets::Database::Main().Root() / id;
}

}  // namespace

// ---------------------------------------------------------------- Image

void AuthoredImage::Describe(assets::Fields<AuthoredImage>& f) {
  // The strings are the names used in authored data, so renaming one cuts off existing assets; the
  // members can be renamed freely.
  f.Add("sprite", &AuthoredImage::_sprite)
      .Add("border", &AuthoredImage::_border)
      .Add("color", &AuthoredImage::_color)
      .Add("type", &AuthoredImage::_type)
      .Add("fillAmount", &AuthoredImage::_fillAmount)
      .Add("fillOrigin", &AuthoredImage::_fillOrigin)
      .Add("raycastTarget", &AuthoredImage::_raycastTarget)
      .Add("desaturated", &AuthoredImage::_desaturated);
}

void AuthoredImage::Apply() {
  // An empty name keeps the sprite the image already has.
  if (!_sprite.empty()) SetSprite(GuiSprites::Get(_sprite, _border));
  SetColor(_color);
  SetType(_type);
  SetFillAmount(_fillAmount);
  SetFillOrigin(_fillOrigin);
  SetRaycastTarget(_raycastTarget);
  // Only a true value touches the material; with false it stays as it is.
  if (_desaturated) SetMaterial(Tidewell::Utils::GuiEffect::GuiEffect::DefaultDesaturateMaterial());
}

// ---------------------------------------------------------------- Text

void AuthoredText::Describe(assets::Fields<AuthoredText>& f) {
  f.Add("text", &AuthoredText::_text)
      .Add("term", &AuthoredText::_term)
      .Add("font", &AuthoredText::_font)
      .Add("fontSize", &AuthoredText::_fontSize)
      .Add("alignment", &AuthoredText::_alignment)
      .Add("color", &AuthoredText::_color)
      .Add("lineSpacing", &AuthoredText::_lineSpacing)
      .Add("wrap", &AuthoredText::_wrap)
      .Add("raycastTarget", &AuthoredText::_raycastTarget);
}

// The literal text goes in first and Localize runs last, so a term, when there is one, replaces
// it.
void AuthoredText::Apply() {
  SetText(_text);
  if (!_font.empty()) SetFont(FontAt(_font));
  SetFontSize(_fontSize);
  SetAlignment(_alignment);
  SetColor(_color);
  SetLineSpacing(_lineSpacing);
  SetWrap(_wrap);
  SetRaycastTarget(_raycastTarget);
  Localize();
}

void AuthoredText::SetTerm(std::string term) {
  _term = std::move(term);
  Localize();
}

// Without a term this does nothing, so literal texts survive a language change, and clearing the
// term keeps the text last shown.
void AuthoredText::Localize() {
  if (!_term.empty()) SetText(l10n::Localization::Main().Get(_term));
}

void AuthoredText::OnActivate() {
  Authored<ui::Text>::OnActivate();
  // The current language is replayed at once, which also refreshes a text shown again.
  _language = l10n::Localization::Main().CurrentLanguage().Subscribe(
      [this](const std::string&) { Localize(); });
}

void AuthoredText::OnDeactivate() {
  // Ended before the base class deactivates, the reverse of the order in OnActivate; the callback
  // captures this and must not run on afterwards.
  _language.Dispose();
  Authored<ui::Text>::OnDeactivate();
}

// ---------------------------------------------------------------- Button

void AuthoredButton::Apply() {
  SetInteractable(_interactable);
  // A reference that resolves to nothing keeps the button's present graphic.
  if (ui::Graphic* g = _targetGraphic.Get()) SetTargetGraphic(g);
  SetNormalColor(_normalColor);
  SetPressedColor(_pressedColor);
  SetDisabledColor(_disabledColor);
}

// ---------------------------------------------------------------- canvases

void AuthoredCanvas::Describe(assets::Fields<AuthoredCanvas>& f) {
  f.Add("sortingOrder", &AuthoredCanvas::_sortingOrder)
      .Add("overrideSorting", &AuthoredCanvas::_overrideSorting);
}

void AuthoredCanvas::Apply() {
  SetSortingOrder(_sortingOrder);
  SetOverrideSorting(_overrideSorting);
}

void AuthoredCanvasScaler::Describe(assets::Fields<AuthoredCanvasScaler>& f) {
  f.Add("uiScaleMode", &AuthoredCanvasScaler::_uiScaleMode)
      .Add("scaleFactor", &AuthoredCanvasScaler::_scaleFactor)
      .Add("referenceResolution", &AuthoredCanvasScaler::_referenceResolution)
      .Add("matchWidthOrHeight", &AuthoredCanvasScaler::_matchWidthOrHeight);
}

void AuthoredCanvasScaler::Apply() {
  // All four values are handed over whatever the mode is, so none of them depends on the mode
  // chosen here.
  SetUiScaleMode(_uiScaleMode);
  SetScaleFactor(_scaleFactor);
  SetReferenceResolution(_referenceResolution);
  SetMatchWidthOrHeight(_matchWidthOrHeight);
}

void AuthoredCanvasGroup::Describe(assets::Fields<AuthoredCanvasGroup>& f) {
  f.Add("alpha", &AuthoredCanvasGroup::_alpha)
      .Add("blocksRaycasts", &AuthoredCanvasGroup::_blocksRaycasts)
      .Add("interactable", &AuthoredCanvasGroup::_interactable)
      .Add("ignoreParentGroups", &AuthoredCanvasGroup::_ignoreParentGroups);
}

void AuthoredCanvasGroup::Apply() {
  SetAlpha(_alpha);
  SetBlocksRaycasts(_blocksRaycasts);
  SetInteractable(_interactable);
  SetIgnoreParentGroups(_ignoreParentGroups);
}

// ---------------------------------------------------------------- layout

void AuthoredLayoutElement::Describe(assets::Fields<AuthoredLayoutElement>& f) {
  f.Add("ignoreLayout", &AuthoredLayoutElement::_ignoreLayout)
      .Add("minSize", &AuthoredLayoutElement::_minSize)
      .Add("preferredSize", &AuthoredLayoutElement::_preferredSize)
      .Add("flexibleSize", &AuthoredLayoutElement::_flexibleSize);
}

void AuthoredLayoutElement::Apply() {
  SetIgnoreLayout(_ignoreLayout);
  // Each vector holds a width in x and a height in y: a _minSize of {100, 40} gives a minimum
  // width of 100 and a minimum height of 40.
  SetMinWidth(_minSize.x);
  SetMinHeight(_minSize.y);
  SetPreferredWidth(_preferredSize.x);
  SetPreferredHeight(_preferredSize.y);
  SetFlexibleWidth(_flexibleSize.x);
  SetFlexibleHeight(_flexibleSize.y);
}

void AuthoredGridLayoutGroup::Describe(assets::Fields<AuthoredGridLayoutGroup>& f) {
  f.Add("padding", &AuthoredGridLayoutGroup::_padding)
      .Add("cellSize", &AuthoredGridLayoutGroup::_cellSize)
      .Add("spacing", &AuthoredGridLayoutGroup::_spacing)
      .Add("constraint", &AuthoredGridLayoutGroup::_constraint)
      .Add("constraintCount", &AuthoredGridLayoutGroup::_constraintCount)
      .Add("childAlignment", &AuthoredGridLayoutGroup::_childAlignment);
}

void AuthoredGridLayoutGroup::Apply() {
  // The components go to SetPadding in the order x, y, z, w, so authored values must follow the
  // order it expects.
  SetPadding({_padding.x, _padding.y, _padding.z, _padding.w});
  SetCellSize(_cellSize);
  SetSpacing(_spacing);
  SetConstraint(_constraint);
  SetConstraintCount(_constraintCount);
  SetChildAlignment(_childAlignment);
}

// ---------------------------------------------------------------- animation

void AuthoredAnimator::Describe(assets::Fields<AuthoredAnimator>& f) {
  f.Add("controller", &AuthoredAnimator::_controller)
      .Add("speed", &AuthoredAnimator::_speed)
      .Add("unscaledTime", &AuthoredAnimator::_unscaledTime);
}

void AuthoredAnimator::Apply() {
  SetSpeed(_speed);
  SetUnscaledTime(_unscaledTime);
  // Speed and time mode are already set, so an animator without a controller still has them.
  if (_controller.empty()) return;
  static std::map<std::string, std::shared_ptr<const animation::AnimatorController>> loaded;
  auto& slot = loaded[_controller];
  try {
    // If loading throws, the slot stays null and SetController is skipped; the next animator
    // naming this id tries the file again.
    if (!slot) slot = animation::LoadController(AssetPath(_controller));
    SetController(slot);
  } catch (const assets::LoadError& e) {
    logging::LogError(std::string("gui: ") + e.what());
  }
}

void AuthoredClipListAnimation::Describe(assets::Fields<AuthoredClipListAnimation>& f) {
  f.Add("clips", &AuthoredClipListAnimation::_clips)
      .Add("playAutomatically", &AuthoredClipListAnimation::_playAutomatically)
      .Add("unscaledTime", &AuthoredClipListAnimation::_unscaledTime);
}

void AuthoredClipListAnimation::Apply() {
  static std::map<std::string, std::shared_ptr<const animation::AnimationClip>> loaded;
  SetPlayAutomatically(_playAutomatically);
  SetUnscaledTime(_unscaledTime);
  // The try block sits inside the loop, so a clip that fails to load is logged and those after it
  // are still added.
  for (const std::string& id : _clips) {
    auto& slot = loaded[id];
    try {
      if (!slot) slot = animation::LoadClip(AssetPath(id));
      AddClip(slot);
    } catch (const assets::LoadError& e) {
      logging::LogError(std::string("gui: ") + e.what());
    }
  }
}

}  // namespace Tidewell::Gui
