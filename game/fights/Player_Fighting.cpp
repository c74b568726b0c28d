/*
 * Shows one fighter's name, damage and health on a card. updateInfo must come before
 * updateSliderHP, because it stores the full health that later hits are measured against. Both
 * bind the texts first, so either may run before awake.
 */
#include "game/fights/Player_Fighting.h"

#include <algorithm>

#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/common.h"

using Ultility::common;

void Player_Fighting::awake() { bindTexts(); }

// The panel fills its cards as it is shown, before the cards' own awake: they bind on first use.
void Player_Fighting::bindTexts() {
  // Finding either text counts as bound; with both missing, the lookup repeats on each call.
  if (nickname || HP_text) return;
  nickname = bind<gr::Text>("nickname");
  HP_text = bind<gr::Text>("healthSlider/HP_text");
  Dame_text = bind<gr::Text>("Dame_text");
  healthSlider = bind<gr::Image>("healthSlider/fill");
}

void Player_Fighting::updateInfo(const std::string& nick, int HP, int dame) {
  bindTexts();
  if (nickname) nickname->setText(nick);
  if (HP_text) HP_text->setText(common::FormatMoneyK(static_cast<float>(HP)));
  if (Dame_text) Dame_text->setText(std::to_string(dame));
  totalHP = HP;
  if (healthSlider) healthSlider->fillAmount = 1.0f;
}

void Player_Fighting::updateSliderHP(int curHP) {
  bindTexts();
  // With totalHP 120, a curHP of 30 fills 0.25 and -5 fills 0. The floor of 1 avoids dividing by
  // zero.
  if (healthSlider)
    healthSlider->fillAmount =
        std::clamp(static_cast<float>(curHP) / static_cast<float>(std::max(totalHP, 1)), 0.0f, 1.0f);
  if (HP_text) HP_text->setText(common::FormatMoneyK(static_cast<float>(std::max(curHP, 0))));
  gr::tween::kill(node());
  gr::tween::punchScale(node(), glm::vec3(0.08f), 0.25f, 6, 0.5f);  // the card flinches with the hit
}

float Player_Fighting::barSize() const { return healthSlider ? healthSlider->fillAmount : 0.0f; }
