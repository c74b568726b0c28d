/*
 * Maps the three fetch enums to short fixed words and holds the service's out-of-line destructor;
 * no state is kept here.
 */
#include "platform/remote_config/remote_config_service.h"

namespace platform {

const char* toString(FetchOutcome outcome) {
  switch (outcome) {
    case FetchOutcome::Completed: return "completed";
    case FetchOutcome::Faulted: return "faulted";
    case FetchOutcome::Canceled: return "canceled";
  }
  // Reached only by a value outside the enumerators, such as a bad cast. Leaving out a default
  // case lets compilers warn when a new enumerator has no word.
  return "?";
}

const char* toString(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::NoFetchYet: return "none";
    case LastFetchStatus::Success: return "success";
    case LastFetchStatus::Pending: return "pending";
    case LastFetchStatus::Failure: return "failure";
  }
  return "?";
}

const char* toString(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::None: return "none";
    case FetchFailureReason::Error: return "error";
    case FetchFailureReason::Throttled: return "throttled";
  }
  return "?";
}

RemoteConfigService::~RemoteConfigService() = default;

}  // namespace platform
