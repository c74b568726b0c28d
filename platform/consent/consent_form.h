#pragma once
// ConsentForm: the behaviour LocalConsent puts on its dialog. Wires the two buttons to the
// answer and tells the manager when the dialog goes away without one.
#include "engine/scene/behaviour.h"

namespace platform {

class LocalConsent;

class ConsentForm : public gr::Behaviour {
 public:
  static constexpr const char* kAcceptButton = "AcceptButton";
  static constexpr const char* kDeclineButton = "DeclineButton";

  explicit ConsentForm(LocalConsent* owner) : owner_(owner) {}

  // False when a button is missing (the content file is damaged).
  bool wire();
  void release() { owner_ = nullptr; }  // the manager is gone or the form was answered

  void onDestroy() override;

 private:
  LocalConsent* owner_;
};

}  // namespace platform
