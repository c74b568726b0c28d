// CanvasManager as the automation protocol names it.
#include "engine/automation/registry.h"
#include "game/gym/CanvasManager.h"

// Builds the controller's entry in the registry, grouped by feature. A plain member pointer is
// enough where the signature can be used as it stands; a lambda stands in where an overload has to
// be picked, a value computed or an argument converted.
void CanvasManager::registerAutomation(gr::automation::Registry& registry) {
  using C = CanvasManager;
  // Hands over the address of Instants, not its current value, so the entry can follow the pointer
  // as scenes set and clear it.
  auto c = registry.controller("CanvasManager", &C::Instants);
  // Expands the same list that declares the members, so a field added there is registered here
  // without a second edit.
  GR_REGISTER_FIELDS(c, CANVASMANAGER_FIELDS);
  // handHint_ is not in the field list, so it is exposed by hand through its accessor.
  c.field("handHintRunning", [](C& m) { return m.handHintRunning(); });
  // Panels are reported by node name, in list_UI order, because a pointer would mean nothing to a
  // script. Each entry is dereferenced, so the list must hold no null.
  c.field("list_UI", [](C& m) {
    std::vector<std::string> names;
    for (gr::Node* p : m.list_UI) names.push_back(p->name());
    return names;
  });
  // handlerNames is static, which is why the controller argument goes unused.
  c.field("handlers", [](C&) { return handlerNames(); });

  // -- panels and HUD
  c.method("onShowUI", [](C& m, const std::string& panel, bool offOther) { m.onShowUI(panel, offOther); });
  // A bare member pointer works here because offAllUI has one signature; onShowUI above is
  // overloaded on node and name, so its lambda settles on the name.
  c.method("offAllUI", &C::offAllUI);
  c.method("showUIMainMenu", &C::showUIMainMenu);
  c.method("offUIMainMenu", &C::offUIMainMenu);
  c.method("showHideButtonRight", &C::showHideButtonRight);
  c.method("updateScrollInfoLevel", &C::updateScrollInfoLevel);
  c.method("updateShowGirl", &C::updateShowGirl);
  c.method("ShowAllGirlAround", &C::ShowAllGirlAround);
  c.method("hideInGameAds", &C::hideInGameAds);
  c.method("updateWalkingSpeed", &C::updateWalkingSpeed);

  // -- tutorial panel
  c.method("showTutorial", [](C& m, const std::string& content, const std::string& button, float delay) {
    m.showTutorial(content, button, delay);
  });
  c.method("showbtnCountinousTutorial", &C::showbtnCountinousTutorial);
  c.method("HideHandTutorial", &C::HideHandTutorial);
  c.method("HideTutorial", &C::HideTutorial);

  // -- button handlers (also reachable by a button's node name through runHandler)
  c.method("runHandler", &C::runHandler);
  // From here on handlers are called directly under their own names, whereas runHandler takes a
  // button's node name and reports an unknown one with false.
  c.method("onTouchShop", &C::onTouchShop);
  c.method("onTouchShowIap", &C::onTouchShowIap);
  c.method("onTouchNoads", &C::onTouchNoads);
  c.method("onTouchChallenge", &C::onTouchChallenge);
  c.method("onTouchLuckySpin", &C::onTouchLuckySpin);
  // The flag is an ordinary argument here; a button carries it in its node name instead, as in
  // "onTouchSetting(false)".
  c.method("onTouchSetting", &C::onTouchSetting);
  c.method("onTouchGotoCinema", &C::onTouchGotoCinema);
  c.method("onTouchGotoBar", &C::onTouchGotoBar);
  c.method("onTouchGotoCoffee", &C::onTouchGotoCoffee);
  c.method("OpenHatInList", &C::OpenHatInList);
  c.method("saveListMyHat", &C::saveListMyHat);
  // The variant that writes into a PrefsBatch has its own name, randowmSkinInto, so this pointer
  // is not ambiguous.
  c.method("randowmSkin", &C::randowmSkin);
  c.method("UpdateFreeItem", &C::UpdateFreeItem);
  c.method("onHideTutorialUpdateFree", &C::onHideTutorialUpdateFree);
  c.method("showTutorialUpdateFree", &C::showTutorialUpdateFree);
  c.method("FlyToChangeMap", &C::FlyToChangeMap);
  c.method("onTouchGotoChampion", &C::onTouchGotoChampion);
  c.method("onQuitChampion", &C::onQuitChampion);
  c.method("CloseInfoBattle", &C::CloseInfoBattle);
  c.method("onBackKey", &C::onBackKey);
  c.method("onShowNoticeThreePerson", &C::onShowNoticeThreePerson);
  c.method("onTryThreePersion", &C::onTryThreePersion);
  c.method("onHideNoticeThreePersion", &C::onHideNoticeThreePersion);
  c.method("callShowAudioMobAdsStrength", &C::callShowAudioMobAdsStrength);
  c.method("callShowAudioMobAdsExp", &C::callShowAudioMobAdsExp);
  c.method("onTouchUseSkate", &C::onTouchUseSkate);
  c.method("onTouchNotUseSkate", &C::onTouchNotUseSkate);
  c.method("onTouchRewardOfflineInCome", &C::onTouchRewardOfflineInCome);
  c.method("onClaimOffline", &C::onClaimOffline);
  c.method("reopenGameHammer", &C::reopenGameHammer);
  c.method("effectClick", &C::effectClick);
  c.method("testShowPopRate", &C::testShowPopRate);
  c.method("onTestStopAni", &C::onTestStopAni);

  // -- reward successes
  c.method("onRewardSuceesGotoCinema", &C::onRewardSuceesGotoCinema);
  // Like the cinema and coffee entries, this goes straight to enterDate, so a script gets the
  // reward's outcome without pressing the button first.
  c.method("onRewardSuceesGotoBar", &C::onRewardSuceesGotoBar);
  c.method("onRewardSuceesGotoCoffee", &C::onRewardSuceesGotoCoffee);
  c.method("onUpdateFreeItemSuccess", &C::onUpdateFreeItemSuccess);
  c.method("onFlyNowSuccess", &C::onFlyNowSuccess);
  c.method("successGoToChampion", &C::successGoToChampion);
  c.method("onReceivSkate", &C::onReceivSkate);

  // -- boosts and skate
  c.method("onShowItemSupport", [](C& m, int type) { m.onShowItemSupport(static_cast<TYPE_ITEM_FLY>(type)); });
  // The entry above takes an int and casts it to TYPE_ITEM_FLY unchecked, so callers pass the
  // number of an existing item type.
  c.method("startCountTimeShowSkate", &C::startCountTimeShowSkate);
  c.method("stoptCountTimeShowSkate", &C::stoptCountTimeShowSkate);
  c.method("stopCountTimeHideSkate", &C::stopCountTimeHideSkate);
  c.method("startCountTimeUsingSkate", &C::startCountTimeUsingSkate);

  // -- offline income, world time and the daily clocks
  c.field("offlineOfferOpen", [](C& m) { return m.offlineOfferOpen(); });
  // Derived from save_unixtime, which the field list also registers: 0 reads as false, a positive
  // time as true.
  c.field("worldTimeKnown", [](C& m) { return m.worldTimeKnown(); });
  // True while a request number is held in worldTimeRequest_, where 0 means none.
  c.field("worldTimeWaiting", [](C& m) { return m.worldTimeWaiting(); });
  c.field("worldTimeRetryDelay", [](C& m) { return m.worldTimeRetryDelay(); });
  // data is a struct outside the field list, so its member is registered by hand under a dotted
  // name. It stays text, as the struct holds it.
  c.field("data.unixtime", [](C& m) { return m.data.unixtime; });
  c.method("checkMoneyInCome", &C::checkMoneyInCome);
  c.method("storeQuitTime", &C::storeQuitTime);
  c.method("OnApplicationPause", &C::OnApplicationPause);
  c.method("startGet", &C::startGet);
  // The double is cut to whole seconds, so 1700000000.9 becomes 1700000000. Doubles hold whole
  // numbers exactly up to 2 to the power 53, far above present Unix times, so no second is lost on
  // the way.
  c.method("parserData", [](C& m, double unixtime) { return m.parserData(static_cast<int64_t>(unixtime)); });
  c.method("resetDailyTask", &C::resetDailyTask);
  c.method("reset_daily_task_ads", &C::reset_daily_task_ads);
  c.method("saveReceiveSub", &C::saveReceiveSub);
}
