/*
 * Turns a consent command into calls on the run's consent service, checking the input first and
 * filling the reply last.
 */
#include "platform/consent/consent_automation.h"

#include <nlohmann/json.hpp>

#include "platform/consent/consent_service.h"
#include "platform/services.h"

namespace platform {

std::string handleConsentCommand(gr::Engine& engine, const nlohmann::ordered_json& cmd,
                                 nlohmann::ordered_json& answer) {
  ConsentService* consent = services(engine).consent();
  if (!consent) return "this run has no consent service";
  if (cmd.contains("answer")) {
    const nlohmann::ordered_json& field = cmd["answer"];
    // A value that is not a string becomes "no answer" here, because get<std::string>() would
    // throw on it.
    const std::optional<ConsentAnswer> a =
        field.is_string() ? consentAnswerFromString(field.get<std::string>()) : std::nullopt;
    if (!a) return "answer: expects \"accept\", \"decline\" or \"unknown\", got " + field.dump();
    if (!consent->answerForm(*a)) return "no consent form is on screen";
  }
  // Read after answering, so the reply shows the new state.
  answer["state"] = toString(consent->answer());
  answer["form"] = consent->formShowing();
  return {};
}

}  // namespace platform
