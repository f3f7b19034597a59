// gui/dialog_tab.h: one tab of a tabbed dialog: its button, the view shown while selected and
// the one shown otherwise; a disabled tab's deselected view is desaturated and its button
// cannot be pressed. DialogTabsManager (gui/dialog_tabs_manager.h) switches between tabs.
#pragma once

#include <string>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/button.h"

namespace Tidewell::Gui::Controllers::Elements {

class DialogTab : public engine::Behaviour {
 public:
  virtual bool Selected() const { return _selected; }
  virtual void SetSelected(bool selected);
  // Named apart from the component's own enabled switch, which it is not.
  virtual bool TabEnabled() const { return _enabled; }
  virtual void SetTabEnabled(bool enabled);
  ui::Button* Button() const { return _button.Get(); }
  const std::string& Id() const { return _id; }

  static void Describe(assets::Fields<DialogTab>& f) {
    f.Add("_id", &DialogTab::_id)
        .Add("_button", &DialogTab::_button)
        .Add("_selectedView", &DialogTab::_selectedView)
        .Add("_deselectedView", &DialogTab::_deselectedView)
        .Add("_selected", &DialogTab::_selected)
        .Add("_enabled", &DialogTab::_enabled);
  }

 private:
  std::string _id;
  engine::Ref<ui::Button> _button;
  engine::Ref<engine::SceneObject> _selectedView;
  engine::Ref<engine::SceneObject> _deselectedView;
  bool _selected = false;
  bool _enabled = true;
};

}  // namespace Tidewell::Gui::Controllers::Elements
