/*
 * Runs a training station's panel from a Row of pointers and names plus a few virtual hooks, so
 * the same code serves stations whose levels, times and items live in common. awake binds the
 * nodes and wires the buttons, and must come first because the rest works on those nodes. onEnable
 * redraws the panel each time it shows, and update counts training time, times the crowd offer and
 * follows the coin balance. A card touch changes the state in common, saves it and then redraws
 * through refreshItem. Leaving passes through the checks in BackHome before actionBackToHomeNow
 * stores the time and releases the character.
 */
#include "game/gym/Control_Station.h"

#include <cmath>
#include <cstdio>

#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_background.h"
#include "game/gym/EquipmentCard.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/PendingCall.h"
#include "game/gym/Sound_Manager.h"
#include "game/gym/UpgradeBurst.h"
#include "game/localization/LanguageManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AdvertisementsBanners.h"
#include "game/services/AudioAds.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"
#include "game/state/counters.h"

using Ultility::common;

namespace {

void addClick(gr::Node* n, std::function<void()> fn) {
  if (auto* b = n ? n->getComponent<gr::Button>() : nullptr) b->onClick.addListener(std::move(fn));
}

void collapsibleBanner() {
  if (AdvertisementsBanners* ads = AdvertisementsBanners::Instance()) ads->showCollapBannerWithOption(2);
}

}  // namespace

Control_Station::Control_Station(Row row) : row_(row) {
  // Indexed by item id without a bounds check in drawCards and onTouchChangeItem, so it needs at
  // least kItemCount entries. Item 0 costs 0 and can be taken with an empty purse.
  if (hasEquipment()) price_weapon = {0, 500, 15000, 100000, 700000, 5500000, 65000000};
}

void Control_Station::awake() {
  // Called here and not in the constructor, because publish is pure virtual and the derived
  // override cannot be reached while the base is being built.
  publish(true);
  btn_Back = bind("BackHome");
  tapButton = bind(row_.tapName);
  UpdateItem = bind("UpdateItem");
  const std::string upgrade = std::string("UpdateItem/") + row_.upgradeName;
  btn_update_item = bind(upgrade);
  priceUpdate = bind<gr::Text>(upgrade + "/priceUpdate");
  levelLabel = bind<gr::Text>(upgrade + "/txt_level");
  EffectUpdate = node().find("EffectUpdate");
  btn_three_person = node().find("onClickThreeSome");
  addClick(btn_Back, [this] { BackHome(); });
  addClick(tapButton, [this] { TabToSpeed(); });
  addClick(btn_update_item, [this] { upgradeRequested(); });
  addClick(btn_three_person, [this] { onClickThreeSome(); });
  if (hasEquipment()) bindCards();
  if (*row_.standModels) list_item = scene().findByName(row_.standModels);
  // Hidden until showEffectUpdate turns it on; the end of its tween hides it again.
  if (EffectUpdate) EffectUpdate->setActive(false);
  // Once the notice has been seen the crowd button rests at the size it pops to.
  if (btn_three_person && !common::isCountTimeThreePersonTraining)
    btn_three_person->setLocalScale(glm::vec3(kCrowdRestScale));
}

void Control_Station::bindCards() {
  list_item_update = bind("sc_item/Viewport/list_item_update");
  if (!list_item_update) return;
  for (int i = 0; i < kItemCount; ++i) {
    const std::string name = "onTouchChangeItem_" + std::to_string(i);
    auto* card = bind<EquipmentCard>("sc_item/Viewport/list_item_update/" + name);
    // Pushed even when null, so that a position in cards stays equal to the item id and still
    // matches price_weapon.
    cards.push_back(card);
    if (!card) continue;
    card->setGear(row_.gear, i);
    // i is captured by value, so each card keeps its own id after the loop ends.
    addClick(&card->node(), [this, i] { onTouchChangeItem(i); });
  }
}

void Control_Station::onDestroy() { publish(false); }

// ---------------------------------------------------------------- panel shown

void Control_Station::onEnable() {
  shownExtra();
  // refreshItem also ends in updateInfoUpdate, so the price and level are redrawn on both paths; a
  // station that answers false skips only the recomputing and re-dressing.
  if (recomputesWhenShown())
    refreshItem();
  else
    updateInfoUpdate();
  if (CharacterScript* c = CharacterScript::Instance()) c->hideSkateWhenTrainning();
  collapsibleBanner();
  if (EventAnimation::Instants) EventAnimation::Instants->startCountTimeNoTouchInTraining();
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
  if (btn_three_person) {
    btn_three_person->setActive(!CanvasManager::gatedOff("onClickThreeSome"));
    // While the offer is timed the button waits unseen (no full-size flash on the first frame).
    if (common::isCountTimeThreePersonTraining && !common::isTutorial) btn_three_person->setLocalScale(glm::vec3(0.0f));
  }
}

// Checks against the stored list's own size, not kItemCount, so an entry missing from a short list
// counts as not owned. Without equipment the list is null and the answer is false.
bool Control_Station::owns(int id) const {
  return row_.owned && id >= 0 && id < static_cast<int>(row_.owned->size()) &&
         (*row_.owned)[static_cast<size_t>(id)] == 1;
}

std::string Control_Station::multiplierText(int id) const {
  // Fallback for when EventAnimation is absent or its table has no entry for this id: id 3 gives 1
  // + 0.2 * 3 = 1.6, shown as "X1.6".
  float m = 1.0f + 0.2f * static_cast<float>(id);
  if (const EventAnimation* e = EventAnimation::Instants)
    if (id >= 0 && id < static_cast<int>(e->scale_training.size())) m = e->scale_training[static_cast<size_t>(id)];
  // Two decimals, trailing zeros dropped: 1 -> "X1", 1.2 -> "X1.2" (float noise never shows).
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(m));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Two decimals are always printed, so the stripping of zeros halts at the point and cannot eat
  // into the whole part: 10 goes "10.00", "10.", "10".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return "X" + s;
}

void Control_Station::refreshItem() {
  if (hasEquipment()) {
    // A reference into common, so the fallback to item 0 below corrects the game's own value
    // before the model, the cards and the character are drawn from it. It is not written to prefs
    // here.
    int& equipped = *row_.equipped;
    if (equipped < 0 || equipped >= kItemCount) {
      gr::log::error("gym", "Failed to equip item " + std::to_string(equipped) + " at '" + row_.area +
                                "': there is no such card; using item 0");
      equipped = 0;
    }
    Control_background::showStationModel(list_item, equipped);
    drawCards();
  }
  if (EventAnimation::Instants) EventAnimation::Instants->updateInfoPlayer(row_.infoType);
  redressCharacter();
  updateInfoUpdate();
}

void Control_Station::drawCards() {
  // Remembers the balance this drawing is based on; update compares against it and redraws only
  // when the coins have changed.
  drawnCoins_ = common::TotalCoin;
  for (size_t i = 0; i < cards.size(); ++i) {
    EquipmentCard* card = cards[i];
    if (!card) continue;
    const int id = static_cast<int>(i);
    const int price = price_weapon[i];
    EquipmentCard::Look look = EquipmentCard::Look::ForSale;
    // Ownership is tested before the price, so an owned item never looks locked however few coins
    // are left. A balance exactly equal to the price leaves the card for sale.
    if (owns(id))
      look = id == *row_.equipped ? EquipmentCard::Look::Equipped : EquipmentCard::Look::Owned;
    else if (common::TotalCoin < price)
      look = EquipmentCard::Look::Locked;
    card->show(look, common::FormatMoneyK(static_cast<float>(price)), multiplierText(id));
  }
}

void Control_Station::redressCharacter() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  if (EquipmentHolder* e = c->equipment()) e->UpdateItemUse();
  // The crowd's copies carry their own EquipmentHolder, so while crowd time remains each has to be
  // updated as well, or they would keep the previous item.
  if (CanvasManager::Instants && CanvasManager::Instants->time_three_person > 0.0f)
    for (gr::Node* copy : c->list_player_three)
      if (auto* member = copy ? copy->getComponent<CharacterScript>() : nullptr)
        if (EquipmentHolder* e = member->equipment()) e->UpdateItemUse();
}

void Control_Station::updateInfoUpdate() {
  const std::vector<int>* prices = EventAnimation::Instants ? &EventAnimation::Instants->gold_need_update : nullptr;
  const int level = *row_.level;
  // The level is the index of the next upgrade's price. With three prices, levels 0 to 2 show one,
  // and level 3 hides the upgrade group. The level label is still set in either case.
  const bool more = prices && level >= 0 && level < static_cast<int>(prices->size());
  if (UpdateItem) UpdateItem->setActive(more);
  if (more && priceUpdate) priceUpdate->setText(std::to_string((*prices)[static_cast<size_t>(level)]));
  if (levelLabel)
    levelLabel->setText(Vondra::LanguageManager::TextFor("upgrade", "升级") + "  Lv." + std::to_string(level));
}

void Control_Station::showEffectUpdate() {
  if (!EffectUpdate) return;
  // Stops a run still in progress; otherwise its completion could hide the node in the middle of
  // the new one.
  gr::tween::kill(*EffectUpdate);
  EffectUpdate->setActive(true);
  if (auto* burst = EffectUpdate->getComponent<UpgradeBurst>()) burst->play(kEffectSeconds);
  if (auto* particles = EffectUpdate->getComponent<gr::ParticleSystem>()) particles->play();
  gr::Node* effect = EffectUpdate;
  effect->setLocalScale(glm::vec3(0.5f));
  gr::tween::scale(*effect, 1.0f, kEffectSeconds).onComplete([effect] { effect->setActive(false); });
}

// ---------------------------------------------------------------- equipment

bool Control_Station::onTouchChangeItem(int id) {
  // Refuses before touching any of the row's equipment pointers, which are null at a station
  // without equipment.
  if (!hasEquipment() || id < 0 || id >= kItemCount) {
    gr::log::error("gym", "Failed to change item " + std::to_string(id) + " at '" + row_.area + "': no such item");
    return false;
  }
  if (row_.itemSound && Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  gr::PrefsBatch save;  // a purchase is the coins, the count, the owned list and the equip: all or none
  if (!owns(id)) {
    const int price = price_weapon[static_cast<size_t>(id)];
    // The price itself is enough: with 600 coins, item 1 at 500 leaves 100, while 499 coins are
    // refused. The refusal comes before any state has changed.
    if (common::TotalCoin < price) {
      if (MessageBox::Instance) MessageBox::Instance->showMessage("Not enough money!!!");
      return false;
    }
    common::TotalCoin -= price;
    // A stored list may be shorter than the row of cards. Growing it with zeros keeps the earlier
    // flags and makes the write at id valid.
    if (row_.owned->size() < static_cast<size_t>(kItemCount)) row_.owned->resize(kItemCount, 0);
    (*row_.owned)[static_cast<size_t>(id)] = 1;
    ++common::save_number_weapon_buy;
    common::addGoldCoin(save);
    save.setInt(common::Number_Weapon_Buy, common::save_number_weapon_buy);
    save.setString(*row_.ownedKey, common::joinList(*row_.owned));
  }
  *row_.equipped = id;
  // An owned item skips the purchase and comes straight here, so its batch holds only the equipped
  // id.
  save.setInt(*row_.equippedKey, id);
  common::saveTogether(save);
  // Redraws after the state in common has changed, since the cards, the standing model and the
  // character are all drawn from it.
  refreshItem();
  return true;
}

// Writes only the owned flags; the equipped id is stored by onTouchChangeItem.
void Control_Station::saveListItemBox() {
  if (!hasEquipment()) return;
  if (gr::Prefs* prefs = common::prefs()) prefs->setString(*row_.ownedKey, common::joinList(*row_.owned));
}

// ---------------------------------------------------------------- frame step

void Control_Station::update() {
  // The row's seconds grow in memory on each frame and reach prefs only in actionBackToHomeNow.
  const float dt = time().deltaTime;
  *row_.trainedSeconds += dt;
  stepCrowdOffer(dt);
  if (hasEquipment() && common::TotalCoin != drawnCoins_) drawCards();  // the locked look follows the coins
  pulseTapButton(dt);
}

void Control_Station::stepCrowdOffer(float dt) {
  if (common::isCountTimeThreePersonTraining && !common::isTutorial) {
    // This counter lives in common, so time spent at different stations adds up toward the same
    // notice.
    common::countTimeInTrainning += dt;
    if (btn_three_person) btn_three_person->setLocalScale(glm::vec3(0.0f));
    if (common::countTimeInTrainning >= common::maxtimeIntrainingShowNoticeThreePerson) {
      // Cleared before the pop starts: this makes the notice fire once, and keeps the next frame
      // from setting the scale back to 0 while the tween is growing it.
      common::isCountTimeThreePersonTraining = false;
      if (CanvasManager::Instants) CanvasManager::Instants->onShowNoticeThreePerson();
      if (btn_three_person)
        gr::tween::sequence(*btn_three_person)
            .append(gr::tween::scale(*btn_three_person, kCrowdPopScale, 0.25f))
            .append(gr::tween::scale(*btn_three_person, kCrowdRestScale, 0.25f));
    }
  }
  // Repeated each frame because onEnable switches the button on by its gate alone, without looking
  // at the tutorial.
  if (tutorialHidesCrowd() && common::isTutorial && btn_three_person) btn_three_person->setActive(false);
}

void Control_Station::pulseTapButton(float dt) {
  gr::Node* ring = tapButton ? tapButton->find("Pulse") : nullptr;
  if (!ring) return;
  pulse_ = std::fmod(pulse_ + dt, 1.2f);
  // Runs from 0 to just under 1 every 1.2 seconds, growing the ring as it fades. At 0.6 seconds
  // the phase is 0.5, the scale 1.15 and the alpha 0.35.
  const float phase = pulse_ / 1.2f;
  ring->setLocalScale(glm::vec3(1.0f + 0.3f * phase));
  if (auto* image = ring->getComponent<gr::Image>()) image->color.a = 0.7f * (1.0f - phase);
}

// ---------------------------------------------------------------- tap and leaving

void Control_Station::effectClick() {
  if (CanvasManager::Instants) CanvasManager::Instants->effectClick();
}

void Control_Station::TabToSpeed() {
  effectClick();
  // Comes after effectClick, so a tap blocked by the tutorial still gets its click effect.
  if (tutorialBlocksTap() && common::isTutorial) return;
  // Precedes the check for a running repetition, so a tap that is then ignored still restarts the
  // idle count.
  if (EventAnimation::Instants) EventAnimation::Instants->startCountTimeNoTouchInTraining();
  CharacterScript* c = CharacterScript::Instance();
  if (!c || c->_status == row_.fast || c->_status == row_.three) return;  // one repetition at a time
  tapCharacter();
  if (tapButton) {  // a short squash on the accepted tap
    gr::tween::kill(*tapButton);
    // A punch cut short leaves the button at some in-between scale; without this reset the next
    // one would start from there and the size could drift.
    tapButton->setLocalScale(glm::vec3(1.0f));
    gr::tween::punchScale(*tapButton, glm::vec3(-0.12f), 0.25f, 6);
  }
}

void Control_Station::onClickThreeSome() {
  gym::pendingCall(
      ("CharacterScript.onClickThreeSome(" + std::to_string(row_.crowdType) + "): the crowd boost").c_str());
}

void Control_Station::BackHome() {
  if (Sound_Manager::Instance) Sound_Manager::play(Sound_Manager::Instance->clip_exit);
  if (tutorialBack()) return;
  CharacterScript* c = CharacterScript::Instance();
  // The press is dropped while the body is changing, the crowd is merging or a sped-up repetition
  // is running; the player has to press again afterwards.
  if (!c || c->isChangeBody || c->isMergePerson || c->_status == row_.fast) return;
  if (c->_status == row_.three) {
    aniBattlecryAfterThree();
    return;
  }
  actionBackToHomeNow();
}

void Control_Station::aniBattlecryAfterThree() {
  // Until the crowd can merge back, leave at once: a player must never be kept at a station.
  gym::pendingCall("CharacterScript.removeThreePersion(then leave the station)");
  actionBackToHomeNow();
}

void Control_Station::actionBackToHomeNow() {
  // Stored before the ad and the exit. Fractions are dropped for prefs, 12.9 becoming 12, while
  // the float in common keeps them.
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(*row_.trainedKey, Ultility::truncToInt(*row_.trainedSeconds));
  if (Advertisements* ads = Advertisements::Instance()) ads->ShowInterstitialAd(common::ad_inter_1_on_off);
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal(row_.area);
  collapsibleBanner();
  if (EventAnimation::Instants) EventAnimation::Instants->stopCountTimeNoTouchInTraining();
  if (AudioAds::Instant) AudioAds::Instant->ShowIconAd();
}

void Control_Station::registerShared(gr::automation::Registry& registry, const std::string& name,
                                     std::function<Control_Station*()> instance) {
  using S = Control_Station;
  auto c = registry.controller(name, std::move(instance));
  c.method("refreshItem", &S::refreshItem);
  c.method("updateInfoUpdate", &S::updateInfoUpdate);
  c.method("onTouchChangeItem", &S::onTouchChangeItem);
  c.method("saveListItemBox", &S::saveListItemBox);
  c.method("showEffectUpdate", &S::showEffectUpdate);
  c.method("BackHome", &S::BackHome);
  c.method("actionBackToHomeNow", &S::actionBackToHomeNow);
  c.method("aniBattlecryAfterThree", &S::aniBattlecryAfterThree);
  c.method("TabToSpeed", &S::TabToSpeed);
  c.method("onClickThreeSome", &S::onClickThreeSome);
  c.method("multiplierText", &S::multiplierText);
  GR_REGISTER_FIELDS(c, CONTROL_STATION_FIELDS);
  // These getters follow the row's pointers at the time of the call, so they report current values
  // from common.
  c.field("trainedSeconds", [](S& s) { return *s.row().trainedSeconds; });
  c.field("level", [](S& s) { return *s.row().level; });
  c.field("area", [](S& s) { return std::string(s.row().area); });
  // The pointer is null without equipment, so -1 stands for "no item" and cannot be mistaken for
  // item 0.
  c.field("equipped", [](S& s) { return s.hasEquipment() ? *s.row().equipped : -1; });
  c.field("owned", [](S& s) { return s.hasEquipment() ? *s.row().owned : std::vector<int>{}; });
  c.field("priceUpdate", [](S& s) { return s.priceUpdate ? s.priceUpdate->text : std::string(); });
  c.field("upgradeShown", [](S& s) { return s.UpdateItem && s.UpdateItem->activeSelf(); });
  // Reads 0 both for a missing button and for one held unseen while the offer is timed.
  c.field("crowdButtonScale", [](S& s) { return s.btn_three_person ? s.btn_three_person->localScale().x : 0.0f; });
}
