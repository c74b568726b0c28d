// Control_Fighting: life cycle, binding, the shared pieces (cards, heal and damage), input.
#include "game/fights/Control_Fighting.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/content_fields.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/fights/Player_Fighting.h"
#include "game/fights/moreTurnSlap.h"
#include "game/fights/radialImage.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/localization/LanguageManager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

void buttonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

// The kind is stored before the ad is shown; it is the same constant under which awake() registers
// the handler that grants the reward.
void requestReward(int kind) {
  Advertisements* ads = Advertisements::Instance();
  if (!ads) return;  // no ad policy: nothing happens, the fight waits
  ads->TYPE_REWARD = kind;
  ads->ShowRewardedAd();
}

// A missing node or a node without a Button is passed over silently, so a panel lacking an
// optional button still binds the rest.
void onClick(gr::Node* n, std::function<void()> fn) {
  if (!n) return;
  if (auto* b = n->getComponent<gr::Button>()) b->onClick.addListener(std::move(fn));
}

}  // namespace

// ---------------------------------------------------------------- damage rules

int Control_Fighting::slapDame(float x, int dame, bool boosted, bool bonus) {
  const float reach = std::min(std::fabs(x), kArrowEnd);
  double d = (2.0 - reach / kArrowEnd) * dame;
  if (boosted) d *= 2.0;
  if (bonus) d += static_cast<int64_t>(d * 0.2);
  // The sum is kept in a double and capped at the largest int before the cast, since doubling a
  // large dame would not fit an int.
  return static_cast<int>(std::min<double>(d, 2147483647.0));
}

// The boost comes before the bonus, so the 20 % is taken from the doubled value: 101 becomes 202,
// then 202 + 40 = 242. The 64-bit sum leaves room for this before the cap.
int Control_Fighting::boxingDame(int dame, bool boosted, bool bonus) {
  int64_t d = dame;
  if (boosted) d *= 2;
  if (bonus) d += static_cast<int64_t>(d * 0.2);
  return static_cast<int>(std::min<int64_t>(d, 2147483647));
}

// Limits are inclusive and tested from the narrowest out: 17 is still fantastic, 52 perfect, 88
// great. Beyond that the empty result makes showTextEffect() return without showing a word.
std::string Control_Fighting::slapRating(float x) {
  const float a = std::fabs(x);
  if (a <= kRatingFantastic) return "sf_fantasic";
  if (a <= kRatingPerfect) return "sf_perfect";
  if (a <= kRatingGreat) return "sf_great";
  return "";
}

int Control_Fighting::slapEnemyDame(int level, int tableDame) {
  // Boss levels return their table value even when it is 0, so the fallback reaches regular levels
  // only. Level 52 with a table value of 0 and a rate of 1.5 hits for 450000; level 55 with 0 hits
  // for 0.
  if (level % 5 == 0 || tableDame > 0) return tableDame;
  return static_cast<int>(common::rate_attack_boss * kLastSlapDamage);
}

// ---------------------------------------------------------------- life cycle

void Control_Fighting::awake() {
  Instants = this;
  bindPanel();
  // The handlers look up Instants when a reward arrives instead of capturing this, so a reward
  // that comes after the panel is destroyed does nothing.
  Advertisements::registerReward(Advertisements::TYPE_REWARD_X2_COIN_WIN, [] {
    if (Instants) Instants->OnClamX2Success();
  });
  Advertisements::registerReward(Advertisements::TYPE_REWARD_MORETURNSLAP, [] {
    if (Instants) Instants->onMoreTurnSucess();
  });
  Advertisements::registerReward(Advertisements::TYPE_REWARD_HEAL_WHEN_FIGHT, [] {
    if (Instants) Instants->onReceiveHealSuccess();
  });
  Advertisements::registerReward(Advertisements::TYPE_REWARD_DAME_WHEN_FIGHT, [] {
    if (Instants) Instants->onReceiveDameSuccess();
  });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  payOwedPrize();  // a win panel the last run never closed
}

void Control_Fighting::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  for (auto [key, list] : {std::pair{"list_my_ava", &list_my_ava}, std::pair{"list_my_enemy", &list_my_enemy},
                           std::pair{"list_my_enemy_slap", &list_my_enemy_slap}}) {
    // A key that yields no array leaves its list as it was. One that is present replaces the list,
    // so reading the data twice does not double the entries.
    const nlohmann::json* names = in.array(key);
    if (!names) continue;
    list->clear();
    // A wrong entry is reported and skipped, which moves the later ones down: "a", 5, "b" puts "b"
    // at index 1, and avatars are picked by index.
    for (const nlohmann::json& name : *names) {
      if (name.is_string())
        list->push_back(name.get<std::string>());
      else
        in.wrongType(key, "an array of prefab names", name);
    }
  }
  in.finish();
}

void Control_Fighting::putAvatar(gr::Node* holder, const std::vector<std::string>& list, int index) {
  if (!holder || list.empty()) return;
  for (gr::Node* child : holder->children()) child->destroy();
  // A negative index or one past the end falls back to entry 0; the empty-list check above
  // guarantees that this entry exists.
  const size_t i = index >= 0 && static_cast<size_t>(index) < list.size() ? static_cast<size_t>(index) : 0;
  gr::Node* ava = scene().instantiatePrefab(list[i], holder);
  // The plain icon is the fallback picture: it shows only when the avatar prefab could not be
  // created.
  if (gr::Node* icon = holder->parent() ? holder->parent()->find("Icon") : nullptr) icon->setActive(!ava);
}

// Node pointers are filled first and the click listeners added after, because onClick() is handed
// the pointers stored here.
void Control_Fighting::bindPanel() {
  Avatar1 = node().find("TopHeadBatter/Player1/Avatar/Face");
  Avatar2 = node().find("TopHeadBatter/Player2/Avatar/Face");
  TopHeadBatter = bind("TopHeadBatter");
  Player1 = bind<Player_Fighting>("TopHeadBatter/Player1");
  Player2 = bind<Player_Fighting>("TopHeadBatter/Player2");
  SliderHit = bind("SliderHit");
  arrow = bind("SliderHit/arrow");
  txt_x_dame = bind<gr::Text>("SliderHit/txt_x_dame");
  btn_TapHit = bind("btn_TapHit");
  bt_hit = bind("btn_Tap_Attack/bt_hit");
  btn_Tap_Attack = bind("btn_Tap_Attack");
  btn_moredame = bind("btn_moredame");
  btn_moreheal = bind("btn_moreheal");
  txt_hp_recovery = bind<gr::Text>("btn_moreheal/txt_hp_recovery");
  AudioAdsButton = node().find("AudioAdsButton");
  TextEffect = bind("TextEffect");
  UI_Win = bind("UI_Win");
  UI_Lose = bind("UI_Lose");
  lb_money_win = bind<gr::Text>("UI_Win/Box/lb_money_win");
  lb_money_winX2 = bind<gr::Text>("UI_Win/Box/X2ClamContinous/lb_money_winX2");
  MoreTurnSlap = bind<moreTurnSlap>("MoreTurnSlap");
  // the +20 % audio ad is asked once per fight: its button goes as it is pressed
  if (AudioAdsButton)
    onClick(AudioAdsButton->find("callShowAudioMobAdsStrength"), [this] { AudioAdsButton->setActive(false); });
  onClick(btn_TapHit, [this] { playSlapHit(); });
  onClick(bt_hit, [this] { onTouchHit(); });
  onClick(btn_moredame, [this] { onTouchButtonDame(); });
  onClick(btn_moreheal, [this] { onTouchButtonHeal(); });
  onClick(node().find("UI_Win/Box/touchContinous"), [this] { touchContinous(); });
  onClick(node().find("UI_Win/Box/X2ClamContinous"), [this] { X2ClamContinous(); });
  onClick(node().find("UI_Lose/Box/touchContinous"), [this] { touchContinous(); });
}

void Control_Fighting::onDestroy() {
  // If a newer panel has already taken Instants, the old one leaves the pointer and the automation
  // entry alone.
  if (Instants != this) return;
  Instants = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_Fighting");
}

// Shown by the ladder: the bout of the character's status starts.
void Control_Fighting::onEnable() {
  // The scene nodes are looked up on each showing, ahead of resetShared(), which already uses
  // FightArena.
  List_enemy_slap = scene().findByName("List_enemy_slap");
  TableSlap = scene().findByName("TableSlap");
  Point_Target = scene().findByName("Point_Target");
  FightArena = scene().findByName("FightArena");
  resetShared();
  CharacterScript* c = CharacterScript::Instance();
  // Any status other than FIGHTING, and also a missing character, starts the slap duel.
  const bool boxing = c && c->_status == STATUS::FIGHTING;
  callSpectators(true, !boxing);
  if (boxing)
    startBoxing();
  else
    startSlap();
}

void Control_Fighting::onDisable() {
  arrowRunning_ = false;
  // The sweep is killed along with its flag, so no old tween keeps moving the arrow while the
  // panel is hidden or when it is shown again.
  if (arrow) gr::tween::kill(*arrow);
  if (slowMotion > 0.0f) applySlowMotion(slowMotion);  // speeds back to normal
}

// Step 2 of the panel shown, both kinds.
void Control_Fighting::resetShared() {
  // The win and lose flags must be cleared before a bout starts: the heal and damage buttons
  // refuse to work while either is set, so a leftover flag would block them for the whole fight.
  isWinGame = false;
  winStarted = false;
  loseStarted = false;
  claimed_ = false;
  CountTurnPinata = 0;
  isPinata = false;
  common::up_20_percent_dame = false;
  Advertisements* ads = Advertisements::Instance();
  // Without an ad service the audio button stays hidden, as it does when no audio reward can be
  // shown.
  if (AudioAdsButton) AudioAdsButton->setActive(ads && ads->isCanShowAudioAdsReward());
  if (CharacterScript* c = CharacterScript::Instance()) {
    c->showHideEffect20Exp(false);
    c->can_reduce_HP = true;
  }
  if (UI_Win) UI_Win->setActive(false);
  if (UI_Lose) UI_Lose->setActive(false);
  if (MoreTurnSlap) MoreTurnSlap->node().setActive(false);
  if (TextEffect) TextEffect->setActive(false);
  if (TopHeadBatter) TopHeadBatter->setActive(true);
  if (FightArena) FightArena->setActive(true);
  clearRing(true);
  if (btn_moredame) btn_moredame->setActive(true);
  if (btn_moreheal) btn_moreheal->setActive(true);
  // Same formula as onReceiveHealSuccess(), so the label announces what the heal gives: a ratio of
  // 0.25 with 1000 health is 250. Change both together.
  const int heal = static_cast<int>(common::ratio_hp_recovery * common::save_my_health);
  if (txt_hp_recovery) txt_hp_recovery->setText("+" + common::FormatMoneyK(static_cast<float>(heal)));
}

// ---------------------------------------------------------------- heal and damage buttons

void Control_Fighting::onTouchButtonHeal() {
  buttonSound();
  if (winStarted || loseStarted) return;
  if (common::isTutorial && common::stepTutorial == 12) ++common::stepTutorial;  // inert until the tutorial
  // In the tutorial the heal is granted at once; otherwise it waits for the reward handler
  // registered in awake().
  if (common::isTutorial)
    onReceiveHealSuccess();
  else
    requestReward(Advertisements::TYPE_REWARD_HEAL_WHEN_FIGHT);
}

void Control_Fighting::onReceiveHealSuccess() {
  if (!isActiveAndEnabled() || winStarted || loseStarted) return;  // a late reward after the fight
  const int heal = static_cast<int>(common::ratio_hp_recovery * common::save_my_health);
  // Added in 64 bits and capped at the largest int. The result is not limited to save_my_health,
  // so healing at full health raises it above the starting value.
  common::health_when_fight =
      static_cast<int>(std::min<int64_t>(int64_t{common::health_when_fight} + heal, 2147483647));
  updatePlayerCard();
}

void Control_Fighting::onTouchButtonDame() {
  buttonSound();
  if (winStarted || loseStarted) return;
  if (common::isTutorial) {
    // The step moves on only from 14, so pressing again during another step grants the boost
    // without advancing the tutorial.
    if (common::stepTutorial == 14) ++common::stepTutorial;
    onReceiveDameSuccess();
  } else {
    requestReward(Advertisements::TYPE_REWARD_DAME_WHEN_FIGHT);
  }
}

// Damage itself is not changed here: the canvas takes the item, and slaps count double while
// boostRunning() sees its time_x2_dame above 0.
void Control_Fighting::onReceiveDameSuccess() {
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->onShowItemSupport(TYPE_ITEM_FLY::DAME);
}

bool Control_Fighting::boostRunning() const {
  return CanvasManager::Instants && CanvasManager::Instants->time_x2_dame > 0.0f;
}

void Control_Fighting::updatePlayerCard() {
  // The player's card changes sides with the game: Player1 in the slap duel, Player2 in boxing.
  Player_Fighting* card = isGameSlap ? Player1 : Player2;
  if (card) card->updateSliderHP(common::health_when_fight);
}

void Control_Fighting::showTextEffect(const std::string& sprite) {
  if (!TextEffect || sprite.empty()) return;
  static const std::pair<const char*, const char*> kWords[] = {{"sf_fantasic", "fight_fantastic"},
                                                               {"sf_perfect", "fight_perfect"},
                                                               {"sf_great", "fight_great"},
                                                               {"sf_finishhim", "fight_finish_him"}};
  // An id that is not in the table leaves the label's old text, yet the effect is still shown.
  if (gr::Node* label = TextEffect->find("label"))
    if (auto* text = label->getComponent<gr::Text>())
      for (const auto& [id, key] : kWords)
        if (sprite == id) text->setText(Vondra::LanguageManager::TextFor(key, key));
  TextEffect->setActive(true);
  // Scale goes back to 1 first because an interrupted shake may have left it anywhere, and the new
  // shake starts from the current scale.
  TextEffect->setLocalScale(glm::vec3(1.0f));
  gr::tween::kill(*TextEffect);
  gr::Node* effect = TextEffect;
  gr::tween::shakeScale(*effect, 0.5f, 1.0f, 10, 90.0f, true).onComplete([this, effect] {
    invoke(2.0f, [effect] { effect->setActive(false); });
  });
}

// ---------------------------------------------------------------- every frame

void Control_Fighting::update() {
  const float dt = time().deltaTime;
  // The shown damage follows the arrow only during the player's own slap turn and stops changing
  // once the arrow does.
  if (isGameSlap && isMeFight && arrowRunning_) CalculateDame();
  if (slowMotion > 0.0f) applySlowMotion(dt);
  readInput();
}

// Space and the gamepad's south button press the fight's one action button.
void Control_Fighting::readInput() {
  gr::Input& in = engine().input();
  if (!in.getKeyDown(gr::Key::Space) && !in.getButtonDown(gr::GamepadButton::A)) return;
  if (isGameSlap) {
    // The button's visibility is the gate: keys do nothing while it is hidden. A slap duel with
    // its button hidden does not fall through to the boxing branch either.
    if (btn_TapHit && btn_TapHit->activeInHierarchy()) playSlapHit();
  } else if (bt_hit && bt_hit->activeInHierarchy()) {
    onTouchHit();
  }
}

// Text and return value come from the same number, which keeps the slider and the damage taken
// from this call equal.
int Control_Fighting::CalculateDame() {
  const int d = slapDame(arrowX(), common::save_dame, boostRunning(), common::up_20_percent_dame);
  if (txt_x_dame) txt_x_dame->setText(common::FormatMoneyK(static_cast<float>(d)));
  return d;
}

float Control_Fighting::arrowX() const {
  // Without an arrow node the stored resting place stands in, so damage can still be worked out.
  if (!arrow) return arrowRest_;
  return arrow->rectTransform().anchoredPosition.x;
}

// ---------------------------------------------------------------- automation

void Control_Fighting::registerAutomation(gr::automation::Registry& registry) {
  using F = Control_Fighting;
  auto c = registry.controller("Control_Fighting", &F::Instants);
  GR_REGISTER_FIELDS(c, CONTROL_FIGHTING_FIELDS);
  c.field("arrowX", [](F& f) { return f.arrowX(); });
  // These getters test their nodes first, as a panel may lack them; a missing text reads as an
  // empty string and a missing window as not shown.
  c.field("shownDame", [](F& f) { return f.txt_x_dame ? f.txt_x_dame->text : std::string(); });
  c.field("winShown", [](F& f) { return f.UI_Win && f.UI_Win->activeSelf(); });
  c.field("loseShown", [](F& f) { return f.UI_Lose && f.UI_Lose->activeSelf(); });
  c.field("moreTurnShown", [](F& f) { return f.MoreTurnSlap && f.MoreTurnSlap->node().activeSelf(); });
  c.method("playSlapHit", &F::playSlapHit);
  c.method("onTouchHit", &F::onTouchHit);
  c.method("onTouchButtonHeal", &F::onTouchButtonHeal);
  c.method("onTouchButtonDame", &F::onTouchButtonDame);
  c.method("touchContinous", &F::touchContinous);
  c.method("X2ClamContinous", &F::X2ClamContinous);
  c.method("onMoreTurnSucess", &F::onMoreTurnSucess);
  c.method("onMoreTurnFail", &F::onMoreTurnFail);
}
