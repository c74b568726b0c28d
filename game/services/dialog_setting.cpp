/*
 * Drives the settings dialog's four on/off switches and its closing. Each press flips the value
 * first, redraws its switch from the new value and then asks for the button sound. Sound, music
 * and vibration live as flags in `common`, while privacy goes through the consent functions. Since
 * those values can change while the dialog is hidden, onEnable redraws all four.
 */
#include "game/services/dialog_setting.h"

#include <string>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/Sound_Manager.h"
#include "game/startup/ConsentStep.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Each node may be missing on its own; when both exist, exactly one of them is active afterwards.
void showSwitch(gr::Node* on, gr::Node* off, bool value) {
  if (on) on->setActive(value);
  if (off) off->setActive(!value);
}

void buttonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

}  // namespace

void dialog_setting::awake() {
  if (!Instance) Instance = this;
  bindSwitch("Board/RowSound/btn_sound", sound_on, sound_off, &dialog_setting::onTouchSound);
  bindSwitch("Board/RowMusic/btn_music", music_on, music_off, &dialog_setting::onTouchMusic);
  bindSwitch("Board/RowVibration/btn_vibration", vibration_on, vibration_off, &dialog_setting::onTouchVibration);
  bindSwitch("Board/RowPrivacy/btn_privacy", privacy_on, privacy_off, &dialog_setting::onTouchPrivacy);
  // The gym's canvas runs buttons named after its handlers; elsewhere the dialog closes itself.
  if (auto* close = bind<gr::Button>("Board/onTouchSetting(false)"); close && !CanvasManager::Instants)
    close->onClick.addListener([this] { onClose(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

// on and off are references to the caller's members, so this call is what fills sound_on, music_on
// and the rest. A missing button only means no listener; the two nodes are still bound and
// refreshed.
void dialog_setting::bindSwitch(const char* path, gr::Node*& on, gr::Node*& off, void (dialog_setting::*touch)()) {
  const std::string base = path;
  on = bind(base + "/on");
  off = bind(base + "/off");
  if (auto* button = bind<gr::Button>(base)) button->onClick.addListener([this, touch] { (this->*touch)(); });
}

void dialog_setting::onEnable() { refresh(); }

void dialog_setting::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The switches may change elsewhere (automation, a new launch): show what holds now.
void dialog_setting::refresh() {
  showSwitch(sound_on, sound_off, common::isSound);
  showSwitch(music_on, music_off, common::isMusic);
  showSwitch(vibration_on, vibration_off, common::isVibration);
  showSwitch(privacy_on, privacy_off, consentAccepted(engine()));
}

void dialog_setting::onTouchSound() {
  common::isSound = !common::isSound;
  showSwitch(sound_on, sound_off, common::isSound);
  buttonSound();
}

void dialog_setting::onTouchMusic() {
  common::isMusic = !common::isMusic;
  showSwitch(music_on, music_off, common::isMusic);
  // The flag alone would not affect a track that is already playing, so the background music is
  // stopped or resumed here. With no Sound_Manager only the flag and the switch change.
  if (Sound_Manager* sound = Sound_Manager::Instance) {
    if (common::isMusic)
      sound->ResumeBackground();
    else
      sound->StopBackground();
  }
  buttonSound();
}

void dialog_setting::onTouchVibration() {
  common::isVibration = !common::isVibration;
  showSwitch(vibration_on, vibration_off, common::isVibration);
  buttonSound();
}

// Unlike the other three, the answer is stored: it is the consent form's answer, changed.
void dialog_setting::onTouchPrivacy() {
  changeConsent(engine(), !consentAccepted(engine()));
  // Asks for the answer again rather than assuming the flip, so the switch shows what
  // consentAccepted reports after the change.
  showSwitch(privacy_on, privacy_off, consentAccepted(engine()));
  buttonSound();
}

void dialog_setting::onClose() {
  buttonSound();
  // Tested again although awake adds its close listener only when there is no canvas: automation
  // can call onClose directly, and a canvas may have appeared since. With one present, closing is
  // left to its handler; otherwise the dialog's own node is switched off.
  if (CanvasManager* canvas = CanvasManager::Instants)
    canvas->onTouchSetting(false);
  else
    node().setActive(false);
}

void dialog_setting::registerAutomation(gr::automation::Registry& registry) {
  using D = dialog_setting;
  auto c = registry.controller("dialog_setting", &D::Instance);
  c.method("onTouchSound", &D::onTouchSound);
  c.method("onTouchMusic", &D::onTouchMusic);
  c.method("onTouchVibration", &D::onTouchVibration);
  c.method("onTouchPrivacy", &D::onTouchPrivacy);
  c.method("onClose", &D::onClose);
  // These fields report the "on" node's own active state, not the flag behind it, so they can
  // differ from `common` until the next refresh. A node that was not bound reads as false.
  c.field("soundShowsOn", [](D& d) { return d.sound_on && d.sound_on->activeSelf(); });
  c.field("musicShowsOn", [](D& d) { return d.music_on && d.music_on->activeSelf(); });
  c.field("vibrationShowsOn", [](D& d) { return d.vibration_on && d.vibration_on->activeSelf(); });
  c.field("privacyShowsOn", [](D& d) { return d.privacy_on && d.privacy_on->activeSelf(); });
}
