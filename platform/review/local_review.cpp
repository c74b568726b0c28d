/*
 * Plays the store's review flow inside the engine. A request posts a ticket or an error; a launch
 * posts its answer at once or puts up a sheet whose buttons post it. Answers go through the
 * engine's job queue, so a callback does not run inside the call that received it. The sheet is
 * looked up by name in the scene instead of being kept as a pointer, and the engine must outlive
 * this service.
 */
#include "platform/review/local_review.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"

namespace platform {
namespace {

constexpr const char* kLog = "review";

// The store's sheet: a dimmed screen, a white card, five lit stars, two buttons.
const char* kDialog = R"({
 "name": "ReviewDialog", "persistent": true,
 "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
 "components": [{"type": "Canvas", "sortOrder": 1100}],
 "children": [
  {"name": "Shade", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
   "components": [{"type": "Image", "color": "#000000A0"}]},
  {"name": "Sheet", "rect": {"anchor": [0.5, 0.5], "size": [860, 520]},
   "components": [{"type": "Image", "sprite": "panel", "color": "#FFFFFF", "gradientTo": "#EEF1F6", "cornerRadius": 36}],
   "children": [
    {"name": "Title", "rect": {"anchor": [0.5, 1], "pos": [0, -80], "size": [760, 70]},
     "components": [{"type": "Text", "text": "喜欢 健身崛起 吗?", "fontSize": 46, "bold": true, "color": "#1F2937"}]},
    {"name": "Hint", "rect": {"anchor": [0.5, 1], "pos": [0, -150], "size": [760, 50]},
     "components": [{"type": "Text", "text": "在商店中点按星星进行评分", "fontSize": 30, "color": "#6B7280"}]},
    {"name": "Stars", "rect": {"anchor": [0.5, 0.5], "pos": [0, 10], "size": [600, 100]},
     "components": [{"type": "LayoutGroup", "layout": "Horizontal", "spacing": 20, "childAlignment": "MiddleCenter"}],
     "children": [
      {"name": "S1", "rect": {"size": [100, 100]}, "components": [{"type": "Image", "sprite": "icon/star"}]},
      {"name": "S2", "rect": {"size": [100, 100]}, "components": [{"type": "Image", "sprite": "icon/star"}]},
      {"name": "S3", "rect": {"size": [100, 100]}, "components": [{"type": "Image", "sprite": "icon/star"}]},
      {"name": "S4", "rect": {"size": [100, 100]}, "components": [{"type": "Image", "sprite": "icon/star"}]},
      {"name": "S5", "rect": {"size": [100, 100]}, "components": [{"type": "Image", "sprite": "icon/star"}]}
     ]},
    {"name": "ReviewLater", "rect": {"anchor": [0.5, 0], "pos": [-190, 90], "size": [320, 100]},
     "components": [{"type": "Image", "sprite": "button", "color": "#9CA3AF", "cornerRadius": 28}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Text", "text": "以后再说", "fontSize": 36, "bold": true, "color": "#FFFFFF", "raycastTarget": false}]}]},
    {"name": "ReviewSubmit", "rect": {"anchor": [0.5, 0], "pos": [190, 90], "size": [320, 100]},
     "components": [{"type": "Image", "sprite": "button", "color": "#34A853", "cornerRadius": 28}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Text", "text": "提交", "fontSize": 36, "bold": true, "color": "#FFFFFF", "raycastTarget": false}]}]}
   ]}
 ]})";

}  // namespace

LocalReview::LocalReview(gr::Engine& engine, bool interactive) : engine_(engine), interactive_(interactive) {}

void LocalReview::requestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> done) {
  ++requests_;
  // The answer is fixed now and copied into the job, so a later setRequestAnswer affects only
  // later requests. The job does not capture this.
  const ReviewErrorCode answer = requestAnswer_;
  // A number is used up even when the answer is an error: if the first request is refused, the
  // next ticket is 2.
  const int ticket = nextTicket_++;
  engine_.jobs().post([answer, ticket, done = std::move(done)] {
    if (answer == ReviewErrorCode::NoError)
      done(answer, ReviewInfo{ticket});
    else
      done(answer, std::nullopt);
  });
}

void LocalReview::launchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) {
  ++launches_;
  gr::log::info(kLog, "Review sheet for ticket " + std::to_string(info.id));
  const ReviewErrorCode answer = launchAnswer_;
  // A chosen error wins over the interactive mode, so no sheet appears and no press is needed to
  // get it.
  if (answer != ReviewErrorCode::NoError || !interactive_) {
    engine_.jobs().post([answer, done = std::move(done)] { done(answer); });
    return;
  }
  showDialog(std::move(done));
}

void LocalReview::showDialog(std::function<void(ReviewErrorCode)> done) {
  // One sheet at a time: a launch while another is up replaces it.
  if (gr::Node* old = dialog()) old->destroy();
  std::vector<std::string> errors;
  gr::Node* sheet = engine_.scene().instantiate(nlohmann::json::parse(kDialog), nullptr, "review dialog", &errors);
  // Build messages alone do not end the launch; only a null sheet does.
  for (const std::string& e : errors) gr::log::error(kLog, "Failed to build the review sheet: " + e);
  // With no sheet there is no button to press, so the flow ends with NoError here instead of
  // leaving the caller waiting.
  if (!sheet) {
    engine_.jobs().post([done = std::move(done)] { done(ReviewErrorCode::NoError); });
    return;
  }
  // Each button gets its own copy of finish, but the copies share this one function, so emptying
  // it through one button is seen by the other.
  auto pending = std::make_shared<std::function<void(ReviewErrorCode)>>(std::move(done));
  gr::Engine* engine = &engine_;
  // Captures the engine's address and not this, so a press does not depend on the service still
  // being there.
  auto finish = [sheet, pending, engine] {
    if (!*pending) return;  // both buttons in one frame
    // The explicit null that follows the move is needed: a moved-from std::function is left
    // unspecified and could still test as set, which would let a second press answer again.
    auto answer = std::move(*pending);
    *pending = nullptr;
    sheet->destroy();
    // Posted, not called, so the caller's code runs outside the button's click handling.
    engine->jobs().post([answer = std::move(answer)] { answer(ReviewErrorCode::NoError); });
  };
  // These names must match the ones in kDialog; a name not found there is passed over without a
  // message and its button does nothing.
  for (const char* name : {"ReviewSubmit", "ReviewLater"})
    if (gr::Node* n = sheet->findDeep(name))
      if (auto* button = n->getComponent<gr::Button>()) button->onClick.addListener(finish);
}

gr::Node* LocalReview::dialog() const {
  gr::Node* n = engine_.scene().findByName(kDialogName);
  // A node already marked destroyed counts as no sheet, even if the scene still finds it.
  return n && !n->destroyed() ? n : nullptr;
}

}  // namespace platform
