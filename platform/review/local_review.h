#pragma once
// LocalReview: the review flow of desktops and tests. A request hands out a ticket at the next
// frame; a launch either shows the store's review sheet in the window (interactive: the player
// presses 提交 or 以后再说, both end the flow without error, as a store does) or, headless,
// ends at the next frame.
// - Tests choose each step's answer (setRequestAnswer / setLaunchAnswer).
// - The sheet owns its pending answer (its buttons hold it), so nothing dangles when the
//   scene goes before this service does.
// - The sheet is a persistent canvas "ReviewDialog" (sort order 1100, above the ads), with the
//   buttons "ReviewSubmit" and "ReviewLater" (stable names for automation clicks).
#include "platform/review/review_service.h"

namespace gr {
class Engine;
class Node;
}  // namespace gr

namespace platform {

class LocalReview : public ReviewService {
 public:
  static constexpr int kSortOrder = 1100;
  static constexpr const char* kDialogName = "ReviewDialog";

  LocalReview(gr::Engine& engine, bool interactive);

  void requestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) override;
  void launchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;

  void setRequestAnswer(ReviewErrorCode code) { requestAnswer_ = code; }
  void setLaunchAnswer(ReviewErrorCode code) { launchAnswer_ = code; }
  int requests() const { return requests_; }
  int launches() const { return launches_; }
  // The sheet of an interactive launch, while it is up.
  gr::Node* dialog() const;

 private:
  void showDialog(std::function<void(ReviewErrorCode)> done);

  gr::Engine& engine_;
  bool interactive_;
  ReviewErrorCode requestAnswer_ = ReviewErrorCode::NoError;
  ReviewErrorCode launchAnswer_ = ReviewErrorCode::NoError;
  int requests_ = 0;
  int launches_ = 0;
  int nextTicket_ = 1;
};

}  // namespace platform
