/*
 * Converts consent answers to words and back, and holds the process-wide pointer to the installed
 * service.
 */
#include "platform/consent/consent_service.h"

namespace platform {
namespace {
ConsentService* gInstalled = nullptr;
}

const char* toString(ConsentAnswer answer) {
  switch (answer) {
    case ConsentAnswer::Accept:
      return "accept";
    case ConsentAnswer::Decline:
      return "decline";
    case ConsentAnswer::Unknown:
      break;
  }
  return "unknown";
}

std::optional<ConsentAnswer> consentAnswerFromString(std::string_view text) {
  // Comparing with toString() keeps one spelling for both directions; "Accept" with a capital
  // gives nullopt.
  for (ConsentAnswer a : {ConsentAnswer::Unknown, ConsentAnswer::Accept, ConsentAnswer::Decline})
    if (text == toString(a)) return a;
  return std::nullopt;
}

ConsentService::~ConsentService() { uninstall(); }

ConsentService* ConsentService::installed() { return gInstalled; }

void ConsentService::install() { gInstalled = this; }

void ConsentService::uninstall() {
  // A service that a later install() replaced must leave its successor in place.
  if (gInstalled == this) gInstalled = nullptr;
}

}  // namespace platform
