/*
 * Ties the names written in GUI asset files to C++ types, by filling the registry it is given.
 * Enums get a table of text and value, components and records a single name each. The names are
 * plain strings, separate from the C++ identifiers: renaming a class or enumerator leaves existing
 * templates valid as long as its string stays, while changing a string breaks the files that use
 * it. GuiRoot::Create runs this before it loads the first template.
 */
#include "gui/gui_types.h"

#include "gui/authored_widgets.h"
#include "gui/back_button_listener.h"
#include "gui/canvases/dynamic_canvas.h"
#include "gui/canvases/static_canvas.h"
#include "gui/carousel/carousel_types.h"
#include "gui/controllers/connection_element.h"
#include "gui/controllers/message_element.h"
#include "gui/controllers/screen_message.h"
#include "gui/data/action_entry.h"
#include "gui/dialog_tab.h"
#include "gui/dialog_tabs_manager.h"
#include "gui/display_mode.h"
#include "gui/gentle_animation.h"
#include "gui/gui_controller.h"
#include "gui/gui_effect.h"
#include "gui/gui_manager.h"
#include "gui/gui_popup_tweener.h"
#include "gui/label_popup_fx.h"
#include "gui/lookup_maps.h"
#include "gui/modal.h"
#include "gui/particle_cleanup.h"
#include "gui/reward_animator.h"
#include "gui/safe_area.h"
#include "gui/skip_desaturate.h"
#include "gui/special_button.h"
#include "gui/trigger_scene_object.h"
#include "gui/ui_window_popup_fx.h"
#include "tween/ease.h"
#include "ui/canvas_raycaster.h"
#include "ui/rect_mask.h"

namespace Tidewell::Gui {

namespace {

// One table per enum type, so the same text may stand in two of them: "None" is both an animation
// type and a haptic type. A new enumerator needs a row here before a template can name it. The
// strings follow the enumerators' spelling, which keeps assets and code searchable by the same
// word.
void RegisterEnums(assets::Registry& r) {
  using DM = DisplayMode;
  r.RegisterEnum<DM>({{"Persistent", DM::Persistent},
                      {"Screen", DM::Screen},
                      {"DialogAddFront", DM::DialogAddFront},
                      {"DialogCloseOthers", DM::DialogCloseOthers},
                      {"DialogHideScreen", DM::DialogHideScreen},
                      {"Dialog", DM::Dialog}});
  using AT = GuiController::AnimationType;
  // These values name a way of animating, not a component. "Animator" and "GentleAnimation" are
  // also registered as components further down, by a separate call, whereas the component that
  // goes with "PopupTweener" is called "GuiPopupTweener"; the two spellings are not
  // interchangeable.
  r.RegisterEnum<AT>({{"None", AT::None},
                      {"Animator", AT::Animator},
                      {"GentleAnimation", AT::GentleAnimation},
                      {"CrossFade", AT::CrossFade},
                      {"PopupTweener", AT::PopupTweener}});
  using TT = Tidewell::UI::UICanvasGroupBase::TransitionType;
  r.RegisterEnum<TT>({{"MoveTowards", TT::MoveTowards}, {"Lerp", TT::Lerp}});
  // "Sliced" is the type meant for sprites with a border, such as "@rounded/8" from GuiSprites
  // with its border of 9 pixels.
  r.RegisterEnum<ui::ImageType>({{"Simple", ui::ImageType::Simple},
                                 {"Sliced", ui::ImageType::Sliced},
                                 {"Filled", ui::ImageType::Filled}});
  r.RegisterEnum<ui::FillOrigin>(
      {{"Left", ui::FillOrigin::Left}, {"Right", ui::FillOrigin::Right}});
  using TA = ui::TextAnchor;
  // Three rows by three columns, with the vertical part first: "UpperLeft", not "LeftUpper".
  r.RegisterEnum<TA>({{"UpperLeft", TA::UpperLeft},
                      {"UpperCenter", TA::UpperCenter},
                      {"UpperRight", TA::UpperRight},
                      {"MiddleLeft", TA::MiddleLeft},
                      {"MiddleCenter", TA::MiddleCenter},
                      {"MiddleRight", TA::MiddleRight},
                      {"LowerLeft", TA::LowerLeft},
                      {"LowerCenter", TA::LowerCenter},
                      {"LowerRight", TA::LowerRight}});
  r.RegisterEnum<ui::ScaleMode>({{"ConstantPixelSize", ui::ScaleMode::ConstantPixelSize},
                                 {"ScaleWithScreenSize", ui::ScaleMode::ScaleWithScreenSize}});
  using GC = ui::GridLayoutGroup::Constraint;
  r.RegisterEnum<GC>({{"Flexible", GC::Flexible},
                      {"FixedColumnCount", GC::FixedColumnCount},
                      {"FixedRowCount", GC::FixedRowCount}});
  using ST = Tidewell::Playkit::Managers::SoundType;
  // This enum and the haptic one below belong to modules outside the GUI namespace; they are
  // registered here so that GUI templates can name their values.
  r.RegisterEnum<ST>({{"LevelComplete", ST::LevelComplete},
                      {"LevelFailed", ST::LevelFailed},
                      {"ButtonClick", ST::ButtonClick},
                      {"FlipperClick", ST::FlipperClick},
                      {"CollisionSound", ST::CollisionSound}});
  using HT = Quenby::Common::Modules::Vibrations::HapticTypes;
  r.RegisterEnum<HT>({{"Selection", HT::Selection},
                      {"Success", HT::Success},
                      {"Warning", HT::Warning},
                      {"Failure", HT::Failure},
                      {"LightImpact", HT::LightImpact},
                      {"MediumImpact", HT::MediumImpact},
                      {"HeavyImpact", HT::HeavyImpact},
                      {"None", HT::None}});
  using TP = SafeAreaFitter::TargetPlatforms;
  // The text for iOS is written "IOS", like the enumerator.
  r.RegisterEnum<TP>({{"All", TP::All}, {"Android", TP::Android}, {"IOS", TP::IOS}});
  using E = tween::Ease;
  // Linear plus six curve families, each as In, Out and InOut, make 19 rows. GuiPopupTweener picks
  // OutBack in code and does not depend on this table.
  r.RegisterEnum<E>({{"Linear", E::Linear},
                     {"InSine", E::InSine},
                     {"OutSine", E::OutSine},
                     {"InOutSine", E::InOutSine},
                     {"InQuad", E::InQuad},
                     {"OutQuad", E::OutQuad},
                     {"InOutQuad", E::InOutQuad},
                     {"InCubic", E::InCubic},
                     {"OutCubic", E::OutCubic},
                     {"InOutCubic", E::InOutCubic},
                     {"InBack", E::InBack},
                     {"OutBack", E::OutBack},
                     {"InOutBack", E::InOutBack},
                     {"InElastic", E::InElastic},
                     {"OutElastic", E::OutElastic},
                     {"InOutElastic", E::InOutElastic},
                     {"InBounce", E::InBounce},
                     {"OutBounce", E::OutBounce},
                     {"InOutBounce", E::InOutBounce}});
}

// Templates use the plain widget name and get the Authored class behind it: "Image" makes an
// AuthoredImage. GuiTemplates::Instantiate then calls ApplyAuthored on each component that is an
// AuthoredComponent, before activation is released. Registering the bare ui class under such a
// name would leave it out of that step.
void RegisterWidgets(assets::Registry& r) {
  r.RegisterComponent<AuthoredImage>("Image");
  r.RegisterComponent<AuthoredText>("Text");
  r.RegisterComponent<AuthoredButton>("Button");
  r.RegisterComponent<AuthoredCanvas>("Canvas");
  r.RegisterComponent<AuthoredCanvasScaler>("CanvasScaler");
  r.RegisterComponent<AuthoredCanvasGroup>("CanvasGroup");
  // This one and RectMask are registered as the ui classes themselves, with no Authored
  // counterpart.
  r.RegisterComponent<ui::CanvasRaycaster>("CanvasRaycaster");
  r.RegisterComponent<ui::RectMask>("RectMask");
  r.RegisterComponent<AuthoredLayoutElement>("LayoutElement");
  r.RegisterComponent<AuthoredHorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.RegisterComponent<AuthoredVerticalLayoutGroup>("VerticalLayoutGroup");
  r.RegisterComponent<AuthoredGridLayoutGroup>("GridLayoutGroup");
  r.RegisterComponent<AuthoredAnimator>("Animator");
  // The name differs from the class by more than the prefix: templates say "Animation" for the
  // clip list version.
  r.RegisterComponent<AuthoredClipListAnimation>("Animation");
}

// Each string is the last part of the class's qualified name, so templates never mention
// namespaces: Tidewell::Utils::GentleAnimation is just "GentleAnimation". Two classes that share
// that last part would claim the same string, so one of them would need another name here.
void RegisterFramework(assets::Registry& r) {
  using namespace Tidewell::Gui::Controllers;
  using namespace Tidewell::Gui::Controllers::Elements;
  r.RegisterComponent<Canvases::StaticCanvas>("StaticCanvas");
  r.RegisterComponent<Canvases::DynamicCanvas>("DynamicCanvas");
  r.RegisterComponent<GuiManager>("GuiManager");
  r.RegisterComponent<Modal>("Modal");
  r.RegisterComponent<BackButtonListener>("BackButtonListener");
  r.RegisterComponent<Tidewell::Utils::GentleAnimation>("GentleAnimation");
  r.RegisterComponent<GuiPopupTweener>("GuiPopupTweener");
  r.RegisterComponent<Quenby::Common::Modules::UI::UIWindowPopupFx>("UIWindowPopupFx");
  r.RegisterComponent<Quenby::Common::Modules::UI::LabelPopupFx>("LabelPopupFx");
  r.RegisterComponent<Tidewell::Utils::GuiEffect::GuiEffect>("GuiEffect");
  r.RegisterComponent<Tidewell::Utils::Desaturate::SkipDesaturate>("SkipDesaturate");
  // DestroyAfterPlay and DespawnAfterPlay differ by a few letters and come from different
  // namespaces; check which one a template names before changing either.
  r.RegisterComponent<Quenby::Common::Modules::UI::DestroyAfterPlay>("DestroyAfterPlay");
  r.RegisterComponent<DespawnAfterPlay>("DespawnAfterPlay");
  r.RegisterComponent<Quenby::Common::FX::RewardAnimator>("RewardAnimator");
  r.RegisterComponent<Quenby::Common::FX::RewardFX>("RewardFX");
  r.RegisterComponent<ScreenMessage>("ScreenMessage");
  r.RegisterComponent<MessageElement>("MessageElement");
  r.RegisterComponent<ConnectionElement>("ConnectionElement");
  r.RegisterComponent<ConnectingIcon>("ConnectingIcon");
  r.RegisterComponent<DialogTab>("DialogTab");
  r.RegisterComponent<DialogTabsManager>("DialogTabsManager");
  r.RegisterComponent<Tidewell::UI::Tutorial::SpecialButton>("SpecialButton");
  r.RegisterComponent<Quenby::Common::Modules::UI::SafeArea>("SafeArea");
  r.RegisterComponent<SafeAreaFitter>("SafeAreaFitter");
  r.RegisterComponent<TriggerSceneObject>("TriggerSceneObject");
  // From here on the types go in through RegisterRecord: they are registered as data, not as
  // components for a scene object to carry.
  r.RegisterRecord<Data::ActionEntry>("ActionEntry");
  r.RegisterRecord<Data::TabCallbackEntry>("TabCallbackEntry");
  r.RegisterRecord<Tidewell::UI::ColorData>("ColorData");
  r.RegisterRecord<Tidewell::UI::SpriteData>("SpriteData");
  r.RegisterRecord<Tidewell::UI::ColorsMap>("ColorsMap");
  r.RegisterRecord<Tidewell::UI::SpritesMap>("SpritesMap");
}

}  // namespace

// Each GuiRoot::Create calls this on the main database's registry, so a second set-up in one
// process, as in tests, registers the same names again. Keep the functions free of one-time side
// effects for that reason. The carousel keeps its own list, so its types are added there and not
// above.
void RegisterGuiTypes(assets::Registry& registry) {
  RegisterEnums(registry);
  RegisterWidgets(registry);
  RegisterFramework(registry);
  Carousel::RegisterCarouselTypes(registry);
}

}  // namespace Tidewell::Gui
