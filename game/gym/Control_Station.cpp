#include "game/gym/Control_Station.h"

#include "engine/core/time.h"
#include "engine/automation/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EquipmentHolder.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/PendingCall.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"

using Ultility::common;

void Control_Station::awake() {
  publish(true);
  btn_Back = bind("btn_Back");
  UpdateItem = bind("UpdateItem");
  priceUpdate = bind<gr::Text>("UpdateItem/priceUpdate");
  levelLabel = bind<gr::Text>("UpdateItem/txt_level");
  EffectUpdate = node().find("EffectUpdate");
  btn_three_person = node().find("btn_three_person");
  if (auto* back = btn_Back ? btn_Back->getComponent<gr::Button>() : nullptr)
    back->onClick.addListener([this] { BackHome(); });
  if (auto* tap = bind<gr::Button>("TapArea")) tap->onClick.addListener([this] { TabToSpeed(); });
  if (auto* up = UpdateItem ? UpdateItem->getComponent<gr::Button>() : nullptr)
    up->onClick.addListener([this] { upgradeRequested(); });
  if (EffectUpdate) EffectUpdate->setActive(false);
}

void Control_Station::onDestroy() { publish(false); }

// ---------------------------------------------------------------- panel shown

void Control_Station::onEnable() {
  shownExtra();
  CharacterScript* c = CharacterScript::Instance();
  if (c) c->hideSkateWhenTrainning();
  if (recomputesWhenShown() && EventAnimation::Instants) EventAnimation::Instants->updateInfoPlayer(row_.infoType);
  if (c)
    if (EquipmentHolder* e = c->equipment()) e->UpdateItemUse();  // the station's equipment on
  updateInfoUpdate();
  gym::pendingCall("Advertisements.showCollapBannerWithOption(2)");
  if (EventAnimation::Instants) EventAnimation::Instants->startCountTimeNoTouchInTraining();
  if (btn_three_person) btn_three_person->setActive(true);
}

void Control_Station::update() { *row_.trainedSeconds += time().deltaTime; }

void Control_Station::updateInfoUpdate() {
  const std::vector<int>* prices = EventAnimation::Instants ? &EventAnimation::Instants->gold_need_update : nullptr;
  const int level = *row_.level;
  const bool more = prices && level >= 0 && level < static_cast<int>(prices->size());
  if (UpdateItem) UpdateItem->setActive(more);
  if (more && priceUpdate) priceUpdate->setText(std::to_string((*prices)[static_cast<size_t>(level)]));
  if (levelLabel) levelLabel->setText(std::to_string(level));
}

void Control_Station::showEffectUpdate() {
  if (!EffectUpdate) return;
  gr::tween::kill(*EffectUpdate);
  EffectUpdate->setActive(true);
  if (auto* particles = EffectUpdate->getComponent<gr::ParticleSystem>()) particles->play();
  gr::Node* effect = EffectUpdate;
  effect->transform.localScale = glm::vec3(0.5f);
  gr::tween::scale(*effect, 1.0f, kEffectSeconds).onComplete([effect] { effect->setActive(false); });
}

// ---------------------------------------------------------------- tap and leaving

void Control_Station::TabToSpeed() {
  // The tap effect under the finger comes with the HUD widgets.
  if (tutorialBlocksTap() && common::isTutorial) return;
  if (EventAnimation::Instants) EventAnimation::Instants->startCountTimeNoTouchInTraining();
  CharacterScript* c = CharacterScript::Instance();
  if (!c || c->_status == row_.fast || c->_status == row_.three) return;  // one repetition at a time
  tapCharacter();
}

void Control_Station::BackHome() {
  if (Sound_Manager::Instance) Sound_Manager::play(Sound_Manager::Instance->clip_exit);
  if (tutorialBack()) return;
  CharacterScript* c = CharacterScript::Instance();
  if (!c || c->isChangeBody || c->isMergePerson || c->_status == row_.fast) return;
  if (c->_status == row_.three) {
    aniBattlecryAfterThree();
    return;
  }
  actionBackToHomeNow();
}

void Control_Station::aniBattlecryAfterThree() {
  gym::pendingCall("CharacterScript.removeThreePersion, then leave the station");
}

void Control_Station::actionBackToHomeNow() {
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(*row_.trainedKey, static_cast<int>(*row_.trainedSeconds));
  gym::pendingCall("Advertisements.ShowInterstitialAd(ad_inter_1_on_off) on leaving a station");
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal(row_.area);
  gym::pendingCall("Advertisements.showCollapBannerWithOption(2)");
  if (EventAnimation::Instants) EventAnimation::Instants->stopCountTimeNoTouchInTraining();
}

void Control_Station::registerShared(gr::automation::Registry& registry, const std::string& name,
                                     std::function<Control_Station*()> instance) {
  auto c = registry.controller(name, std::move(instance));
  c.method("updateInfoUpdate", &Control_Station::updateInfoUpdate);
  c.method("showEffectUpdate", &Control_Station::showEffectUpdate);
  c.method("BackHome", &Control_Station::BackHome);
  c.method("actionBackToHomeNow", &Control_Station::actionBackToHomeNow);
  c.method("TabToSpeed", &Control_Station::TabToSpeed);
  c.field("trainedSeconds", [](Control_Station& s) { return *s.row().trainedSeconds; });
}
