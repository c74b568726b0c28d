#pragma once
// EnemyBoxing: the boxing opponent, in the gym (shadow-boxing idle) and in the bout. Instants.
// - Gym idle: unless isGotoBattle, every 1..4 s a jab or a body jab.
// - gotoPrepareBattle(): the opponent of the boxing level walks to the ring in 1 s; then the
//   battle runs (isStartBattle) and both fighters play at speed 2.
// - In the bout it jabs or body-jabs every 0.5 s while IDLE (never while reacting, attacking or
//   TIRED); its blows land through its hand ("FistEnemy", a FightHand). At 0 health it turns
//   TIRED when its current move ends: the finishing call shows and the next attack is the
//   player's super kick, which knocks it out (setKickOff(true)).
// - Each fighter loses health at most once a second (can_reduce_HP here, the character's own).
// - setKickOff(false): back home, then the gym idle again after 1 s.
// Scene-file fields: "ringSpot" [x, y, z] (where it fights, in its parent's space; default
//   (-0.54, 0.27, 2.468)). Binds (below its node): "ListEnemy" (one model per level; child 0
//   also stands in the gym), optional "FistEnemy", "eff_hit".
#include <glm/glm.hpp>
#include <string>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Animator;
class BoxCollider;
namespace automation {
class Registry;
}
}  // namespace gr

class FightHand;

enum class ENEMY_STATUS : int { IDLE = 0, HEADED = 1, JAB = 2, BODYJAB = 3, TIRED = 4, DIE = 5 };

class EnemyBoxing : public gr::Behaviour {
 public:
  static inline EnemyBoxing* Instants = nullptr;

#define ENEMYBOXING_FIELDS(X)                  \
  X(ENEMY_STATUS, _status, ENEMY_STATUS::IDLE) \
  X(float, timeCheckAttack, 0.5f)              \
  X(float, countT, 0.0f)                       \
  X(bool, isStartBattle, false)                \
  X(bool, isGotoBattle, false)                 \
  X(bool, can_reduce_HP, true)                 \
  X(int, attacks, 0) /* blows thrown this bout */
  ENEMYBOXING_FIELDS(GR_DECLARE_FIELD)

  gr::Node* ListEnemy = nullptr;
  gr::Node* Body = nullptr;
  gr::Animator* ani = nullptr;
  FightHand* fist = nullptr;
  glm::vec3 ringSpot{-0.54f, 0.27f, 2.468f};
  glm::vec3 home{0.0f};
  glm::vec3 homeEuler{0.0f};

  void gotoPrepareBattle();
  void checkShowEnemySlap(int id);
  void CheckAndEnemyAttack();
  void setJab();
  void setBodyJab();
  void awaitAniToIdle(const std::string& clip);
  // The player's hand touched the opponent (the bout's rules for it).
  void onHandPlayer(const glm::vec3& point);
  void setKickOff(bool knockedOut);
  void afterSuperKick();
  void setAniVictory(bool v);
  void reset_reduce_HP() { can_reduce_HP = true; }
  float GetTimeAnimation(const std::string& clip) const;
  void setCollider(bool on);

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void resetBody();
  gr::Routine gymIdle();
  void setParam(const std::string& name, bool v);
  void trigger(const std::string& name);
  gr::RoutineId idle_ = 0;
};
