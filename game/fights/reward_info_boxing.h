#pragma once
// reward_info_boxing: the boxing ladder's daily win road (inside "info_boxing").
// - ResetRoad() (when shown): milestone i is ahead while i >= save_win_steake (sf_current),
//   claimed while i < save_number_steake_receive (the same look with its mark), otherwise
//   reached and claimable (sf_win, touchable). The last milestone wears the big looks.
// - OnTouchItemStreak(id): a touchable milestone pays the lowest unclaimed reward of
//   list_reward in coins and stores the claim count (Save_WinSteak_Receive). Claims go in order
//   and never past list_reward: milestones beyond it are never touchable.
// Scene-file fields: "sf_current", "sf_win", "sf_current_big", "sf_win_big" (colours of the
//   milestone's Image), "list_reward" (coins per milestone, default 1000 ... 25000).
// Binds (relative to its node): "ListRoad" (milestones, in order: an item_streak and an Image on
//   each, a Button to touch it, child 2 the claimed mark).
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class reward_info_boxing : public gr::Behaviour {
 public:
  static inline reward_info_boxing* Instance = nullptr;

  gr::Node* ListRoad = nullptr;
  glm::vec4 sf_current{0.55f, 0.6f, 0.7f, 1.0f};
  glm::vec4 sf_win{1.0f, 0.8f, 0.2f, 1.0f};
  glm::vec4 sf_current_big{0.55f, 0.6f, 0.7f, 1.0f};
  glm::vec4 sf_win_big{1.0f, 0.6f, 0.1f, 1.0f};
  std::vector<int> list_reward{1000, 2000, 3000, 5000, 8000, 15000, 25000};

  void ResetRoad();
  // True when a reward was paid.
  bool OnTouchItemStreak(int id);
  bool claimable(int id) const;

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  gr::Node* milestone(int id) const;
};
