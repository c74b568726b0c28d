#pragma once
// ReviewService: the store's in-app review flow, as the rating popup drives it: ask for a
// review ticket, then launch the store's own review sheet with it.
// - Both answers come later, on the main thread, never inside the call.
// - The store never tells whether the player rated: a launch that ends without error is all
//   the game learns.
// - The run's service is in its engine's record (platform::services(engine).review()).
#include <functional>
#include <optional>

namespace platform {

enum class ReviewErrorCode {
  NoError,
  ErrorRequestFlowInvalid,
  ErrorLaunchFlowInvalid,
  PlayStoreNotFound,
  NetworkError
};
const char* toString(ReviewErrorCode code);

// The ticket a request hands out; one launch spends it.
struct ReviewInfo {
  int id = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService();
  virtual void requestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) = 0;
  virtual void launchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};

}  // namespace platform
