// authoring/authored.h: how the component types of templates take their authored values.
// A template sets the fields of a new component before any callback runs, but the platform
// components keep their settings behind setters and take some of them (a renderer's mesh, a
// paint texture's size) in their own creation step. An authored type is the platform
// component itself (a mesh renderer is a render::MeshRenderer, found by GetComponent) plus
// the fields a template writes; Apply() hands those to the setters.
//
// Every authored component joins a pending list when it is constructed. The first creation
// callback of any authored component applies the whole list in construction order, so by
// the time one component of a template instance runs its creation step, every component of
// that instance holds its authored values, whatever the order of objects and components.
// Code that reads authored values before any creation step (a navigation build, tests) calls
// ApplyPendingValues() itself. Main thread only.
#pragma once

namespace authoring {

class AuthoredValues {
 public:
  AuthoredValues();
  AuthoredValues(const AuthoredValues&) = delete;
  AuthoredValues& operator=(const AuthoredValues&) = delete;

  // Applies this component's values now, once.
  void ApplyAuthored();
  bool IsApplied() const { return applied_; }

 protected:
  ~AuthoredValues();
  // Hands the authored fields to the component's setters. Bad values are logged, never thrown.
  virtual void Apply() = 0;

 private:
  bool applied_ = false;
};

// Applies the values of every authored component constructed and not yet applied.
void ApplyPendingValues();

// A behaviour type with authored values: they are applied before its own creation step.
template <class Behaviour>
class Authored : public Behaviour, public AuthoredValues {
 protected:
  void OnCreate() override {
    ApplyPendingValues();
    Behaviour::OnCreate();
  }
};

}  // namespace authoring
