#pragma once
// dialog_setting: the settings dialog (panel "TapSetting"): three switches, sound, music and
// vibration, kept in memory only (common::isSound/isMusic/isVibration reset at every launch).
// - Each switch shows its "on" or "off" picture for the new state; every press plays the
//   button sound after the switch changed (so turning sound on is heard, turning it off not).
// - Music off stops both music players; music on starts the music of the current mode.
// - A fourth switch, privacy ("data_sharing"), is the consent answer: on after an accept; a
//   press stores the other answer and applies it at once (ConsentStep.h). It is the only one
//   that survives the launch.
// - The close button is named after its handler, "onTouchSetting(false)": in a gym scene the
//   CanvasManager runs it; without one (tests, other scenes) the dialog hides itself.
// Binds (below its node): "Board/RowSound/btn_sound", "Board/RowMusic/btn_music",
// "Board/RowVibration/btn_vibration", "Board/RowPrivacy/btn_privacy", each
// with children "on" and "off"; "Board/onTouchSetting(false)".
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class dialog_setting : public gr::Behaviour {
 public:
  static inline dialog_setting* Instance = nullptr;

  gr::Node* sound_on = nullptr;
  gr::Node* sound_off = nullptr;
  gr::Node* music_on = nullptr;
  gr::Node* music_off = nullptr;
  gr::Node* vibration_on = nullptr;
  gr::Node* vibration_off = nullptr;
  gr::Node* privacy_on = nullptr;
  gr::Node* privacy_off = nullptr;

  void onTouchSound();
  void onTouchMusic();
  void onTouchVibration();
  void onTouchPrivacy();
  void onClose();

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void bindSwitch(const char* path, gr::Node*& on, gr::Node*& off, void (dialog_setting::*touch)());
  void refresh();
};
