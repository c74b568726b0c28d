/*
 * Links the dialog's buttons and its destruction to the owning LocalConsent until release() cuts
 * that link.
 */
#include "platform/consent/consent_form.h"

#include "engine/ui/button.h"
#include "platform/consent/local_consent.h"

namespace platform {

bool ConsentForm::wire() {
  auto hook = [this](const char* name, ConsentAnswer answer) {
    gr::Node* n = node().findDeep(name);
    gr::Button* b = n ? n->getComponent<gr::Button>() : nullptr;
    if (!b) return false;
    b->onClick.addListener([this, answer] {
      if (owner_) owner_->answerForm(answer);
    });
    return true;
  };
  // Both hooks run before the results are combined, so a missing accept button still leaves
  // decline wired.
  const bool accept = hook(kAcceptButton, ConsentAnswer::Accept);
  const bool decline = hook(kDeclineButton, ConsentAnswer::Decline);
  return accept && decline;
}

void ConsentForm::onDestroy() {
  if (LocalConsent* owner = owner_) {
    owner_ = nullptr;
    owner->formGone(this);
  }
}

}  // namespace platform
