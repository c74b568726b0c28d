/*
 * Holds the pointer to the current messaging service and converts permission answers to and from
 * text. An implementation calls install() and uninstall() on itself; the pointer does not own it.
 */
#include "platform/analytics/messaging_service.h"

namespace platform {
namespace {
MessagingService* gInstalled = nullptr;
}

const char* toString(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Granted:
      return "granted";
    case PermissionAnswer::Denied:
      return "denied";
    case PermissionAnswer::DeniedAndDontAskAgain:
      return "denied_dont_ask_again";
  }
  return "?";
}

// Compares with toString(), so the match is exact and case-sensitive. A new answer must be added
// to this list too.
std::optional<PermissionAnswer> permissionAnswerFromString(std::string_view text) {
  for (PermissionAnswer a :
       {PermissionAnswer::Granted, PermissionAnswer::Denied, PermissionAnswer::DeniedAndDontAskAgain})
    if (text == toString(a)) return a;
  return std::nullopt;
}

MessagingService::~MessagingService() { uninstall(); }
MessagingService* MessagingService::installed() { return gInstalled; }
void MessagingService::install() { gInstalled = this; }
void MessagingService::uninstall() {
  // A service destroyed after another was installed leaves the newer one in place.
  if (gInstalled == this) gInstalled = nullptr;
}

}  // namespace platform
