// gui/dialog_tabs_manager.h: switches the tabs of a dialog. Each entry pairs a tab with the
// action (gui/data/action_entry.h) run when that tab becomes selected; a click on a tab's
// button selects it. The selected tab's button cannot be pressed again, disabled tabs' buttons
// cannot be pressed at all.
#pragma once

#include <vector>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "gui/data/action_entry.h"
#include "gui/dialog_tab.h"
#include "rx/disposable.h"

namespace Tidewell::Gui {

namespace Data {
// A tab and what selecting it runs.
class TabCallbackEntry {
 public:
  engine::Ref<Controllers::Elements::DialogTab> Tab;
  ActionEntry _callback;

  const std::function<void()>& Callback() const { return _callback.Action(); }

  static void Describe(assets::Fields<TabCallbackEntry>& f) {
    f.Add("Tab", &TabCallbackEntry::Tab).Add("_callback", &TabCallbackEntry::_callback);
  }
};
}  // namespace Data

class DialogTabsManager : public engine::Behaviour {
 public:
  // Selects the tab of entry `tabIndx` and runs its action, even if it was selected.
  void Init(int tabIndx);
  // Selects the tab whose scene object is `selectedTabObj` (null selects none); runs its
  // action unless it was selected already.
  void OnTabSelected(engine::SceneObject* selectedTabObj);
  int SelectedTab() const { return _selectedTabIndx; }
  std::vector<Controllers::Elements::DialogTab*> Tabs() const;
  void ArrangeTabs(engine::SceneObject* selected);
  std::vector<Data::TabCallbackEntry>& Entries() { return _tabCallbacks; }

  static void Describe(assets::Fields<DialogTabsManager>& f) {
    f.Add("_tabCallbacks", &DialogTabsManager::_tabCallbacks);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::vector<Data::TabCallbackEntry> _tabCallbacks;
  int _selectedTabIndx = -1;
  rx::DisposableBag _clicks;
};

}  // namespace Tidewell::Gui
