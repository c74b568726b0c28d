// The settings dialog (panel TapSetting) in the gym, and on its own.
#include <gtest/gtest.h>

#include "../gym/gym_fixture.h"
#include "engine/audio/null/null_audio.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/dialog_setting.h"
#include "platform/analytics/local_analytics.h"
#include "platform/consent/local_consent.h"
#include "platform/services.h"

namespace gym::test {
namespace {

// Loads the gym and opens the settings through its canvas before each test, so every test here
// starts with the dialog up and its static Instance set.
class SettingDialog : public GymScene {
 protected:
  void SetUp() override {
    load();
    canvas().onTouchSetting(true);
    frames(1);
    ASSERT_NE(dialog_setting::Instance, nullptr);
    // Drops whatever sounded while loading and opening, so the histories read later hold only what
    // the test itself caused.
    audio().clearHistory();
  }
  // The cast is to a reference, so an engine running another audio backend throws std::bad_cast
  // here instead of giving a null pointer.
  gr::NullAudio& audio() { return dynamic_cast<gr::NullAudio&>(engine.audio()); }
  // Counts the button clip alone among the effects. The total grows through a test, so callers
  // that press more than once compare it before and after each press.
  size_t buttonSounds() {
    size_t n = 0;
    for (const std::string& id : audio().played(gr::AudioPlayer::Effects)) n += id == "clip_button" ? 1 : 0;
    return n;
  }
  // The path is relative to the TapSetting panel. A failed ASSERT leaves only this helper, not the
  // calling test, so the test's own checks still run after it.
  void press(const std::string& path) {
    gr::Node* n = canvas().panel("TapSetting")->find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->getComponent<gr::Button>()->click()) << path;
  }
};

TEST_F(SettingDialog, EachSwitchFlipsShowsItsNewStateAndPlaysTheButtonSoundAfter) {
  struct Case {
    const char* button;
    bool* value;
    // Pointers to members let the table name the on and off pictures of a row without an instance;
    // d.*c.on then picks the node from the live dialog.
    gr::Node* dialog_setting::*on;
    gr::Node* dialog_setting::*off;
  };
  const Case cases[] = {
      {"Board/RowSound/btn_sound", &common::isSound, &dialog_setting::sound_on, &dialog_setting::sound_off},
      {"Board/RowMusic/btn_music", &common::isMusic, &dialog_setting::music_on, &dialog_setting::music_off},
      {"Board/RowVibration/btn_vibration", &common::isVibration, &dialog_setting::vibration_on,
       &dialog_setting::vibration_off},
  };
  const dialog_setting& d = *dialog_setting::Instance;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_TRUE(*c.value);
    EXPECT_TRUE((d.*c.on)->activeSelf());
    // Each switch starts on, so the first press turns it off and the second back on. Ending on
    // matters for the sound row, which comes first: left off, it would silence the button sound
    // the later rows expect.
    for (bool expected : {false, true}) {
      const size_t before = buttonSounds();
      press(c.button);
      EXPECT_EQ(*c.value, expected);
      EXPECT_EQ((d.*c.on)->activeSelf(), expected);
      EXPECT_EQ((d.*c.off)->activeSelf(), !expected);
      // The sound switch is heard only when it comes on: the sound plays after the switch.
      const bool heard = c.value != &common::isSound || expected;
      // Turning sound off adds 0 plays and turning it on adds 1, while the music and vibration
      // switches add 1 either way.
      EXPECT_EQ(buttonSounds() - before, heard ? 1u : 0u);
    }
  }
}

// The privacy switch is the consent answer: stored, applied at once, shown as it is now.
TEST_F(SettingDialog, ThePrivacySwitchStoresTheConsentAnswerAndAppliesIt) {
  auto& consent = platform::services(engine).setConsent(std::make_unique<platform::LocalConsent>(engine));
  auto& analytics = platform::services(engine).setAnalytics(std::make_unique<platform::LocalAnalytics>(engine));
  // The dialog was already open when the consent service was swapped, so it is closed and reopened
  // to show the state of the new one.
  canvas().onTouchSetting(false);
  canvas().onTouchSetting(true);
  const dialog_setting& d = *dialog_setting::Instance;
  ASSERT_NE(d.privacy_on, nullptr);
  EXPECT_FALSE(d.privacy_on->activeSelf()) << "no answer yet reads as off";
  // Starting from no answer, the first press accepts, the second declines and the third accepts
  // again. Each press must reach the stored text, the analytics switch and the two pictures
  // together.
  for (bool accepted : {true, false, true}) {
    SCOPED_TRACE(accepted);
    const size_t before = buttonSounds();
    press("Board/RowPrivacy/btn_privacy");
    EXPECT_EQ(consent.answer(), accepted ? platform::ConsentAnswer::Accept : platform::ConsentAnswer::Decline);
    EXPECT_EQ(engine.prefs().getString(platform::LocalConsent::kStoreKey, ""), accepted ? "accept" : "decline");
    EXPECT_EQ(analytics.collectionEnabled(), accepted);
    EXPECT_EQ(d.privacy_on->activeSelf(), accepted);
    EXPECT_EQ(d.privacy_off->activeSelf(), !accepted);
    EXPECT_EQ(buttonSounds() - before, 1u);
  }
}

TEST_F(SettingDialog, MusicOffSilencesTheTrackUntilItIsSwitchedOnAgain) {
  // Music has to be playing first, or the silence checked below would prove nothing.
  ASSERT_FALSE(audio().current(gr::AudioPlayer::TrainingMusic).empty());
  press("Board/RowMusic/btn_music");
  EXPECT_EQ(audio().current(gr::AudioPlayer::TrainingMusic), "");
  seconds(2);
  // The history was cleared in SetUp, so an empty one after two seconds means no track was started
  // while music was off.
  EXPECT_TRUE(audio().played(gr::AudioPlayer::TrainingMusic).empty());
  press("Board/RowMusic/btn_music");
  EXPECT_FALSE(audio().current(gr::AudioPlayer::TrainingMusic).empty());
}

TEST_F(SettingDialog, ReopeningShowsTheSwitchesAsTheyAreNow) {
  canvas().onTouchSetting(false);
  common::isVibration = false;  // changed elsewhere (a script) while the dialog was closed
  canvas().onTouchSetting(true);
  EXPECT_FALSE(dialog_setting::Instance->vibration_on->activeSelf());
  EXPECT_TRUE(dialog_setting::Instance->vibration_off->activeSelf());
}

TEST_F(SettingDialog, TheCloseButtonIsRunByTheCanvasOnce) {
  // The parentheses are part of the node's name: this is a path to the close button, not a call.
  press("Board/onTouchSetting(false)");
  EXPECT_FALSE(panelShown("TapSetting"));
  EXPECT_EQ(buttonSounds(), 1u);  // the canvas's press sound, not a second one of the dialog's
}

// Uses no gym fixture: the root carries a plain gr::Canvas and no gym canvas to handle the close
// button, so the dialog has to deactivate its own panel. Types are registered by hand because the
// prefab is built from them.
TEST(SettingDialogAlone, WithoutAGymCanvasTheDialogClosesItself) {
  gr::test::LogCapture log;
  registerGameComponents();
  common::resetToDefaults();
  gr::Engine engine;
  gr::Node& root = engine.scene().createNode("Canvas");
  root.addComponent<gr::Canvas>();
  gr::Node* panel = engine.scene().instantiatePrefab("ui/TapSetting", &root);
  ASSERT_NE(panel, nullptr);
  panel->setActive(true);
  EXPECT_TRUE(engine.scene().bindErrors().empty());
  panel->find("Board/onTouchSetting(false)")->getComponent<gr::Button>()->click();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace gym::test
