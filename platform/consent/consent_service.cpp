/*
 * Converts consent answers to and from the texts used in storage and commands.
 */
#include "platform/consent/consent_service.h"

namespace platform {

const char* toString(ConsentAnswer answer) {
  switch (answer) {
    case ConsentAnswer::Accept: return "accept";
    case ConsentAnswer::Decline: return "decline";
    case ConsentAnswer::Unknown: break;
  }
  return "unknown";
}

std::optional<ConsentAnswer> consentAnswerFromString(std::string_view text) {
  // Compares with toString()'s own output, so both directions agree; the match is exact and
  // case-sensitive, and "Accept" gives nullopt.
  for (ConsentAnswer a : {ConsentAnswer::Unknown, ConsentAnswer::Accept, ConsentAnswer::Decline})
    if (text == toString(a)) return a;
  return std::nullopt;
}

ConsentService::~ConsentService() = default;

}  // namespace platform
