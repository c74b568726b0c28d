/*
 * Shows one text in a box and hides it through a timed routine, whose id in hide_ lets a newer
 * message cancel the older timer.
 */
#include "game/state/MessageBox.h"

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/ui/text.h"

void MessageBox::awake() {
  Instance = this;
  box_ = bind("Box");
  label_ = bind<gr::Text>("Box/Text");
  if (box_) box_->setActive(false);
}

void MessageBox::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MessageBox::showMessage(const std::string& content) {
  text_ = content;
  if (label_) label_->setText(content);
  if (box_) box_->setActive(true);
  // Without this, a message sent 1.5 s after another would be hidden by the old timer after only
  // 0.5 s.
  if (hide_) stopRoutine(hide_);
  hide_ = startRoutine(hideLater());
  if (auto* automation = gr::automation::Context::of(engine())) automation->messages().append(content);
}

bool MessageBox::isShowing() const { return box_ && box_->activeSelf(); }

gr::Routine MessageBox::hideLater() {
  co_await gr::wait(kShowSeconds);
  // The routine is ending, so the next showMessage must not try to stop it by its old id.
  hide_ = 0;
  if (box_) box_->setActive(false);
}
