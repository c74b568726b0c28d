/*
 * Converts permission answers to text and back.
 */
#include "platform/analytics/messaging_service.h"

namespace platform {

const char* toString(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Granted: return "granted";
    case PermissionAnswer::Denied: return "denied";
    case PermissionAnswer::DeniedAndDontAskAgain: return "denied_dont_ask_again";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Matches against toString(), so both directions share one spelling; case counts, and "Granted"
// gives nullopt. A new enumerator must join this list.
std::optional<PermissionAnswer> permissionAnswerFromString(std::string_view text) {
  for (PermissionAnswer a :
       {PermissionAnswer::Granted, PermissionAnswer::Denied, PermissionAnswer::DeniedAndDontAskAgain})
    if (text == toString(a)) return a;
  return std::nullopt;
}

MessagingService::~MessagingService() = default;

}  // namespace platform
