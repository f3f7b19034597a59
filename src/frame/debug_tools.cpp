/*
 * Makes logged exceptions visible on the device while the behaviour is active and its force flag
 * is set.
 */
#include "frame/debug_tools.h"

#include "logging/log.h"

namespace Quenby::Common::Misc {

void DebugTools::OnActivate() {
  if (!_forceExecutionInNonDevEnvironment) {
    Owner().SetActive(false);
    return;
  }
  if (_crashSignalImage) _crashSignalImage->SetActive(false);
  // Held in a bag cleared on deactivation: the handler must not outlive this behaviour.
  engine::Ref<DebugTools> self(this);
  // The lambda captures a Ref, not this, so a message that arrives once the object is freed is
  // dropped.
  _lifetimeDisposables.Add(
      logging::Subscribe([self](std::string_view, std::string_view, logging::LogType type) {
        if (auto* tools = self.Get()) tools->OnLogMessage(type);
      }));
  if (_consoleRootObj) _consoleRootObj->SetActive(_console);
  if (_fpsRootObj) _fpsRootObj->SetActive(_fps);
}

void DebugTools::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

void DebugTools::OnLogMessage(logging::LogType type) {
  if (type != logging::LogType::Exception) return;
  // The console is only the fallback: with a picture set, an exception leaves it as it was.
  if (_crashSignalImage) {
    _crashSignalImage->SetActive(true);
  } else if (_consoleRootObj) {
    _consoleRootObj->SetActive(true);
  }
}

}  // namespace Quenby::Common::Misc
