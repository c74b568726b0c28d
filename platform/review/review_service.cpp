/*
 * Holds the pointer through which callers find the review service and gives the error codes their
 * names. install() replaces whatever was there, and the destructor takes back only its own entry.
 */
#include "platform/review/review_service.h"

namespace platform {
namespace {
// Not owning, and null until a service installs itself.
ReviewService* gInstalled = nullptr;
}

const char* toString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::ErrorRequestFlowInvalid: return "ErrorRequestFlowInvalid";
    case ReviewErrorCode::ErrorLaunchFlowInvalid: return "ErrorLaunchFlowInvalid";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::NetworkError: return "NetworkError";
  }
  // Reached only by a value outside the enum.
  return "?";
}

ReviewService::~ReviewService() { uninstall(); }
ReviewService* ReviewService::installed() { return gInstalled; }
void ReviewService::install() { gInstalled = this; }
void ReviewService::uninstall() {
  if (gInstalled == this) gInstalled = nullptr;
}

}  // namespace platform
