/*
 * Gives each review error code its enumerator's name as text, "?" for a value outside the enum,
 * and holds the interface's out-of-line destructor.
 */
#include "platform/review/review_service.h"

namespace platform {

const char* toString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::ErrorRequestFlowInvalid: return "ErrorRequestFlowInvalid";
    case ReviewErrorCode::ErrorLaunchFlowInvalid: return "ErrorLaunchFlowInvalid";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::NetworkError: return "NetworkError";
  }
  return "?";
}

ReviewService::~ReviewService() = default;

}  // namespace platform
