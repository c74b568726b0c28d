// CanvasManager: the coins earned while the game was closed, their panel and the quit time.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/localization/LanguageManager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Must match the node's name among the children of Panels, since panel() compares names exactly;
// opening, labelling and closing the offer all go through it.
constexpr const char* kPanel = "OfflineIncom";
constexpr const char* kAwayKey = "offline_away";
// Shown before a language is chosen and when the table lacks the key.
constexpr const char* kAwayText = "离开了 {away} · 最多计 {cap} 分钟";

}  // namespace

// Gives no value when there is no store, no key, an empty text or a text that is not a positive
// whole number. Only the last case is logged, as a first launch simply has no key yet.
std::optional<int64_t> CanvasManager::storedUnixTime(const std::string& key) {
  gr::Prefs* prefs = common::prefs();
  if (!prefs || !prefs->hasKey(key)) return std::nullopt;
  const std::string text = prefs->getString(key);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must use up the whole text: "1700x" yields 1700 but stops at the x and is refused. A
  // number too large for int64_t is reported through ec.
  if (ec != std::errc{} || end != text.data() + text.size() || value <= 0) {
    gr::log::warning("gym", "Ignoring the stored time '" + key + "': '" + text + "' is not Unix seconds");
    return std::nullopt;
  }
  return value;
}

namespace {

std::string twoDigits(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The time away as the daily-task countdown writes it: "2d03h", "1h05m", "4m07s", "9s".
std::string awayText(int64_t s) {
  // Only the two largest units are written and the rest is dropped. 97500 s gives d = 1, h = 11100
  // / 3600 = 3 and m = 5, which reads "1d03h".
  const int64_t d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60, sec = s % 60;
  if (d > 0) return std::to_string(d) + "d" + twoDigits(h) + "h";
  if (h > 0) return std::to_string(h) + "h" + twoDigits(m) + "m";
  if (m > 0) return std::to_string(m) + "m" + twoDigits(sec) + "s";
  return std::to_string(sec) + "s";
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder
// cannot loop forever. The placeholder itself must not be empty.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

void setLabel(gr::Node* panel, const char* name, const std::string& text) {
  gr::Node* n = panel ? panel->findDeep(name) : nullptr;
  if (gr::Text* t = n ? n->getComponent<gr::Text>() : nullptr) t->setText(text);
}

}  // namespace

void CanvasManager::checkMoneyInCome() {
  if (!common::isCheckMoneyInCome || !common::is_open_game || common::isTutorial) return;
  // Cleared once the guards pass, so the check runs once for each time the flag is set. While it
  // is set, OnApplicationPause and runQuitTime do not write the quit time, which keeps the last
  // session's value intact until it is read here.
  common::isCheckMoneyInCome = false;
  const std::optional<int64_t> quit = storedUnixTime(common::DataKey_Time_Quit_Game);
  if (!quit) return;
  const int64_t now = engine().deviceClock().unixTime();
  const int64_t away = now - *quit;
  if (away <= 0) {
    if (away < 0) gr::log::info("gym", "No offline income: the device clock is before the stored quit time");
    return;
  }
  // Minutes become seconds in 64 bits, so a large setting cannot overflow, and a negative one
  // counts as 0. With a cap of 120 minutes the limit is 7200 s: 10000 s away at Unit_InCome 2 pays
  // 7200 * 2 = 14400 coins, or 72000 for the fivefold claim.
  const int64_t cap = std::max(0, common::config_max_time_offline) * int64_t{60};
  const int64_t elapsed = std::min(away, cap);
  const double coins = static_cast<double>(elapsed) * static_cast<double>(std::max(0, common::Unit_InCome));
  common::money_offline = static_cast<float>(coins);
  common::money_offline_xxx = static_cast<float>(coins * 5.0);
  // A cap or an income of 0 ends here: no panel opens and the character is not stopped.
  if (coins <= 0.0) return;
  stopCharacter();
  onShowUI(kPanel, true);
  // Pending goes together with an open panel, because runQuitTime takes pending with a closed or
  // absent panel as the plain claim.
  offlinePending_ = true;
  refreshOfflineLabels(elapsed, away);
}

// elapsed is the capped time that is paid for, away the real time since the quit; the panel shows
// both.
void CanvasManager::refreshOfflineLabels(int64_t elapsed, int64_t away) {
  gr::Node* p = panel(kPanel);
  setLabel(p, "txt_time", std::to_string(elapsed) + "s");
  setLabel(p, "txt_coin", common::FormatMoneyK(common::money_offline));
  setLabel(p, "txt_coin_claim", common::FormatMoneyK(common::money_offline));
  setLabel(p, "txt_coin_x5", common::FormatMoneyK(common::money_offline_xxx));
  std::string line = kAwayText;
  if (auto* languages = Vondra::LanguageManager::registered()) {
    const std::string translated = languages->Translator(kAwayKey);
    // Getting the key itself back counts as no translation, and the built-in line stays.
    if (translated != kAwayKey) line = translated;
  }
  replaceAll(line, "{away}", awayText(away));
  replaceAll(line, "{cap}", std::to_string(std::max(0, common::config_max_time_offline)));
  setLabel(p, "txt_away", line);
}

void CanvasManager::onTouchRewardOfflineInCome() {
  if (!offlinePending_) return;
  requestReward(Advertisements::TYPE_REWARD_OFFLINE_INCOME);
}

void CanvasManager::onClaimOffline(bool isScale) {
  if (!offlinePending_) {
    gr::log::info("gym", "Offline income already claimed");
    return;
  }
  // Cleared before paying, so a second press or a reward that arrives late finds nothing pending
  // and pays nothing.
  offlinePending_ = false;
  const float amount = isScale ? common::money_offline_xxx : common::money_offline;
  // The limit is applied in double, before the cast, because converting a float beyond the int
  // range is undefined: 3e9 becomes 2147483647. Fractions of a coin are dropped.
  const int coins = static_cast<int>(std::min(std::trunc(static_cast<double>(amount)), double{INT_MAX}));
  if (EventAnimation::Instants && coins > 0) EventAnimation::Instants->addItemEarn(0, coins, 0.0f);
  closeOfflinePanel();
}

// Ends the hold that checkMoneyInCome put on the character, so it must run on both kinds of claim.
void CanvasManager::closeOfflinePanel() {
  if (gr::Node* p = panel(kPanel)) p->setActive(false);
  if (CharacterScript* c = CharacterScript::Instance()) {
    c->is_stop_move = false;
    c->_status = STATUS::WAIT;
    c->setJoystickOn(true);
  }
}

// ---------------------------------------------------------------- quit time

void CanvasManager::storeQuitTime() {
  if (gr::Prefs* prefs = common::prefs())
    prefs->setString(common::DataKey_Time_Quit_Game, std::to_string(engine().deviceClock().unixTime()));
}

void CanvasManager::OnApplicationPause(bool paused) {
  if (paused && !common::isCheckMoneyInCome) storeQuitTime();
}

void CanvasManager::runQuitTime(float dt) {
  // An offer closed some other way (the back key) is the plain claim: the character walks again.
  if (offlinePending_)
    if (gr::Node* p = panel(kPanel); !p || !p->activeSelf()) onClaimOffline(false);
  // Not before the launch's check has read the last one.
  if (common::isCheckMoneyInCome) return;
  // Storing the time at intervals as well as on pause means that a game killed without a pause
  // event still leaves a quit time, at most about kQuitSaveSeconds old.
  quitUnsaved_ += dt;
  if (quitUnsaved_ < kQuitSaveSeconds) return;
  quitUnsaved_ = 0.0f;
  storeQuitTime();
}
