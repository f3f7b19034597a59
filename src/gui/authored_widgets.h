// gui/authored_widgets.h: the platform UI widgets as GUI templates write them. Each type here
// is the platform widget itself (an Image is a ui::Image, found by GetComponent<ui::Image>())
// plus the values a template sets, named as templates write them:
//   {"type": "Image", "fields": {"sprite": "@rounded/32", "color": "#FFB84DFF", "type": "Sliced"}}
//   {"type": "Text", "fields": {"term": "STR_PLAY", "fontSize": 56, "alignment": "MiddleCenter"}}
// The values are applied in one step: before any callback of the object when the template is
// built through GuiTemplates (gui/gui_templates.h), otherwise when the widget is created.
// Fields left out keep the widget's defaults. RegisterGuiTypes (gui/gui_types.h) registers them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animation/animator.h"
#include "animation/clip_list_animation.h"
#include "assets/fields.h"
#include "engine/ref.h"
#include "math/color.h"
#include "math/vector2.h"
#include "math/vector4.h"
#include "rx/disposable.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/canvas_scaler.h"
#include "ui/image.h"
#include "ui/layout_element.h"
#include "ui/layout_group.h"
#include "ui/text.h"

namespace Tidewell::Gui {

// A component whose template values are applied once (see the header comment).
class AuthoredComponent {
 public:
  void ApplyAuthored() {
    if (_applied) return;
    _applied = true;
    Apply();
  }

 protected:
  ~AuthoredComponent() = default;
  virtual void Apply() = 0;  // sets the template values on the widget

 private:
  bool _applied = false;
};

template <class Widget>
class Authored : public Widget, public AuthoredComponent {
 protected:
  void OnCreate() override {
    ApplyAuthored();
    Widget::OnCreate();
  }
};

class AuthoredImage : public Authored<ui::Image> {
 public:
  static void Describe(assets::Fields<AuthoredImage>& f);

 protected:
  void Apply() override;

 private:
  std::string _sprite;    // a GuiSprites id; "" for a plain colour
  math::Vector4 _border;  // nine-slice border of an image file (left, bottom, right, top)
  math::Color _color = math::Color::kWhite;
  ui::ImageType _type = ui::ImageType::Simple;
  float _fillAmount = 1;
  ui::FillOrigin _fillOrigin = ui::FillOrigin::Left;
  bool _raycastTarget = true;
  bool _desaturated = false;  // drawn grey through the desaturating material
};

// A text; with a term its text is the term's localised text, following language changes.
class AuthoredText : public Authored<ui::Text> {
 public:
  static void Describe(assets::Fields<AuthoredText>& f);

  const std::string& Term() const { return _term; }
  // Shows the term's localised text from now on; "" keeps the current text and stops
  // following the language.
  void SetTerm(std::string term);

 protected:
  void Apply() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Localize();

  std::string _text;
  std::string _term;
  std::string _font;  // a font file; "" for the default font
  int _fontSize = 14;
  ui::TextAnchor _alignment = ui::TextAnchor::UpperLeft;
  math::Color _color = math::Color::kWhite;
  float _lineSpacing = 1;
  bool _wrap = true;
  bool _raycastTarget = true;
  rx::Disposable _language;
};

class AuthoredButton : public Authored<ui::Button> {
 public:
  static void Describe(assets::Fields<AuthoredButton>& f) { DescribeButton(f); }
  // The button's fields, for types derived from it.
  template <class T>
  static void DescribeButton(assets::Fields<T>& f) {
    f.Add("interactable", &AuthoredButton::_interactable)
        .Add("targetGraphic", &AuthoredButton::_targetGraphic)
        .Add("normalColor", &AuthoredButton::_normalColor)
        .Add("pressedColor", &AuthoredButton::_pressedColor)
        .Add("disabledColor", &AuthoredButton::_disabledColor);
  }

 protected:
  void Apply() override;

 private:
  bool _interactable = true;
  engine::Ref<ui::Graphic> _targetGraphic;
  math::Color _normalColor = math::Color::kWhite;
  math::Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
  math::Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class AuthoredCanvas : public Authored<ui::Canvas> {
 public:
  static void Describe(assets::Fields<AuthoredCanvas>& f);

 protected:
  void Apply() override;

 private:
  int _sortingOrder = 0;
  bool _overrideSorting = false;
};

class AuthoredCanvasScaler : public Authored<ui::CanvasScaler> {
 public:
  static void Describe(assets::Fields<AuthoredCanvasScaler>& f);

 protected:
  void Apply() override;

 private:
  ui::ScaleMode _uiScaleMode = ui::ScaleMode::ConstantPixelSize;
  float _scaleFactor = 1;
  math::Vector2 _referenceResolution{720, 1280};
  float _matchWidthOrHeight = 0;
};

class AuthoredCanvasGroup : public Authored<ui::CanvasGroup> {
 public:
  static void Describe(assets::Fields<AuthoredCanvasGroup>& f);

 protected:
  void Apply() override;

 private:
  float _alpha = 1;
  bool _blocksRaycasts = true;
  bool _interactable = true;
  bool _ignoreParentGroups = false;
};

class AuthoredLayoutElement : public Authored<ui::LayoutElement> {
 public:
  static void Describe(assets::Fields<AuthoredLayoutElement>& f);

 protected:
  void Apply() override;

 private:
  bool _ignoreLayout = false;
  math::Vector2 _minSize{-1, -1};
  math::Vector2 _preferredSize{-1, -1};
  math::Vector2 _flexibleSize{-1, -1};
};

// A row or a column.
template <class Group>
class AuthoredLinearLayout : public Authored<Group> {
 public:
  static void Describe(assets::Fields<AuthoredLinearLayout>& f) {
    f.Add("padding", &AuthoredLinearLayout::_padding)
        .Add("spacing", &AuthoredLinearLayout::_spacing)
        .Add("childAlignment", &AuthoredLinearLayout::_childAlignment)
        .Add("childControlWidth", &AuthoredLinearLayout::_controlWidth)
        .Add("childControlHeight", &AuthoredLinearLayout::_controlHeight)
        .Add("childForceExpandWidth", &AuthoredLinearLayout::_expandWidth)
        .Add("childForceExpandHeight", &AuthoredLinearLayout::_expandHeight);
  }

 protected:
  void Apply() override {
    this->SetPadding({_padding.x, _padding.y, _padding.z, _padding.w});
    this->SetSpacing(_spacing);
    this->SetChildAlignment(_childAlignment);
    this->SetChildControlWidth(_controlWidth);
    this->SetChildControlHeight(_controlHeight);
    this->SetChildForceExpandWidth(_expandWidth);
    this->SetChildForceExpandHeight(_expandHeight);
  }

 private:
  math::Vector4 _padding;  // left, right, top, bottom
  float _spacing = 0;
  ui::TextAnchor _childAlignment = ui::TextAnchor::UpperLeft;
  bool _controlWidth = false, _controlHeight = false;
  bool _expandWidth = true, _expandHeight = true;
};
using AuthoredHorizontalLayoutGroup = AuthoredLinearLayout<ui::HorizontalLayoutGroup>;
using AuthoredVerticalLayoutGroup = AuthoredLinearLayout<ui::VerticalLayoutGroup>;

class AuthoredGridLayoutGroup : public Authored<ui::GridLayoutGroup> {
 public:
  static void Describe(assets::Fields<AuthoredGridLayoutGroup>& f);

 protected:
  void Apply() override;

 private:
  math::Vector4 _padding;  // left, right, top, bottom
  math::Vector2 _cellSize{100, 100};
  math::Vector2 _spacing;
  ui::GridLayoutGroup::Constraint _constraint = ui::GridLayoutGroup::Constraint::Flexible;
  int _constraintCount = 2;
  ui::TextAnchor _childAlignment = ui::TextAnchor::UpperLeft;
};

// An animator playing a controller file (an asset id).
class AuthoredAnimator : public Authored<animation::Animator> {
 public:
  static void Describe(assets::Fields<AuthoredAnimator>& f);

 protected:
  void Apply() override;

 private:
  std::string _controller;
  float _speed = 1;
  bool _unscaledTime = false;
};

// A clip-list animation of clip files (asset ids), in list order.
class AuthoredClipListAnimation : public Authored<animation::ClipListAnimation> {
 public:
  static void Describe(assets::Fields<AuthoredClipListAnimation>& f);

 protected:
  void Apply() override;

 private:
  std::vector<std::string> _clips;
  bool _playAutomatically = false;
  bool _unscaledTime = false;
};

}  // namespace Tidewell::Gui
