/*
 * Runs the lucky-spin wheel from the button press to the payout, and holds the prize table.
 * onEnable samples the income; onTouchSpin draws a prize, spends a turn or a ticket and stores the
 * result, and only then starts the tweens. The wheel tween's completion pops the notice, whose
 * last callback reaches finishSpin, and that pays through grant. is_rotate spans all of this: it
 * blocks a second spin and a close, and tells onDisable that a prize is still owed. The animation
 * does not decide the outcome, it turns to an angle already fixed.
 */
#include "game/progression/Control_dayly.h"

#include <algorithm>
#include <string>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/localization/LanguageManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"
#include "game/state/counters.h"

using Ultility::common;

namespace {

using G = Control_dayly::Grant;

// In draw order: row i is drawn when r is below its `below` and not below the row before.
constexpr Control_dayly::Prize kPrizes[] = {
    {6, 30, 0.0f, G::Coins, 5, "spin_coins", "{n} 硬币"},
    {0, 50, 135.0f, G::Coins, 15, "spin_coins", "{n} 硬币"},
    {3, 55, -90.0f, G::Coins, 45, "spin_coins", "{n} 硬币"},
    {4, 75, 45.0f, G::Tickets, 1, "spin_ticket_1", "1张门票"},
    {1, 85, 180.0f, G::Tickets, 3, "spin_ticket_3", "3 Tickets"},
    {5, 87, -45.0f, G::Tickets, 5, "spin_ticket_5", "5 Tickets"},
    {7, 90, 90.0f, G::Skin, 0, "spin_skin", "Random Skin"},
    {2, 100, 225.0f, G::Meal, 0, "spin_meal", "充满能量的食物"},
};

constexpr const char* kTurnKey = "spin_turns";
constexpr const char* kTurnText = "你有 {n} 幸运旋转";
constexpr const char* kNoticeKey = "spin_congrats";
constexpr const char* kNoticeText = "恭喜\n你收到了\n";

// Only the first "{n}" is replaced, and 3 is the length of that marker. A text without it, such as
// the ticket and skin captions, comes back unchanged.
std::string replaceN(std::string text, const std::string& n) {
  const size_t at = text.find("{n}");
  if (at != std::string::npos) text.replace(at, 3, n);
  return text;
}

std::string tr(const char* key, const char* chinese) { return Vondra::LanguageManager::TextFor(key, chinese); }

void setLabel(gr::Text* label, const std::string& text) {
  if (label) label->setText(text);
}

gr::Text* textIn(gr::Node& root, const char* name) {
  gr::Node* n = root.findDeep(name);
  return n ? n->getComponent<gr::Text>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the prize table

const Control_dayly::Prize& Control_dayly::prizeFor(int r) {
  // The limits are cumulative, so the first row above r wins and a row's chance is its limit minus
  // the one before. r = 29 pays 5 times the income, r = 30 pays 15 times, and 87 to 89 give the
  // skin, 3 draws in 100. The rows must stay sorted by `below`.
  for (const Prize& p : kPrizes)
    if (r < p.below) return p;
  // Reached for an r of 100 or more; a negative r has already matched the first row.
  return kPrizes[std::size(kPrizes) - 1];
}

// Looks up by sector number, not by row: index 6 is the table's first row. grant passes it an
// index that may come from the store and match nothing, hence a pointer where prizeFor returns a
// reference.
const Control_dayly::Prize* Control_dayly::prizeByIndex(int index) {
  for (const Prize& p : kPrizes)
    if (p.index == index) return &p;
  return nullptr;
}

int Control_dayly::coinsOf(const Prize& prize, float income) {
  if (prize.grant != Grant::Coins) return 0;
  // The product is taken in double because a float keeps only 24 significant bits: 45 times an
  // income of 1000001 is 45000045, which a float would round to 45000044. A negative product pays
  // 0.
  return std::max(0, Ultility::truncToInt(static_cast<double>(prize.amount) * income));
}

std::string Control_dayly::captionOf(const Prize& prize, int coins) {
  return replaceN(tr(prize.key, prize.caption), common::FormatMoneyK(static_cast<float>(coins)));
}

// ---------------------------------------------------------------- life cycle

void Control_dayly::awake() {
  Instant = this;
  Rotate_Circle = bind("Box/Wheel/Rotate_Circle");
  Notice = bind("Box/Notice");
  txt_content = bind<gr::Text>("Box/Notice/txt_content");
  txt_turn = bind<gr::Text>("Box/Side/TurnBox/txt_turn");
  txt_coin_1 = textIn(node(), "txt_coin_1");
  txt_coin_2 = textIn(node(), "txt_coin_2");
  txt_coin_3 = textIn(node(), "txt_coin_3");
  txt_ticket = textIn(node(), "txt_ticket");
  if (gr::Node* spin = node().findDeep("onTouchSpin")) {
    spinButton_ = spin->getComponent<gr::Button>();
    if ((spinFace_ = spin->getComponent<gr::Image>())) {
      // The scene's own colours are kept because refreshLabels overwrites them while nothing pays
      // for a spin, and has to put them back later.
      faceColor_ = spinFace_->color;
      faceGradient_ = spinFace_->gradientTo;
    }
    if (spinButton_) spinButton_->onClick.addListener([this] { onTouchSpin(); });
    free_ = spin->find("Free");
    cost_ = spin->find("Cost");
  }
  if (gr::Node* close = node().findDeep("onCloseDayly"))
    if (auto* b = close->getComponent<gr::Button>()) b->onClick.addListener([this] { onCloseDayly(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_dayly::onEnable() {
  // Sampled once per opening. The sector labels and the draw both use this copy, so an income that
  // changes while the panel is open does not make the prize differ from what the wheel shows.
  coin_can_have = static_cast<float>(common::Unit_InCome);
  is_rotate = false;
  if (Notice) Notice->setLocalScale(glm::vec3(0.0f));
  refreshLabels();
  if (Advertisements* ads = Advertisements::Instance()) ads->showCollapBannerWithOption(1);
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
}

// Hidden mid-spin (a scene change, a panel switch): the prize is paid now, without its show.
void Control_dayly::onDisable() {
  if (!is_rotate) return;
  // The tweens are stopped before the payment so that no completion callback reaches finishSpin
  // and pays a second time.
  stopTweens();
  is_rotate = false;
  if (Notice) Notice->setLocalScale(glm::vec3(0.0f));
  grant(save_reward, spinCoins_, false);
}

void Control_dayly::onDestroy() {
  // Only the instance still published cleans up; if another panel has taken Instant since, its
  // pointer and its registration stay.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_dayly");
}

// ---------------------------------------------------------------- labels

bool Control_dayly::canSpin() const {
  return !is_rotate && (common::num_turn_daily > 0 || common::num_ticket >= kTicketPrice);
}

float Control_dayly::wheelAngle() const { return Rotate_Circle ? Rotate_Circle->localEulerAngles().z : 0.0f; }

float Control_dayly::noticeScale() const { return Notice ? Notice->localScale().x : 0.0f; }

void Control_dayly::refreshLabels() {
  setLabel(txt_turn, replaceN(tr(kTurnKey, kTurnText), std::to_string(std::max(0, common::num_turn_daily))));
  // coin_can_have starts at -1, so a refresh before the first onEnable shows 0 rather than a
  // negative sum.
  const float income = coin_can_have < 0.0f ? 0.0f : coin_can_have;
  gr::Text* coins[] = {txt_coin_1, txt_coin_2, txt_coin_3};
  // These multiples repeat the amounts of the coin rows in kPrizes, so the two must change
  // together. With an income of 200 the sectors stand for 1000, 3000 and 9000.
  const int times[] = {5, 15, 45};
  for (int i = 0; i < 3; ++i) setLabel(coins[i], common::FormatMoneyK(static_cast<float>(times[i]) * income));
  setLabel(txt_ticket, std::to_string(std::max(0, common::num_ticket)));
  const bool turnPays = common::num_turn_daily > 0;
  if (free_) free_->setActive(turnPays);
  if (cost_) cost_->setActive(!turnPays);
  if (spinButton_) spinButton_->interactable = canSpin();
  // Nothing pays for a spin: the button is greyed (the press transition has no disabled tint).
  const bool off = !is_rotate && !canSpin();
  // During a spin the button is not interactable but keeps its normal colours, since `off` is
  // false then. Grey is reserved for having neither a turn nor a ticket.
  if (spinFace_) {
    spinFace_->color = off ? glm::vec4(0.6f, 0.63f, 0.7f, 1.0f) : faceColor_;
    spinFace_->gradientTo = off ? glm::vec4(0.42f, 0.45f, 0.52f, 1.0f) : faceGradient_;
  }
}

// ---------------------------------------------------------------- spinning

bool Control_dayly::onTouchSpin() {
  if (!canSpin() || !node().activeInHierarchy()) return false;  // a hidden wheel would never stop
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  // 1. the turn (or the ticket) is spent and the draw stored with it, in one transaction
  const Prize& prize = prizeFor(engine().random().range(0, 100));
  // The amount is fixed at the draw and goes to the store, spinCoins_ and the caption alike, so
  // finishSpin, onDisable and the next gym start would all pay the same sum.
  const int coins = coinsOf(prize, coin_can_have < 0.0f ? 0.0f : coin_can_have);
  gr::PrefsBatch save;
  // Turns go before tickets: 1 turn and 4 tickets become 0 and 4 after one spin, then 0 and 3
  // after the next.
  if (common::num_turn_daily > 0) {
    --common::num_turn_daily;
    save.setInt(common::Save_Turn_Daily, common::num_turn_daily);
  } else {
    common::num_ticket = std::max(0, common::num_ticket - kTicketPrice);
    save.setInt(common::Save_Ticket, common::num_ticket);
  }
  save.setInt(Save_Spin_Prize, prize.index);
  save.setInt(Save_Spin_Prize_Coin, coins);
  common::saveTogether(save);
  // 2. the show
  is_rotate = true;
  // Runs after is_rotate is set, so canSpin is already false and the button stops responding for
  // the whole spin.
  refreshLabels();
  stopTweens();
  save_reward = prize.index;
  spinCoins_ = coins;
  sReward = captionOf(prize, coins);
  const int fullTurns = engine().random().range(8, 10);
  // Whole turns do not change where the wheel stops. The 3-ticket prize at 180 degrees with 8
  // turns gives 180 + 2880 = 3060, which again rests at 180.
  targetAngle = prize.angle + 360.0f * static_cast<float>(fullTurns);
  setLabel(txt_content, "<color=#FF000088>" + tr(kNoticeKey, kNoticeText) + "<#0000FF>" + sReward);
  // Without a wheel node no tween would ever complete, so the spin is settled at once and still
  // counts as started.
  if (!Rotate_Circle) {
    finishSpin();
    return true;
  }
  // The wheel goes back to 0 first, because the target is an angle counted from there and not from
  // where the last spin stopped. FastBeyond360 keeps the full turns instead of taking the short
  // way round.
  Rotate_Circle->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  gr::tween::rotateLocal(*Rotate_Circle, {0.0f, 0.0f, targetAngle}, kSpinSeconds, gr::RotateMode::FastBeyond360)
      .ease(gr::Ease::InOutCirc)
      .onComplete([this] {
        if (Sound_Manager::Instance) Sound_Manager::Instance->playSound(Sound_Manager::Instance->clip_upgrade);
        if (!Notice) return finishSpin();
        // Growing takes 0.2 s, settling 0.2 s after a 0.2 s delay, and shrinking 0.2 s after 3 s,
        // about 3.8 s in all. The prize is paid only after that, so is_rotate holds for the notice
        // as well as the wheel.
        auto seq = gr::tween::sequence(*Notice);
        seq.append(gr::tween::scale(*Notice, 1.05f, 0.2f))
            .append(gr::tween::scale(*Notice, 1.0f, 0.2f).delay(0.2f))
            .append(gr::tween::scale(*Notice, 0.0f, 0.2f).delay(3.0f))
            .appendCallback([this] { finishSpin(); });
      });
  return true;
}

void Control_dayly::stopTweens() {
  if (Rotate_Circle) gr::tween::kill(*Rotate_Circle);
  if (Notice) gr::tween::kill(*Notice);
}

void Control_dayly::finishSpin() {
  // Cleared before the payment, so an onDisable raised while the prize is being paid returns early
  // instead of paying it again. The labels are refreshed last to show tickets just won.
  is_rotate = false;
  grant(save_reward, spinCoins_, true);
  refreshLabels();
}

bool Control_dayly::onCloseDayly() {
  if (is_rotate) return false;
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  // is_rotate is false here, so the onDisable this triggers has nothing to pay.
  node().setActive(false);
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal("mission");
  return true;
}

// ---------------------------------------------------------------- automation

void Control_dayly::registerAutomation(gr::automation::Registry& registry) {
  using S = Control_dayly;
  auto c = registry.controller("Control_dayly", &S::Instant);
  GR_REGISTER_FIELDS(c, CONTROL_DAYLY_FIELDS);
  c.field("wheelAngle", [](S& s) { return s.wheelAngle(); });
  c.field("noticeScale", [](S& s) { return s.noticeScale(); });
  c.field("canSpin", [](S& s) { return s.canSpin(); });
  c.method("onTouchSpin", &S::onTouchSpin);
  c.method("onCloseDayly", &S::onCloseDayly);
  c.method("refreshLabels", &S::refreshLabels);
}
