// InfoBattle: tables, the panel's life cycle, the search and the two ladders' cards. The fight
// button, the ring and the rewarded turn are in InfoBattle_fight.cpp.
#include "game/fights/InfoBattle.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/animator.h"
#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/EnemySlap.h"
#include "game/fights/MoveToPosFight.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/localization/LanguageManager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

// Row i belongs to level i + 1. The two boxing lists have 23 rows each and the two slap lists 30,
// so a row added to a health list needs its partner in the damage list. The slap damage is 0 at
// levels 5, 10, 15 and so on, the same levels at which updateInfoBattle leaves the slap table
// down; keep the two in step.
InfoBattle::InfoBattle()
    : list_HP_enemy{100,   200,   500,   800,     1200,    2000,    3500,    5000,    8000,    12000,   20000,   30000,
                    45000, 60000, 80000, 1000000, 1500000, 2000000, 2500000, 3000000, 4000000, 5000000, 10000000},
      list_Dame_enemy{20,   50,   100,   175,   300,   400,   600,   750,   1250,  2000,   3500,  4500,
                      6000, 8000, 12000, 15000, 20000, 25000, 35000, 50000, 80000, 100000, 150000},
      list_HP_enemy_Slap{100,     200,     500,     800,     1000,    1200,    2000,    3500,    5000,    5500,
                         8000,    12000,   20000,   30000,   35000,   45000,   60000,   80000,   1000000, 1200000,
                         1500000, 2000000, 2500000, 3000000, 4000000, 5000000, 6000000, 7000000, 8000000, 10000000},
      list_Dame_enemy_Slap{20,    50,    100,   175,   0, 300,    400,    600,    750,    0,
                           1250,  2000,  3500,  4500,  0, 6000,   8000,   12000,  20000,  0,
                           30000, 40000, 55000, 80000, 0, 100000, 120000, 150000, 300000, 0},
      list_reward_win{500,    1750,   3000,   4250,   5500,   6750,    8000,    9250,    10500,  11750,  13000,
                      14250,  15500,  16750,  18000,  20000,  30000,   50000,   80000,   100000, 150000, 200000,
                      280000, 400000, 500000, 650000, 800000, 1000000, 1500000, 2000000, 5000000} {}

// ---------------------------------------------------------------- tables

size_t InfoBattle::tableIndex(int level, size_t length) {
  // Levels count from 1. Level 1 and anything below it give row 0, level 23 of 23 rows gives 22,
  // and level 40 stays on 22. An empty table also gives 0, so the caller has to test for emptiness
  // before it indexes.
  if (length == 0 || level <= 1) return 0;
  return std::min(static_cast<size_t>(level - 1), length - 1);
}

namespace {

// The cast drops the fraction: 1.5 times 175 is 262.5 and becomes 262. Table values up to
// 10,000,000 lie below 2^24, so they turn into float exactly; the product still has to fit an int.
int scaled(float factor, int value) { return static_cast<int>(factor * static_cast<float>(value)); }

}  // namespace

// One index per ladder, from its health table: the damage and prize rows follow it, so the
// shared prize list's later entries are reached by neither ladder.
InfoBattle::Opponent InfoBattle::opponent(const std::vector<int>& hp, const std::vector<int>& dame, int level) const {
  const size_t i = tableIndex(level, hp.size());
  // The index was clamped to the health list only, so it is clamped again for a list that may be
  // shorter, and an empty list counts as 0. Slap level 30 gives i = 29 and a prize of 2,000,000.
  // The rates scale health and damage, while the prize is taken as it stands.
  const auto row = [i](const std::vector<int>& list) { return list.empty() ? 0 : list[std::min(i, list.size() - 1)]; };
  return {scaled(common::rate_hp_boss, row(hp)), scaled(common::rate_attack_boss, row(dame)), row(list_reward_win)};
}

InfoBattle::Opponent InfoBattle::boxingOpponent(int level) const {
  return opponent(list_HP_enemy, list_Dame_enemy, level);
}

InfoBattle::Opponent InfoBattle::slapOpponent(int level) const {
  return opponent(list_HP_enemy_Slap, list_Dame_enemy_Slap, level);
}

// ---------------------------------------------------------------- turn texts

std::string InfoBattle::formatTimeShow() {
  // Part seconds are dropped and a negative countdown shows as 00:00; 125.9 s becomes 02:05. Even
  // the largest int needs only 11 characters and the terminator, so the buffer is long enough.
  const int s = std::max(0, static_cast<int>(common::count_down_time_more_turn_fight));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
  return text;
}

std::string InfoBattle::turnText() {
  using Vondra::LanguageManager;
  // The turn count is a float and only a whole turn can be played: 0.9 still shows the countdown.
  // The same limit of 1 picks the button in showButtonFight and update.
  if (common::number_turn_fight < 1.0f)
    return LanguageManager::TextFor("ladder_turn_after", "Add more turn after: ") + formatTimeShow();
  return LanguageManager::TextFor("ladder_turn_free", "免费轮到你");
}

std::string InfoBattle::turnCountText() {
  return Vondra::LanguageManager::TextFor("ladder_turns", "连胜 ") +
         std::to_string(static_cast<int>(common::number_turn_fight));
}

// ---------------------------------------------------------------- names

void InfoBattle::loadNames() {
  // Set before the file is read, so a missing or broken file is tried and logged once and not at
  // each randomName call.
  namesLoaded_ = true;
  const std::string path = engine().contentPath(namesResource + ".json");
  std::ifstream in(path);
  if (!in) {
    gr::log::error("fights", "Failed to load opponent names '" + path + "': no such file; opponents are 'Boxer'");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off. Bad JSON comes back as a discarded value, which is not
  // an object, so it ends in the error below.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  const nlohmann::json* list = doc.is_object() && doc.contains("names") ? &doc["names"] : nullptr;
  if (!list || !list->is_array()) {
    gr::log::error("fights", "Failed to load opponent names '" + path + "': expected {\"names\": [...]}");
    return;
  }
  for (const nlohmann::json& n : *list)
    if (n.is_string() && !n.get<std::string>().empty()) names_.push_back(n.get<std::string>());
  if (names_.size() != list->size())
    gr::log::warning("fights", "Opponent names '" + path + "': entries that are not names were skipped");
}

std::string InfoBattle::randomName() {
  if (!namesLoaded_) loadNames();
  if (names_.empty()) return "Boxer";
  // The upper bound of range is exclusive, so the size itself is passed and the last name can
  // still be drawn.
  return names_[static_cast<size_t>(engine().random().range(0, static_cast<int>(names_.size())))];
}

// ---------------------------------------------------------------- life cycle

void InfoBattle::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  auto readList = [&in](const char* key, std::vector<std::string>& out) {
    const nlohmann::json* list = in.array(key);
    // Without an array under this key the list keeps what it had. An entry of the wrong type is
    // reported and left out, which moves the later entries down one index, and putAvatar picks by
    // index.
    if (!list) return;
    out.clear();
    for (size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i].is_string())
        out.push_back((*list)[i].get<std::string>());
      else
        in.wrongType(gr::ContentFields::index(key, i), "string", (*list)[i]);
    }
  };
  readList("list_my_ava", list_my_ava);
  readList("list_my_enemy", list_my_enemy);
  readList("list_my_enemy_slap", list_my_enemy_slap);
  in.read("names", namesResource);
  in.finish();
}

void InfoBattle::awake() {
  Instants = this;
  bgGame = bind("bgGame");
  Player1 = bind("bgGame/Player1");
  Player2 = bind("bgGame/Player2");
  Avatar1 = bind("bgGame/Player1/Avatar1");
  Avatar2 = bind("bgGame/Player2/Avatar2");
  sp_search = bind("bgGame/sp_search");
  bt_fight = bind("bgGame/bt_fight");
  bt_fight_reward = bind("bgGame/bt_fight_reward");
  bt_close = bind("bgGame/bt_close");
  info_boxing = bind("bgGame/info_boxing");
  info_slap = bind("bgGame/info_slap");
  count_turn_fight = bind<gr::Text>("bgGame/info_boxing/TurnBox/count_turn_fight");
  txt_turn_fight = bind<gr::Text>("bgGame/info_boxing/TimerBox/txt_turn_fight");
  if (gr::Node* level = node().find("bgGame/LevelBox/txt_level")) txt_level = level->getComponent<gr::Text>();
  // Taken once, while the panel is still where the scene put it; shownStep returns the panel to
  // this spot at each opening.
  if (bgGame) pos_org = bgGame->rectTransform().anchoredPosition;
  if (auto* b = bind<gr::Button>("bgGame/bt_fight/touchStartFight"))
    b->onClick.addListener([this] { touchStartFight(); });
  if (auto* b = bind<gr::Button>("bgGame/bt_fight_reward/onFightReward"))
    b->onClick.addListener([this] { onFightReward(); });
  // The callback captures no object and looks up Instants when it runs, so a reward that arrives
  // after the panel is gone finds null and does nothing.
  Advertisements::registerReward(Advertisements::TYPE_REWARD_MORE_TURN_FIGHT, [] {
    if (Instants) Instants->onFightRewardSuccess();
  });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void InfoBattle::onDestroy() {
  // If another panel has taken over Instants, the reward callback and the automation entry are
  // left alone for it.
  if (Instants != this) return;
  Instants = nullptr;
  Advertisements::unregisterReward(Advertisements::TYPE_REWARD_MORE_TURN_FIGHT);
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("InfoBattle");
}

gr::Node* InfoBattle::sceneNode(const char* name) const { return scene().findByName(name); }

bool InfoBattle::fightPanelExists() const {
  return CanvasManager::Instants && CanvasManager::Instants->panel(kFightPanel);
}

void InfoBattle::onEnable() {
  // This has to come first: it sets isBoxing, which updateInfoBattle reads to choose the ladder,
  // and it lowers the slap table that updateInfoBattle may raise.
  shownStep();
  updateInfoBattle();
}

// The panel shown: the search starts.
void InfoBattle::shownStep() {
  CharacterScript* c = CharacterScript::Instance();
  // Decided once per opening from the character's status. With no character the panel falls back
  // to the slap ladder.
  isBoxing = c && c->_status == STATUS::FIGHTING;
  if (c) c->hideSkateWhenTrainning();  // the skate is put away; the return brings it back
  fightStarted = false;
  if (Sound_Manager::Instance) {
    Sound_Manager::Instance->playSound("clip_person_view");
    Sound_Manager::Instance->PlayBackgroundFighting();
  }
  MoveToPosFight::goToBattleAll(scene());
  // The gym opponents stop their idle moves while a ladder is open.
  if (EnemySlap::Instance) EnemySlap::Instance->isGotoBattle = true;
  if (EnemyBoxing::Instants) EnemyBoxing::Instants->isGotoBattle = true;
  if (gr::Node* table = sceneNode("TableSlap")) {
    // A rise left over from an earlier opening would go on writing the height and undo the reset
    // to 0.12.
    gr::tween::kill(*table);
    glm::vec3 p = table->localPosition();
    table->setLocalPosition({p.x, 0.12f, p.z});
  }
  for (gr::Node* n : {info_boxing, info_slap, bt_fight, bt_fight_reward, bt_close})
    if (n) n->setActive(false);
  if (bgGame) bgGame->rectTransform().anchoredPosition = pos_org;
  showSearchingCard();
  isSearching = true;
  if (sp_search) {
    sp_search->setActive(true);
    gr::tween::kill(*sp_search);
    sp_search->setLocalEulerAngles(glm::vec3(0.0f));
    // FastBeyond360 keeps the full turn; a shortest-way rotation to -360 would end where it began
    // and the spinner would stand still. The Yoyo loop then turns it back the other way.
    gr::tween::rotateLocal(*sp_search, {0.0f, 0.0f, -360.0f}, 3.0f, gr::RotateMode::FastBeyond360)
        .ease(gr::Ease::Linear)
        .loops(-1, gr::LoopType::Yoyo);
  }
  // A timer from an earlier opening must not end this search early.
  cancelInvoke(showButtons_);
  const int wait = engine().random().range(2, 4);  // 2 or 3 s
  showButtons_ = invoke(static_cast<float>(wait), [this] {
    // The id is cleared because the timer has fired, so a later cancelInvoke does not act on a
    // spent one.
    showButtons_ = 0;
    if (node().activeInHierarchy()) showButtonFight();
  });
  if (Advertisements* ads = Advertisements::Instance()) ads->changeToShowMrecHideBanner();
}

// The opponent's side while the search runs: no face yet, the spinner over its place.
void InfoBattle::showSearchingCard() {
  // The sides swap with the ladder: in boxing the opponent has Player1 and the player Player2, in
  // slap it is the other way round. updateInfoBattle and showButtonFight follow the same rule, so
  // change all three together.
  gr::Node* card = isBoxing ? Player1 : Player2;
  gr::Node* holder = isBoxing ? Avatar1 : Avatar2;
  clearAvatar(holder);
  if (card && card->children().size() > 1) {
    if (auto* t = card->children()[0]->getComponent<gr::Text>())
      t->setText(Vondra::LanguageManager::TextFor("ladder_searching", "搜索中..."));
    if (auto* t = card->children()[1]->getComponent<gr::Text>()) t->setText("???");
  }
  // The spinner is a sibling of the cards and not a child, so the offsets are added up by hand. A
  // card at y 100 with height 200 and a holder at y 20 puts it at 100 + 20 + 100 = 220.
  if (sp_search && card && holder)
    sp_search->rectTransform().anchoredPosition = card->rectTransform().anchoredPosition +
                                                  holder->rectTransform().anchoredPosition +
                                                  glm::vec2(0.0f, card->rectTransform().sizeDelta.y * 0.5f);
}

void InfoBattle::onDisable() {
  // Closing during the search cancels the reveal, and the next opening starts a new search from
  // the beginning.
  cancelInvoke(showButtons_);
  showButtons_ = 0;
  isSearching = false;
  if (sp_search) gr::tween::kill(*sp_search);
  if (Advertisements* ads = Advertisements::Instance()) ads->changeToShowBannerHideMrec();
}

// The turn line follows the countdown while the boxing ladder waits for a turn.
void InfoBattle::update() {
  const CharacterScript* c = CharacterScript::Instance();
  // The status is read afresh each frame, so the texts stop following once the character is no
  // longer FIGHTING.
  if (!c || c->_status != STATUS::FIGHTING || !txt_turn_fight) return;
  for (auto [label, line] : {std::pair{txt_turn_fight, turnText()}, std::pair{count_turn_fight, turnCountText()}})
    if (label && label->text != line) label->setText(line);
  // A turn that came back while the rewarded button shows: the free button takes its place.
  if (!isSearching && !fightStarted && bt_fight_reward && bt_fight_reward->activeSelf() &&
      common::number_turn_fight >= 1.0f && bt_fight) {
    // No new check for the fight panel is needed here: showButtonFight turns the rewarded button
    // on only when that panel exists.
    bt_fight_reward->setActive(false);
    bt_fight->setActive(true);
  }
}

// ---------------------------------------------------------------- the two ladders

void InfoBattle::fillCard(gr::Node* card, const std::string& nick, int dame) {
  if (!card) return;
  const auto& children = card->children();
  if (children.size() > 0)
    if (auto* t = children[0]->getComponent<gr::Text>()) t->setText(nick);
  if (children.size() > 1)
    if (auto* t = children[1]->getComponent<gr::Text>()) t->setText(common::FormatMoneyK(static_cast<float>(dame)));
}

void InfoBattle::clearAvatar(gr::Node* holder) {
  if (!holder) return;
  for (gr::Node* child : holder->children()) child->destroy();
}

void InfoBattle::putAvatar(gr::Node* holder, const std::vector<std::string>& list, int index) {
  if (!holder || list.empty()) return;
  clearAvatar(holder);
  // An index outside the list falls back to the first avatar: with 5 entries, both -1 and 5 give
  // entry 0. The cast comes after the sign test, since a negative int would turn into a huge
  // size_t.
  const size_t i = index >= 0 && static_cast<size_t>(index) < list.size() ? static_cast<size_t>(index) : 0;
  if (gr::Node* ava = scene().instantiatePrefab(list[i], holder)) {
    ava->setLocalPosition({0.0f, 0.0f, 0.05f});
    ava->setLocalEulerAngles(glm::vec3(0.0f));
  }
}

void InfoBattle::updateInfoBattle() {
  // The opponent is settled here, while the card still says it is searching. The name, damage,
  // health and prize go into common, and showButtonFight later shows the stored name and damage.
  // Calling this again draws a new name.
  common::nick_enemy = randomName();
  // The fight works on this copy of the health, refilled from the saved value at each opening.
  common::health_when_fight = common::save_my_health;
  if (CanvasManager* canvas = CanvasManager::Instants) canvas->ShowAllGirlAround();
  CharacterScript* c = CharacterScript::Instance();
  if (isBoxing) {
    fillCard(Player2, common::save_nickname, common::save_dame);
    putAvatar(Avatar2, list_my_ava, common::save_avatar);
    const Opponent o = boxingOpponent(common::save_enemy_boxing);
    common::dame_enemy = o.dame;
    common::HP_Enemy = o.hp;
    common::reward_win_enemy = o.reward;
    if (c)
      if (auto* box = c->node().getComponent<gr::BoxCollider>()) box->setEnabled(true);
    if (info_boxing) info_boxing->setActive(true);
    if (count_turn_fight) count_turn_fight->setText(turnCountText());
    if (txt_turn_fight) txt_turn_fight->setText(turnText());
  } else {
    fillCard(Player1, common::save_nickname, common::save_dame);
    putAvatar(Avatar1, list_my_ava, common::save_avatar);
    // shownStep has just set the table to 0.12. It rises to 0.38 for most levels but stays down
    // when the level divides by 5, as at 5 or 10, where the damage row is 0.
    if (common::save_enemy_slap % 5 != 0)
      if (gr::Node* table = sceneNode("TableSlap")) gr::tween::moveLocalY(*table, 0.38f, 1.0f);
    const Opponent o = slapOpponent(common::save_enemy_slap);
    common::dame_enemy = o.dame;
    if (!common::isTutorial) common::HP_Enemy = o.hp;  // the tutorial's fight keeps its own
    common::reward_win_enemy = o.reward;
    if (info_slap) info_slap->setActive(true);
  }
  if (txt_level)
    txt_level->setText("Lv." + std::to_string(isBoxing ? common::save_enemy_boxing : common::save_enemy_slap));
  MoveToPosFight::gotoCherringSlapAll(scene());
}

void InfoBattle::showButtonFight() {
  // From here on update may swap the rewarded button for the free one; during the search it leaves
  // both alone.
  isSearching = false;
  if (sp_search) {
    gr::tween::kill(*sp_search);
    sp_search->setActive(false);
  }
  // The tutorial's hand on the fight button comes with the tutorial; its close stays hidden.
  if (bt_close && !common::isTutorial) bt_close->setActive(true);
  // Without a fight panel to open, neither fight button is shown on either ladder, though the
  // opponent's card is still filled in.
  const bool canFight = fightPanelExists();
  if (isBoxing) {
    fillCard(Player1, common::nick_enemy, common::dame_enemy);
    putAvatar(Avatar1, list_my_enemy, common::save_enemy_boxing);
    // The two buttons exclude each other: with 1 turn or more the free one shows, with 0.5 the
    // rewarded one. The slap ladder below does not look at turns at all.
    const bool hasTurn = common::number_turn_fight >= 1.0f;
    if (bt_fight_reward) bt_fight_reward->setActive(canFight && !hasTurn);
    if (bt_fight) bt_fight->setActive(canFight && hasTurn);
  } else {
    if (bt_fight) bt_fight->setActive(canFight);
    fillCard(Player2, common::nick_enemy, common::dame_enemy);
    putAvatar(Avatar2, list_my_enemy_slap, common::save_enemy_slap);
  }
}

void InfoBattle::registerAutomation(gr::automation::Registry& registry) {
  using C = InfoBattle;
  // onDestroy removes the controller by this same name, so the two strings have to match.
  auto c = registry.controller("InfoBattle", &C::Instants);
  GR_REGISTER_FIELDS(c, INFOBATTLE_FIELDS);
  // turnText is static and takes no panel, so a lambda that ignores its argument fits it to the
  // field's signature.
  c.field("turnText", [](C&) { return turnText(); });
  c.method("updateInfoBattle", &C::updateInfoBattle);
  c.method("showButtonFight", &C::showButtonFight);
  c.method("touchStartFight", &C::touchStartFight);
  c.method("onFightReward", &C::onFightReward);
  c.method("onFightRewardSuccess", &C::onFightRewardSuccess);
}
