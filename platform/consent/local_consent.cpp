/*
 * Decides whether to ask for consent, shows the dialog and passes the answer on. InitUMP either
 * finishes at once from a stored answer or opens a form. Every way a form can end, be it a button,
 * a preset, a failed build or a removed node, goes through answerForm(), which stores the answer,
 * resumes the game and runs the waiting callbacks.
 */
#include "platform/consent/local_consent.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "platform/consent/consent_form.h"

namespace platform {
namespace {

constexpr const char* kLog = "consent";

void run(const std::function<void()>& fn) {
  if (fn) fn();
}

}  // namespace

LocalConsent::LocalConsent(gr::Engine& engine, std::optional<ConsentAnswer> preset)
    : engine_(engine), preset_(preset) {}

// The dialog's node belongs to the scene and may outlive the manager, so its pointer back is
// cleared.
LocalConsent::~LocalConsent() {
  if (form_) form_->release();
}

std::optional<ConsentAnswer> LocalConsent::stored() const {
  const std::string text = engine_.prefs().getString(kStoreKey, "");
  if (text.empty()) return std::nullopt;
  const std::optional<ConsentAnswer> a = consentAnswerFromString(text);
  // A stored "unknown" parses but is no answer either, so it leads to a new form like damaged
  // text.
  if (!a || *a == ConsentAnswer::Unknown) {
    gr::log::warning(
        kLog, std::string("Failed to read consent '") + kStoreKey + "': '" + text + "' is not an answer; asking again");
    return std::nullopt;
  }
  return a;
}

// A preset is the player's answer given up front: it holds for a run that never asks (a
// quick start into a scene) until a form or the settings store one.
ConsentAnswer LocalConsent::answer() const {
  // An unanswered form sets current_ to Unknown, and that also wins over a preset for the rest of
  // the launch.
  if (current_) return *current_;
  if (const std::optional<ConsentAnswer> a = stored()) return *a;
  return preset_.value_or(ConsentAnswer::Unknown);
}

void LocalConsent::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                           std::function<void()> resumeFunc) {
  // Only the callback joins the open form; this call's pause and resume functions are not used.
  if (showing_) {
    if (callback) callbacks_.push_back(std::move(callback));
    return;
  }
  // Checked before the preset, so a remembered answer wins over it. Nothing covers the game, so
  // neither pause nor resume runs.
  if (const std::optional<ConsentAnswer> a = stored()) {
    gr::log::info(kLog, std::string("Consent already answered (") + toString(*a) + "): no form");
    current_ = *a;
    run(callback);
    return;
  }
  // Set before pauseFunc runs, so an InitUMP call from inside it joins this form; answerForm()
  // also refuses to act without it.
  showing_ = true;
  ++formsShown_;
  resume_ = std::move(resumeFunc);
  if (callback) callbacks_.push_back(std::move(callback));
  run(pauseFunc);
  if (preset_) {
    answerForm(*preset_);
    return;
  }
  if (!buildForm()) answerForm(ConsentAnswer::Unknown);
}

bool LocalConsent::buildForm() {
  std::vector<std::string> errors;
  const nlohmann::json desc = {{"prefab", kFormPrefab}, {"name", kFormNode}};
  gr::Node* node = engine_.scene().instantiate(desc, nullptr, kFormPrefab, &errors);
  auto& form = node->addComponent<ConsentForm>(this);
  if (!errors.empty() || !form.wire()) {
    gr::log::error(kLog, std::string("Failed to show consent form '") + kFormPrefab + "': " +
                             (errors.empty() ? "its buttons are missing" : errors.front()) + "; going on unanswered");
    form.release();
    node->destroy();
    return false;
  }
  form_ = &form;
  gr::log::info(kLog, "Consent form shown");
  return true;
}

gr::Node* LocalConsent::formNode() const { return form_ ? &form_->node() : nullptr; }

void LocalConsent::dropForm() {
  if (!form_) return;
  ConsentForm* form = form_;
  // Cleared before the node is destroyed, so formGone() would not take this removal for an
  // unanswered form.
  form_ = nullptr;
  form->release();
  form->node().destroy();
}

bool LocalConsent::answerForm(ConsentAnswer answer) {
  if (!showing_) return false;
  showing_ = false;
  current_ = answer;
  if (answer != ConsentAnswer::Unknown) engine_.prefs().setString(kStoreKey, toString(answer));
  gr::log::info(kLog, std::string("Consent answered: ") + toString(answer));
  dropForm();
  // The functions are moved out before any runs, because one may call InitUMP again and register
  // new ones. Resume goes first, so callbacks find the game running.
  std::function<void()> resume = std::move(resume_);
  resume_ = nullptr;
  std::vector<std::function<void()>> callbacks = std::move(callbacks_);
  callbacks_.clear();
  run(resume);
  for (const auto& cb : callbacks) run(cb);
  return true;
}

bool LocalConsent::setAnswer(ConsentAnswer answer) {
  if (answer == ConsentAnswer::Unknown) return false;
  // An open form is closed with this answer, otherwise its resume function and callbacks would be
  // left waiting.
  if (showing_) return answerForm(answer);
  current_ = answer;
  engine_.prefs().setString(kStoreKey, toString(answer));
  gr::log::info(kLog, std::string("Consent changed: ") + toString(answer));
  return true;
}

void LocalConsent::formGone(ConsentForm* form) {
  if (form != form_) return;
  // The node is already being destroyed; clearing the pointer keeps dropForm() from destroying it
  // again.
  form_ = nullptr;
  gr::log::warning(kLog, "The consent form was removed unanswered");
  answerForm(ConsentAnswer::Unknown);
}

}  // namespace platform
