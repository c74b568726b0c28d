/*
 * Drives a LocalConsent through ask(), which records the pause, resume and final callbacks by
 * name, then compares that sequence with the answer held by the object and the text kept in the
 * engine's prefs. A form can be closed by a preset answer, a button, answerForm(), a scene load or
 * the consent command, and the tests expect the same order from each: pause, resume, callback. An
 * accept or decline is remembered under kStoreKey, so a later ask skips the form. The fixture's
 * engine is shared by the loop cases inside a test, which is why they clear the key and the
 * recorded calls first.
 */
#include "platform/consent/local_consent.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"
#include "platform/consent/consent_automation.h"
#include "platform/consent/consent_form.h"
#include "platform/services.h"

namespace {

using platform::ConsentAnswer;
using platform::LocalConsent;

// One InitUMP call with its three callbacks recorded in the order they ran.
class ConsentTest : public ::testing::Test {
 protected:
  ConsentTest() { registerGameComponents(); }  // the dialog's translated labels, as in the game
  // The extra frame carries out pending node destroys before shutdown. Both run in the destructor
  // body, while `calls` still exists, so a callback fired this late still has a valid vector to
  // write to.
  ~ConsentTest() override {
    engine.frame(0.0f);
    engine.shutdown();
  }
  // InitUMP takes the final callback first, then pause, then resume, which is not the order they
  // run in. The lambdas hold `this`, so the fixture has to outlive any form left open.
  void ask(LocalConsent& consent) {
    consent.InitUMP([this] { calls.push_back("callback"); }, [this] { calls.push_back("pause"); },
                    [this] { calls.push_back("resume"); });
  }
  // A missing key and a stored empty text both read as "".
  std::string stored() { return engine.prefs().getString(LocalConsent::kStoreKey, ""); }
  // Gives nullptr both when no node has that name and when the node carries no Button.
  gr::Button* button(const char* name) {
    gr::Node* n = engine.scene().findByName(name);
    return n ? n->getComponent<gr::Button>() : nullptr;
  }
  // `error` is overwritten by every call, so an earlier refusal can't leak into the next check; an
  // empty text means the command was accepted.
  nlohmann::ordered_json command(nlohmann::ordered_json cmd, std::string* error) {
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    *error = platform::handleConsentCommand(engine, cmd, answer);
    return answer;
  }

  // Declared before the engine, so it is built first and destroyed last and also captures what the
  // engine logs while it is constructed or destroyed.
  gr::test::LogCapture log;
  gr::Engine engine;
  std::vector<std::string> calls;
};

TEST_F(ConsentTest, APresetAnswerClosesTheFormAtOnceAndOnlyAcceptOrDeclineIsRemembered) {
  struct Case {
    ConsentAnswer answer;
    const char* stored;
  };
  for (const Case& c : {Case{ConsentAnswer::Accept, "accept"}, Case{ConsentAnswer::Decline, "decline"},
                        Case{ConsentAnswer::Unknown, ""}}) {
    SCOPED_TRACE(platform::toString(c.answer));
    // Without this the answer stored by the previous case would be found, and the ask would end
    // with no form and no pause.
    engine.prefs().deleteKey(LocalConsent::kStoreKey);
    calls.clear();
    LocalConsent consent(engine, c.answer);
    ask(consent);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "callback"}));
    EXPECT_FALSE(consent.formShowing());
    EXPECT_EQ(consent.formNode(), nullptr) << "no dialog for a preset answer";
    EXPECT_EQ(consent.answer(), c.answer);
    // Unknown leaves the key unset, so the next ask is not skipped.
    EXPECT_EQ(stored(), c.stored);
  }
}

TEST_F(ConsentTest, ARememberedAnswerNeedsNoFormAndADamagedOneAsksAgain) {
  engine.prefs().setString(LocalConsent::kStoreKey, "decline");
  LocalConsent consent(engine);
  ask(consent);
  EXPECT_EQ(calls, (std::vector<std::string>{"callback"})) << "no pause without a form";
  EXPECT_EQ(consent.answer(), ConsentAnswer::Decline);
  EXPECT_EQ(consent.formsShown(), 0);

  // The same object is asked again after the store changed, so the stored text has to be read at
  // each ask and not just once at construction.
  engine.prefs().setString(LocalConsent::kStoreKey, "maybe");
  calls.clear();
  ask(consent);
  EXPECT_TRUE(log.has("Failed to read consent 'ConsentStatus': 'maybe' is not an answer"));
  EXPECT_TRUE(consent.formShowing());
  EXPECT_EQ(calls, (std::vector<std::string>{"pause"}));
}

TEST_F(ConsentTest, TheDialogWaitsForItsButtonsAndIsRemovedByTheAnswer) {
  struct Case {
    const char* button;
    ConsentAnswer answer;
  };
  for (const Case& c : {Case{platform::ConsentForm::kAcceptButton, ConsentAnswer::Accept},
                        Case{platform::ConsentForm::kDeclineButton, ConsentAnswer::Decline}}) {
    SCOPED_TRACE(c.button);
    engine.prefs().deleteKey(LocalConsent::kStoreKey);
    calls.clear();
    LocalConsent consent(engine);
    ask(consent);
    ASSERT_TRUE(consent.formShowing());
    ASSERT_NE(consent.formNode(), nullptr);
    EXPECT_EQ(consent.formNode()->name(), LocalConsent::kFormNode);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause"})) << "the form stays up until answered";
    ASSERT_NE(button(c.button), nullptr);
    // No frame runs between the click and the checks below: the callbacks, the answer and the
    // store must all be done when click() returns.
    ASSERT_TRUE(button(c.button)->click());
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "callback"}));
    EXPECT_EQ(consent.answer(), c.answer);
    EXPECT_EQ(stored(), platform::toString(c.answer));
    // The dialog stays in the scene until the next frame, so the button can still be found and
    // clicked after the form has been answered.
    button(c.button)->click();
    EXPECT_EQ(calls.size(), 3u) << "a second tap answers nothing";
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(engine.scene().findByName(LocalConsent::kFormNode), nullptr) << "the dialog is gone";
  }
}

TEST_F(ConsentTest, ASecondAskWhileTheFormIsUpIsAnsweredByTheSameForm) {
  LocalConsent consent(engine);
  ask(consent);
  int second = 0;
  // The second request passes a pause that must not run and a null resume that must be tolerated.
  // Only its final callback is expected, once, when the shared form closes.
  consent.InitUMP([&] { ++second; }, [] { ADD_FAILURE() << "paused twice"; }, nullptr);
  EXPECT_EQ(consent.formsShown(), 1);
  ASSERT_TRUE(consent.answerForm(ConsentAnswer::Accept));
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "callback"}));
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(consent.answerForm(ConsentAnswer::Decline)) << "no form is up any more";
  EXPECT_EQ(consent.answer(), ConsentAnswer::Accept);
}

TEST_F(ConsentTest, ADialogRemovedUnansweredClosesTheFormAsUnknown) {
  LocalConsent consent(engine);
  ask(consent);
  // Loading a scene destroys the dialog, and the callbacks must run within the load itself, as no
  // frame follows.
  ASSERT_TRUE(engine.scene().loadNow("Scenes/Test"));  // the dialog is not persistent
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "callback"}));
  EXPECT_FALSE(consent.formShowing());
  EXPECT_EQ(consent.answer(), ConsentAnswer::Unknown);
  EXPECT_EQ(stored(), "") << "asked again on the next launch";
}

TEST_F(ConsentTest, TheConsentCommandReadsAndAnswersTheFormAndRefusesWhatItCannotDo) {
  using nlohmann::ordered_json;
  std::string error;
  command({{"cmd", "consent"}}, &error);
  EXPECT_EQ(error, "this run has no consent service");

  // The services object takes ownership; the reference stays good while this service remains set.
  LocalConsent& consent = platform::services(engine).setConsent(std::make_unique<LocalConsent>(engine));
  EXPECT_EQ(command({{"cmd", "consent"}}, &error), (ordered_json{{"state", "unknown"}, {"form", false}}));
  EXPECT_EQ(error, "");
  command({{"cmd", "consent"}, {"answer", "accept"}}, &error);
  EXPECT_EQ(error, "no consent form is on screen");

  ask(consent);
  // A wrong word, a number and a null must all come back as the same error text, with the form
  // left open.
  for (const ordered_json& bad : {ordered_json("yes"), ordered_json(1), ordered_json(nullptr)}) {
    command({{"cmd", "consent"}, {"answer", bad}}, &error);
    EXPECT_NE(error.find("answer: expects \"accept\", \"decline\" or \"unknown\""), std::string::npos) << error;
    EXPECT_TRUE(consent.formShowing()) << "a bad answer changes nothing";
  }
  // The reply describes the state after the answer was applied, so `form` is already false.
  EXPECT_EQ(command({{"cmd", "consent"}, {"answer", "decline"}}, &error),
            (ordered_json{{"state", "decline"}, {"form", false}}));
  EXPECT_EQ(error, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "callback"}));
}

}  // namespace
