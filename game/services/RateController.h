#pragma once
// RateController: the maker library's rating popup. It sits on an always-active node
// ("RatePopup") whose child "Popup" is the dialog; the popup follows the service holder's
// ShowPopUpRate (Vondra3rdLib), which keeps it away once the player rated.
// - Shown: the no-thanks button appears after _delayTimeShowNoButton seconds (game time); the
//   MREC stands in for the banner (ChangeBannerMrec on "Popup").
// - Five star buttons, each with a lit-star child; a star sets _starRate to its position
//   (0..4) and lights the stars up to it. submitRate() at position 3 or less (four stars or
//   fewer) does nothing: only five stars lead to the store.
// - A rating marks "GYM_TOREV_RATE" = 1, then opens the store page when the remote
//   type_show_popup_rate is non-zero, else runs the store's in-app review flow.
// Scene-file fields: "_delayTimeShowNoButton" (seconds), "applicationId" (the store id).
// Binds: "Popup", "Popup/Board/Stars" (star buttons, each with child "On"),
// "Popup/Board/NoThankButton", "Popup/Board/btn_Submit".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "platform/review/review_service.h"

namespace gr::automation {
class Registry;
}
namespace platform {
class LocalReview;
class LoggingUrlOpener;
}  // namespace platform

namespace Vondra {

class RateController : public gr::Behaviour {
 public:
  static inline RateController* Instance = nullptr;
  static constexpr const char* kStorePrefix = "market://details?id=";

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define RATECONTROLLER_FIELDS(X)                      \
  X(float, _delayTimeShowNoButton, 2.0f)              \
  X(std::string, applicationId, "com.vondra.gymrise") \
  X(int, _starRate, 5)
  RATECONTROLLER_FIELDS(GR_DECLARE_FIELD)
  gr::Node* _noThankButton = nullptr;
  gr::Node* _starManTrans = nullptr;
  std::vector<gr::Node*> _starManager;  // the lit stars, in order

  RateController();
  ~RateController() override;

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void update() override;
  void onDestroy() override;

  // Shows or hides the popup through the service holder (which refuses a second rating);
  // without a holder, directly.
  void Show(bool show);
  bool shown() const;
  void ClickChoose(int position);
  void submitRate();
  void onNoThanks() { Show(false); }

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void applyShown(bool show);
  void RequestReviews();
  void launchReview();
  void afterRating() { Show(false); }
  platform::ReviewService& review();

  gr::Node* popup_ = nullptr;
  gr::RoutineId noThanksWait_ = 0;
  std::optional<platform::ReviewInfo> reviewInfo_;
  std::unique_ptr<platform::LocalReview> ownReview_;  // when the engine's record has none
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vondra
