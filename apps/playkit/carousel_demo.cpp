/*
 * Shows the carousel widgets at work and drives them by script. Start registers two controllers
 * and shows the screen: a picker of ten thousand level cards, a row of skin cards with dots, and a
 * coin count. Its menu button opens a dialog with a command list, whose coin entry reaches back to
 * the screen through the GUI manager. AfterFrame then plays the user: keyed on the frame number,
 * it injects drags and clicks and takes pictures between them. Its steps compare frame numbers
 * exactly, so the caller has to pass consecutive frames, or a press, release or picture is lost.
 */
#include "carousel_demo.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "assets/database.h"
#include "engine/scene_object.h"
#include "frame/indexed_format.h"
#include "gui/carousel/carousel.h"
#include "gui/carousel/carousel_item.h"
#include "gui/carousel/carousel_list.h"
#include "gui/carousel/carousel_vertical_scroller.h"
#include "gui/custom_scroller/card_circle_layout.h"
#include "gui/gui_controller.h"
#include "gui/gui_root.h"
#include "gui/gui_sprites.h"
#include "gui/gui_templates.h"
#include "gui/gui_types.h"
#include "gui/special_button.h"
#include "gui_demo.h"
#include "l10n/localization.h"
#include "logging/log.h"
#include "math/color.h"
#include "math/html_color.h"
#include "render/errors.h"
#include "render/screenshot.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/pointer_input.h"
#include "ui/rect_layout.h"
#include "ui/text.h"

namespace Tidewell::Playkit::Demo {

using Tidewell::Gui::Carousel::Carousel;
using Tidewell::Gui::Carousel::CarouselItem;
using Tidewell::Gui::Carousel::CarouselList;
using Tidewell::Gui::Carousel::CarouselVerticalScroller;
using Tidewell::Gui::Carousel::ICarouselItem;
using Tidewell::Gui::Carousel::TemplateCarouselFactory;
using Tidewell::UI::Tutorial::SpecialButton;

namespace {

constexpr int kLevels = 10000;
constexpr int kCurrentLevel = 11;  // the index of the level being played: LEVEL 12
// Build indexes Palette() by skin number without wrapping, so this may not exceed the palette's
// eight entries. The dots are made from the same count.
constexpr int kSkins = 8;

// The paint schemes the cards are coloured in.
const std::array<math::Color, 8>& Palette() {
  // Parsed once, on the first call; the reference handed out stays valid afterwards.
  static const std::array<math::Color, 8> colours = [] {
    std::array<math::Color, 8> out{};
    const char* html[] = {"#FF5E9C", "#3FB8FF", "#FFC23F", "#39C46B",
                          "#9B6BFF", "#FF7A3D", "#2EC4B6", "#FF5A5F"};
    // The loop is bounded by the array, not by the strings, so both need the same length. A string
    // that does not parse becomes white.
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = math::ParseHtmlColor(html[i]).value_or(math::Color::kWhite);
    return out;
  }();
  return colours;
}

math::Color Html(const char* html) {
  return math::ParseHtmlColor(html).value_or(math::Color::kWhite);
}

std::string Term(const char* term) {
  return l10n::Localization::Main().Get(term);
}

// Null when the path is not found; callers test for it, so a card may lack a part.
engine::RectTransform* RectAt(engine::SceneObject& root, const char* path) {
  engine::SceneObject* o = root.FindChild(path);
  return o ? ui::AsRect(o->GetTransform()) : nullptr;
}
// Null both when the path is not found and when the object there has no T, so callers need a
// single test.
template <class T>
T* At(engine::SceneObject& root, const char* path) {
  engine::SceneObject* o = root.FindChild(path);
  return o ? o->GetComponent<T>() : nullptr;
}

// Corners 0 and 2 lie on a diagonal, so their mean is the middle wherever the pivot is: (100, 200)
// and (300, 500) give (200, 350).
math::Vector2 ScreenCentre(engine::RectTransform& rect) {
  const auto c = ui::GetWorldCorners(rect);
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace

// A level's card: its number, its room's colour, how much of it is painted, and a badge.
class LevelCardView : public CarouselItem<int> {
 public:
  explicit LevelCardView(engine::SceneObject& view) : CarouselItem(view) {}

 protected:
  // Each part is set for the locked and the unlocked case alike, so showing another index in the
  // same view leaves nothing of the former level behind.
  void Show(const int& index) override {
    engine::SceneObject& card = *View();
    // With kCurrentLevel at 11, index 10 is done, 11 is current and 12 is the first locked one.
    const bool done = index < kCurrentLevel, current = index == kCurrentLevel;
    const bool locked = !done && !current;
    // The colours repeat every eight levels: index 11 takes palette entry 3.
    const math::Color scheme = Palette()[static_cast<std::size_t>(index) % Palette().size()];
    if (auto* title = At<ui::Text>(card, "Title")) {
      title->SetText(Tidewell::Utils::FormatIndexedValues(Term("STR_LEVEL_N"), index + 1));
      title->SetColor(locked ? Html("#A99FC2") : Html("#3A2E5C"));
    }
    if (auto* face = At<ui::Image>(card, "Face"))
      face->SetColor(locked ? Html("#F7F3FB") : Html("#FFFFFF"));
    if (auto* thumb = At<ui::Image>(card, "Thumb"))
      thumb->SetColor(locked ? Html("#DDD6E8") : scheme);
    const float painted = done ? 1.0f : (current ? 0.65f : 0.0f);
    if (engine::SceneObject* track = card.FindChild("Track")) track->SetActive(!locked);
    // The width is held at 32 or more. A done card gets 268 and the current one 268 * 0.65 =
    // 174.2; a locked card comes out at the minimum, but its track is hidden.
    if (engine::RectTransform* fill = RectAt(card, "Track/Fill"))
      fill->SetSizeDelta({std::max(32.0f, 268 * painted), fill->SizeDelta().y});
    // Rounding instead of truncating keeps a float product just below a whole number from showing
    // one per cent too little.
    if (auto* percent = At<ui::Text>(card, "Percent")) {
      percent->SetText(locked ? ""
                              : std::to_string(static_cast<int>(std::lround(painted * 100))) + "%");
    }
    if (engine::SceneObject* note = card.FindChild("Locked")) note->SetActive(locked);
    if (auto* note = At<ui::Text>(card, "Locked")) note->SetText(Term("STR_LOCKED"));
    if (engine::SceneObject* badge = card.FindChild("Badge")) badge->SetActive(!locked);
    if (auto* badge = At<ui::Image>(card, "Badge"))
      badge->SetColor(done ? Html("#FFC23F") : Html("#FF7A3D"));
    // A locked card gets the arrow as well, which does not show because its badge is inactive.
    if (auto* glyph = At<ui::Text>(card, "Badge/Glyph")) glyph->SetText(done ? "★" : "▶");
  }
};

class CarouselDemoDialog;

// The level picker over the skin cards.
class CarouselDemoScreen : public Tidewell::Gui::GuiController {
 public:
  // Pairs each field with its name for the asset system; the base class adds its own fields first.
  static void Describe(assets::Fields<CarouselDemoScreen>& f) {
    GuiController::Describe(f);
    f.Add("_levels", &CarouselDemoScreen::_levels)
        .Add("_levelCard", &CarouselDemoScreen::_levelCard)
        .Add("_levelText", &CarouselDemoScreen::_levelText)
        .Add("_skins", &CarouselDemoScreen::_skins)
        .Add("_skinCard", &CarouselDemoScreen::_skinCard)
        .Add("_dots", &CarouselDemoScreen::_dots)
        .Add("_coinsText", &CarouselDemoScreen::_coinsText)
        .Add("_menuButton", &CarouselDemoScreen::_menuButton);
  }

  // These getters return null while the field is unassigned, and AfterFrame checks for that before
  // it uses them.
  CarouselVerticalScroller* Levels() const { return _levels.Get(); }
  Tidewell::Gui::CardCircleLayout* Skins() const { return _skins.Get(); }
  SpecialButton* MenuButton() const { return _menuButton.Get(); }
  // Changes the amount and its label together; the dialog's "Add 500 coins" entry comes through
  // here.
  void AddCoins(int amount) {
    _coins += amount;
    ShowCoins();
  }

 protected:
  void Init() override;
  void OnAfterFrame() override { FollowCentredLevel(); }

 private:
  void Build();
  void ShowCoins() {
    if (ui::Text* text = _coinsText.Get()) text->SetText(std::to_string(_coins));
  }
  // The top badge names the level whose card is nearest the middle of the picker.
  void FollowCentredLevel() {
    // Runs after each frame and measures where the cards are, so it follows drags, flicks and
    // snapping alike without being told of them.
    CarouselVerticalScroller* levels = _levels.Get();
    if (!_carousel || !levels || !_levelText) return;
    const float middle = ScreenCentre(*levels->ViewRect()).y;
    std::optional<int> nearest;
    float best = 1e9f;
    // Only the live cards are visited, not all ten thousand levels. The strict comparison lets the
    // first card visited win a tie, and with no usable card `nearest` stays empty.
    _carousel->ForEachLiveItem([&](const ICarouselItem<int>& item, int index) {
      engine::RectTransform* rect = item.Rect();
      if (!rect) return;
      const float distance = std::fabs(ScreenCentre(*rect).y - middle);
      if (distance < best) {
        best = distance;
        nearest = index;
      }
    });
    // The text is set only when the level changes. An empty _shownLevel differs from any index, so
    // the first level found is always written, even index 0.
    if (!nearest || nearest == _shownLevel) return;
    _shownLevel = nearest;
    _levelText->SetText(Tidewell::Utils::FormatIndexedValues(Term("STR_LEVEL_N"), *nearest + 1));
  }

  engine::Ref<CarouselVerticalScroller> _levels;
  std::shared_ptr<const assets::Template> _levelCard;
  engine::Ref<ui::Text> _levelText;
  engine::Ref<Tidewell::Gui::CardCircleLayout> _skins;
  std::shared_ptr<const assets::Template> _skinCard;
  engine::Ref<engine::RectTransform> _dots;
  engine::Ref<ui::Text> _coinsText;
  engine::Ref<SpecialButton> _menuButton;

  // The carousel is given a pointer to this vector. Being declared before _carousel, it is
  // destroyed after it; keep that order.
  std::vector<int> _levelData;
  // Null until Build succeeds in making it, which needs both _levels and _levelCard.
  std::unique_ptr<Carousel<int>> _carousel;
  std::optional<int> _shownLevel;
  int _coins = 1250;
};

// The developer list in a dialog: a CarouselList of commands.
class CarouselDemoDialog : public Tidewell::Gui::GuiController {
 public:
  static void Describe(assets::Fields<CarouselDemoDialog>& f) {
    GuiController::Describe(f);
    f.Add("_list", &CarouselDemoDialog::_list)
        .Add("_closeButton", &CarouselDemoDialog::_closeButton);
  }
  CarouselList* List() const { return _list.Get(); }

 protected:
  void Init() override;

 private:
  void Say(const std::string& text) {
    if (Manager()) Manager()->ShowMessage(text);
  }

  engine::Ref<CarouselList> _list;
  engine::Ref<SpecialButton> _closeButton;
  // Index into the four quality names; the click handler keeps it within 0 to 3.
  int _quality = 1;
  bool _sound = true, _vibration = false;
};

void CarouselDemoScreen::Init() {
  // Once a carousel exists, a further Init does not add the cards and dots a second time.
  if (!_carousel) Build();
  ShowCoins();
  if (_menuButton)
    ButtonBindings().Add(_menuButton->Clicks().Subscribe([this] {
      if (Manager())
        Manager()->Show<CarouselDemoDialog>(Tidewell::Gui::DisplayMode::DialogAddFront);
    }));
  if (_skins)
    LifetimeDisposables().Add(_skins->Selected().Subscribe([this](int selected) {
      // Dots are matched to skins by child order, which is the order Build creates them in. All
      // are recoloured, so the former selection is cleared in the same pass.
      if (engine::RectTransform* dots = _dots.Get())
        for (std::size_t i = 0; i < dots->Owner().ChildCount(); ++i)
          if (auto* dot = dots->Owner().Child(i)->GetComponent<ui::Image>())
            dot->SetColor(static_cast<int>(i) == selected ? Html("#FF7A3D") : Html("#E2D3C6"));
    }));
}

// The level picker, the skins and the dots are built independently: an unassigned field leaves out
// its own part only.
void CarouselDemoScreen::Build() {
  CarouselVerticalScroller* levels = _levels.Get();
  if (levels && _levelCard) {
    // Each entry's value equals its position, and LevelCardView takes that value as the level
    // index.
    for (int i = 0; i < kLevels; ++i) _levelData.push_back(i);
    auto factory = std::make_shared<TemplateCarouselFactory<int>>(
        Tidewell::Gui::GuiTemplates::ItemTemplateOf(_levelCard),
        [](engine::SceneObject& view) -> std::unique_ptr<ICarouselItem<int>> {
          return std::make_unique<LevelCardView>(view);
        });
    _carousel = std::make_unique<Carousel<int>>(*levels, factory, nullptr, std::nullopt, 2);
    // The card above the current one at the top: the snap then settles the current one in
    // the middle.
    _carousel->Init(&_levelData, false, nullptr, kCurrentLevel - 1);
  }
  Tidewell::Gui::CardCircleLayout* skins = _skins.Get();
  engine::RectTransform* cards = skins ? skins->CardsRoot() : nullptr;
  if (cards && _skinCard) {
    for (int i = 0; i < kSkins; ++i) {
      engine::SceneObject& card =
          Tidewell::Gui::GuiTemplates::Instantiate(*_skinCard, &cards->Owner());
      card.SetName("Skin " + std::to_string(i));
      if (auto* ball = At<ui::Image>(card, "Ball"))
        ball->SetColor(Palette()[static_cast<std::size_t>(i)]);
      // The first skin is free and the others cost 250 times their index: 250 for skin 1, up to
      // 1750 for skin 7.
      const bool free = i == 0;
      if (auto* price = At<ui::Text>(card, "Price/Label"))
        price->SetText(free ? Term("STR_FREE") : std::to_string(250 * i));
      if (engine::SceneObject* coin = card.FindChild("Price/Coin")) coin->SetActive(!free);
      // Without the coin the label sits at 0; beside a coin it moves 16 to the right. The
      // template's height is kept.
      if (engine::RectTransform* label = RectAt(card, "Price/Label"))
        label->SetAnchoredPosition({free ? 0.0f : 16.0f, label->AnchoredPosition().y});
    }
    // Comes after the loop so that the layout sees all the cards.
    skins->Arrange();
  }
  if (engine::RectTransform* dots = _dots.Get()) {
    for (int i = 0; i < kSkins; ++i) {
      engine::SceneObject& dot = Owner().GetEngine().CreateRectObject("Dot", &dots->Owner());
      static_cast<engine::RectTransform&>(dot.GetTransform()).SetSizeDelta({18, 18});
      auto& image = dot.AddComponent<ui::Image>();
      image.SetSprite(Tidewell::Gui::GuiSprites::Get("@circle/9"));
      image.SetColor(Html("#E2D3C6"));
      // The dots are display only and must not catch presses.
      image.SetRaycastTarget(false);
    }
  }
}

void CarouselDemoDialog::Init() {
  if (_closeButton) ButtonBindings().Add(_closeButton->Clicks().Subscribe([this] { Close(); }));
  CarouselList* list = _list.Get();
  if (!list) return;
  static const char* kQuality[] = {"Low", "Medium", "High", "Ultra"};
  // Reads _quality when called, so the same lambda serves the first label and the later ones.
  auto quality = [this] { return std::string("Quality: ") + kQuality[_quality]; };
  auto on_off = [](const char* name, bool on) {
    return std::string(name) + (on ? ": ON" : ": OFF");
  };
  // Looked up at the moment of the click, since the screen may not be there; the result can be
  // null.
  auto screen = [this] { return Manager() ? Manager()->TryGet<CarouselDemoScreen>() : nullptr; };
  // Positions matter here: the handler below knows entries 3, 4 and 5 by index, and AfterFrame
  // clicks entry 2. Inserting an entry above them means changing those numbers too. Entries with a
  // null action are served by that handler.
  list->SetEntries({
      {"Next level", [this] { Say("Next level"); }},
      {"Previous level", [this] { Say("Previous level"); }},
      {"Add 500 coins",
       [this, screen] {
         if (auto* s = screen()) s->AddCoins(500);
         Say("+500 coins");
       }},
      {quality(), nullptr},
      {on_off("Sound", _sound), nullptr},
      {on_off("Vibration", _vibration), nullptr},
      {"Win the level", [this] { Say("Level won"); }},
      {"Fail the level", [this] { Say("Level failed"); }},
      {"Unlock every skin", [this] { Say("Every skin unlocked"); }},
      {"Show the rate-us dialog", [this] { Say("Rate us"); }},
      {"Give the offline bonus", [this] { Say("Offline bonus"); }},
      {"Show connecting", [this] { Say("Connecting..."); }},
      {"Reset progress", [this] { Say("Progress reset"); }},
      {"Clear stored settings", [this] { Say("Settings cleared"); }},
  });
  // Entries that show a state relabel themselves.
  ButtonBindings().Add(list->Clicked().Subscribe([this, list, quality, on_off](std::size_t index) {
    if (index == 3) {
      // Wraps around: from Medium (1) to High, Ultra, then Low again.
      _quality = (_quality + 1) % 4;
      list->SetLabel(3, quality());
    } else if (index == 4) {
      _sound = !_sound;
      list->SetLabel(4, on_off("Sound", _sound));
    } else if (index == 5) {
      _vibration = !_vibration;
      list->SetLabel(5, on_off("Vibration", _vibration));
    }
  }));
}

}  // namespace Tidewell::Playkit::Demo

namespace demo {

using Tidewell::Playkit::Demo::CarouselDemoDialog;
using Tidewell::Playkit::Demo::CarouselDemoScreen;

struct CarouselDemo::State {
  Tidewell::Gui::GuiManager* gui = nullptr;
  std::filesystem::path screenshot_dir;
};

// Defined here, where State is complete, because destroying state_ needs the full type.
CarouselDemo::~CarouselDemo() = default;

// Returns null when the GUI cannot be set up. The controllers are registered during the setup,
// before Show asks for one by type.
std::unique_ptr<CarouselDemo> CarouselDemo::Start(engine::Engine& engine,
                                                  const CarouselDemoOptions& options) {
  (void)engine;
  Tidewell::Gui::GuiManager* gui =
      SetUpDemoGui("gui/carousel/demo", options.language, [](assets::Registry& registry) {
        Tidewell::Gui::RegisterController<CarouselDemoScreen>(registry);
        Tidewell::Gui::RegisterController<CarouselDemoDialog>(registry);
      });
  if (!gui) return nullptr;
  auto demo = std::unique_ptr<CarouselDemo>(new CarouselDemo());
  demo->state_ = std::make_unique<State>();
  demo->state_->gui = gui;
  demo->state_->screenshot_dir = options.screenshot_dir;
  // The fade group is made opaque before the screen is shown and told to fade out only afterwards,
  // so the screen appears from behind the cover.
  if (ui::CanvasGroup* fade = gui->GetStaticCanvas()->FadeCanvasGroup()) fade->SetAlpha(1);
  gui->Show<CarouselDemoScreen>(Tidewell::Gui::DisplayMode::Screen);
  gui->Contract()->DoFadeOut.Execute({0.5f, nullptr});
  return demo;
}

void CarouselDemo::AfterFrame(int frame) {
  Tidewell::Gui::GuiManager* gui = state_->gui;
  auto picture = [&](const char* name) { TakePicture(state_->screenshot_dir, name, pictures_); };
  // Both controllers are looked up anew on each call, as either may be absent; the steps that need
  // them are then skipped.
  auto* screen = gui->TryGet<CarouselDemoScreen>();
  auto centre_of = [](engine::RectTransform* rect) -> std::optional<math::Vector2> {
    if (!rect) return std::nullopt;
    return ScreenCentreOf(rect->Owner());
  };
  // One injected drag: press at `from` on frame `start`, then `steps` moves of `by` a frame.
  auto drag = [&](int start, std::optional<math::Vector2> from, math::Vector2 by, int steps) {
    // The start point is measured again each frame, so it should come from a rect that stays put
    // during the drag, such as a viewport, not from the content that scrolls.
    if (!from) return;
    if (frame == start) ui::PointerInput::InjectDown(*from);
    if (frame > start && frame <= start + steps)
      ui::PointerInput::InjectMove(*from + by * static_cast<float>(frame - start));
    // Released where the last move ended, so letting go adds no jump of its own.
    if (frame == start + steps + 1)
      ui::PointerInput::InjectUp(*from + by * static_cast<float>(steps));
  };
  // The press falls on frame 50, the moves on 51 to 57 up to an offset of 7 * 46 = 322, and the
  // release on 58. The frame window has to include the release, or the finger stays down.
  if (screen && frame >= 50 && frame <= 60) {
    // A flick up the level picker, then a short, slow swipe of the skins to the left.
    drag(50, centre_of(screen->Levels() ? screen->Levels()->ViewRect() : nullptr), {0, 46}, 7);
  }
  // Pressed on 80, moved on 81 to 84 to an offset of -88, released on 85.
  if (screen && frame >= 80 && frame <= 90)
    drag(80,
         centre_of(screen->Skins() ? ui::AsRect(screen->Skins()->Owner().GetTransform()) : nullptr),
         {-22, 0}, 4);
  auto* dialog = gui->TryGet<CarouselDemoDialog>();
  auto* list = dialog ? dialog->List() : nullptr;
  switch (frame) {
    case kScreenFrame:
      picture("carousel_screen.png");
      break;
    case kScrolledFrame:
      picture("carousel_scrolled.png");
      break;
    // Three frames after the picture, so that the picture still shows the screen without the
    // dialog.
    case kScrolledFrame + 3:
      if (screen && screen->MenuButton())
        if (auto at = centre_of(ui::AsRect(screen->MenuButton()->Owner().GetTransform())))
          ui::PointerInput::InjectClick(*at);
      break;
    case kListFrame:
      picture("carousel_list.png");
      break;
    case kListFrame + 3:
      // "Add 500 coins", the third entry.
      if (list)
        for (auto [view, index] : list->Views())
          if (index == 2 && view)
            if (auto at = centre_of(ui::AsRect(view->GetTransform())))
              ui::PointerInput::InjectClick(*at);
      break;
    default:
      break;
  }
  // With eight steps the release comes at kListFrame + 17, inside this window, at an offset of 8 *
  // 38 = 304.
  if (list && frame >= kListFrame + 8 && frame <= kListFrame + 20)
    drag(kListFrame + 8, centre_of(list->Scroller() ? list->Scroller()->ViewRect() : nullptr),
         {0, 38}, 8);
  if (frame == kListScrolledFrame) picture("carousel_list_scrolled.png");
}

}  // namespace demo
