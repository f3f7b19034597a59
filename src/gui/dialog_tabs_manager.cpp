/*
 * Keeps one tab of a dialog selected and runs the action paired with it. Actions are resolved once
 * in OnCreate, while button clicks are subscribed on activation and dropped on deactivation.
 * Clicks and Init both go through OnTabSelected, which updates the buttons, the views, the stored
 * index and then the action.
 */
#include "gui/dialog_tabs_manager.h"

namespace Tidewell::Gui {

using Controllers::Elements::DialogTab;

void DialogTabsManager::OnCreate() {
  for (auto& entry : _tabCallbacks) entry._callback.Resolve();
}

void DialogTabsManager::OnActivate() {
  for (auto& entry : _tabCallbacks) {
    DialogTab* tab = entry.Tab.Get();
    if (!tab || !tab->Button()) continue;
    engine::Ref<engine::SceneObject> object(&tab->Owner());
    _clicks.Add(tab->Button()->Clicks().Subscribe([this, object] { OnTabSelected(object.Get()); }));
  }
}

void DialogTabsManager::OnDeactivate() {
  _clicks.Clear();
}

std::vector<DialogTab*> DialogTabsManager::Tabs() const {
  std::vector<DialogTab*> out;
  // Entries without a tab yield null, so positions here match the entry indices.
  for (const auto& entry : _tabCallbacks) out.push_back(entry.Tab.Get());
  return out;
}

void DialogTabsManager::ArrangeTabs(engine::SceneObject* selected) {
  for (auto& entry : _tabCallbacks)
    if (DialogTab* tab = entry.Tab.Get()) tab->SetSelected(&tab->Owner() == selected);
}

void DialogTabsManager::OnTabSelected(engine::SceneObject* selectedTabObj) {
  int selected = -1;
  for (std::size_t i = 0; i < _tabCallbacks.size(); ++i) {
    DialogTab* tab = _tabCallbacks[i].Tab.Get();
    if (!tab) continue;
    const bool is_selected = selectedTabObj && &tab->Owner() == selectedTabObj;
    if (is_selected) selected = static_cast<int>(i);
    if (ui::Button* button = tab->Button())
      button->SetInteractable(is_selected ? false : tab->TabEnabled());
  }
  // The buttons were already refreshed above, so selecting the same tab again still updates which
  // ones can be pressed.
  if (selected == _selectedTabIndx) return;
  ArrangeTabs(selectedTabObj);
  // Stored before the action runs, so an action that reads SelectedTab() sees the new tab.
  _selectedTabIndx = selected;
  if (selected >= 0) {
    const auto& callback = _tabCallbacks[static_cast<std::size_t>(selected)].Callback();
    if (callback) callback();
  }
}

void DialogTabsManager::Init(int tabIndx) {
  // Forgetting the old index gets a valid tab past the equality check in OnTabSelected, so its
  // action runs again. With an index out of range the views stay as they were.
  _selectedTabIndx = -1;
  if (tabIndx < 0 || static_cast<std::size_t>(tabIndx) >= _tabCallbacks.size()) return;
  DialogTab* tab = _tabCallbacks[static_cast<std::size_t>(tabIndx)].Tab.Get();
  if (!tab) return;
  OnTabSelected(&tab->Owner());
}

}  // namespace Tidewell::Gui
