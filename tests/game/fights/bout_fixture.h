#pragma once
// The gym test scene with a bout under way: the opponent set as the ladder sets it, the
// character in the ring and the fight panel shown (Control_Fighting::enterRing).
#include <functional>
#include <string>

#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/radialImage.h"
#include "game/gym/gym_fixture.h"

namespace fights::test {

using Ultility::common;

class Bout : public gym::test::GymScene {
 protected:
  void SetUp() override { load(); }

  Control_Fighting& fight() const { return *Control_Fighting::Instants; }
  EnemyBoxing& enemy() const { return *EnemyBoxing::Instants; }

  void opponent(int hp, int dame, int prize, int myHealth, int myDame) {
    common::HP_Enemy = hp;
    common::dame_enemy = dame;
    common::reward_win_enemy = prize;
    common::nick_enemy = "阿强";
    common::health_when_fight = myHealth;
    common::save_my_health = myHealth;
    common::save_dame = myDame;
  }
  void startSlap(int level, int hp, int dame, int prize = 500, int myHealth = 1000, int myDame = 100) {
    common::save_enemy_slap = level;
    opponent(hp, dame, prize, myHealth, myDame);
    ASSERT_TRUE(Control_Fighting::enterRing(true));
    frames(1);
    ASSERT_NE(Control_Fighting::Instants, nullptr);
  }
  void startBoxing(int level, int hp, int dame, int prize = 500, int myHealth = 1000, int myDame = 100) {
    common::save_enemy_boxing = level;
    opponent(hp, dame, prize, myHealth, myDame);
    ASSERT_TRUE(Control_Fighting::enterRing(false));
    seconds(1.2f);  // the opponent's walk into the ring
    ASSERT_TRUE(enemy().isStartBattle);
  }

  // The arrow held at x, then the slap button.
  void slapAt(float x) {
    gr::tween::kill(*fight().arrow);
    fight().arrow->rectTransform().anchoredPosition.x = x;
    fight().playSlapHit();
  }
  bool myTurn() const { return fight().isMeFight && fight().btn_TapHit->activeSelf(); }
  std::string shown() const { return fight().txt_x_dame->text; }

  // Runs frames until `done` holds, at most `maxSeconds` of game time.
  bool until(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0.0f; t < maxSeconds; t += gym::test::kFrame) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  bool winShown() const { return fight().UI_Win->activeSelf(); }
  bool loseShown() const { return fight().UI_Lose->activeSelf(); }
  int stored(const std::string& key, int absent = -1) { return prefs().getInt(key, absent); }
};

}  // namespace fights::test
