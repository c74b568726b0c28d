#pragma once
// ItemSkate: the skate pickup on the gym floor (the character's item_skate), Instant.
// - Its node is a trigger tagged "ItemSkate"; "Boards" is what shows (a floor glow and the
//   four board variants under "Boards/Variants"); the candidate spots are the children of the scene node "position_item_skate".
// - place(from): shows the pickup with exactly one board, chosen at random, at the nearest spot
//   more than kMinSpotDistance from `from` on the floor (the world origin when none qualifies).
// - The trigger is out of the world while hidden; shown again it fires for a character already
//   inside it (the character need not step out and in).
// - The character walking in: the pickup hides, the appearance timer stops and the skate offer
//   (panel "TapSkate") opens. The lifetime timer keeps running until the ride starts.
#include <glm/glm.hpp>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Collider;
namespace automation {
class Registry;
}
}  // namespace gr

class ItemSkate : public gr::Behaviour {
 public:
  static inline ItemSkate* Instant = nullptr;
  static constexpr float kMinSpotDistance = 0.5f;
  static constexpr float kSearchFrom = 100000.0f;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define ITEMSKATE_FIELDS(X) X(int, board, -1) /* the board shown; -1: hidden */
  ITEMSKATE_FIELDS(GR_DECLARE_FIELD)

  // The spot place() picks for a character at `from` (world space); `found` false: none qualified.
  glm::vec3 spotFor(const glm::vec3& from, bool& found) const;
  void place(const glm::vec3& from);
  void hide();
  bool shown() const;
  std::vector<gr::Node*> spots() const;
  std::vector<gr::Node*> boards() const;

  void awake() override;
  void onDestroy() override;
  void onTriggerEnter(gr::Collider& other) override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  gr::Node* visual_ = nullptr;  // "Boards": shown with the pickup (the trigger stays on the node)
  gr::Node* variants_ = nullptr;
  gr::Collider* trigger_ = nullptr;  // the node's own; off while hidden
};
