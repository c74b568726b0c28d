// FireBaseManager: the event shapes of the analytics catalogue.
#include <charconv>
#include <cstdio>

#include "game/services/FireBaseManager.h"
#include "game/services/VondraLog.h"
#include "platform/analytics/analytics_service.h"
#include "platform/services.h"

namespace Vondra {
namespace {

// An empty string counts as blank too, because the search finds nothing in it.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// A parameter value as text, the way the service's own conversion writes it ("True", "0.5").
std::string valueText(const gr::Value& v) {
  if (v.isString()) return v.asString();
  if (v.isBool()) return v.asBool() ? "True" : "False";
  if (v.isInt()) return std::to_string(v.asInt());
  if (v.isDouble()) {
    // to_chars writes the shortest text that reads back as the same double, whatever the locale,
    // so 32 bytes are plenty. It writes no terminating zero, which is why the string is built from
    // the range buf to end.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v.asDouble()).ptr;
    return std::string(buf, end);
  }
  // A null value under a real key becomes an empty text; sendLogged skips an entry only when its
  // key is empty as well.
  if (v.isNull()) return {};
  return v.describe();
}

// Used for the purchase price, which does not pass through Checker, so 4.99 goes out as "4.99"
// with its decimal point.
std::string decimalText(double price) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, price).ptr;
  return std::string(buf, end);
}

void send(gr::Engine& engine, const std::string& name, platform::EventParams params = {}) {
  platform::services(engine).send(platform::EventKind::Analytics, name, std::move(params));
}

}  // namespace

// Works byte by byte with fixed ASCII ranges, so the locale has no influence and the bytes of a
// non-ASCII character are removed. "Main menu!" becomes "Main_menu"; two spaces in a row give two
// underscores.
std::string FireBaseManager::Checker(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ') c = '_';
    const bool keep =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '+' || c == '-';
    if (keep) out += c;
  }
  return out;
}

// A negative level means "no level", while level 0 is written. ("play", "home", 3, "x3") gives
// "play_home_3_x3"; ("play", "home", -1, " ") gives "play_home".
std::string FireBaseManager::clickText(const std::string& name, const std::string& screen, int level,
                                       const std::string& customParam) {
  std::string text = name + "_" + screen;
  if (level >= 0) text += "_" + std::to_string(level);
  if (!isBlank(customParam)) text += "_" + customParam;
  return text;
}

// Tests the gate once and does not queue: an event logged before the gate opens is lost. Use
// LogEventWithParameter for one that has to wait.
void FireBaseManager::LogFirebaseEvent(const std::string& event_name) {
  if (eventGateOpen()) send(engine(), event_name);
}

void FireBaseManager::FireBaseLogEvent(const std::string& even, const std::string& item, const std::string& content) {
  if (eventGateOpen()) send(engine(), even, {{item, content}});
}

void FireBaseManager::LogFirebaseIAPSuccess(const std::string& event_name, const std::string& product_id, double price,
                                            const std::string& isoCurrencyCode) {
  if (!eventGateOpen()) return;
  send(engine(), event_name,
       {{"Product_Id", product_id}, {"Currency_Code", isoCurrencyCode}, {"Price", decimalText(price)}});
}

// Returns at once; the routine does the waiting and sending. The hash is moved into it because it
// has to outlive this call.
void FireBaseManager::LogEventWithParameter(const std::string& event_name, EventHash hash) {
  startRoutine(waitAndLogEvent(event_name, std::move(hash)));
}

// The parameters are taken by value so that the coroutine keeps its own copies. References to the
// caller's strings could dangle after the first co_await.
gr::Routine FireBaseManager::waitAndLogEvent(std::string eventName, EventHash hash) {
  int waited = 0;
  // With the gate already open the loop is skipped and the event goes out without a wait. waited
  // counts steps, not measured time, so late resumes make the real wait longer than the limit.
  while (!eventGateOpen() && waited < kWaitLimitMs) {
    waited += kWaitStepMs;
    co_await gr::waitRealtime(kWaitStepMs / 1000.0f);
  }
  // Tests the gate again instead of the counter, because the gate may have opened during the last
  // step; such an event is still sent.
  if (!eventGateOpen()) {
    LogError("[3rdLib]==>Logevent " + eventName + " fail, becuz time out! Check your network please!<==");
    co_return;
  }
  sendLogged(eventName, hash);
}

void FireBaseManager::sendLogged(const std::string& eventName, const EventHash& hash) {
  // An empty hash suppresses the whole event. A hash holding nothing but absent entries passes
  // this test and sends the event without parameters.
  if (hash.empty()) return;
  platform::EventParams params;
  params.reserve(hash.size());
  for (const auto& [key, value] : hash) {
    if (key.empty() && value.isNull()) continue;
    // Key and value are both cleaned, but the event name is sent as given, so callers must pass a
    // name that is already valid.
    std::string name = Checker(key);
    std::string text = Checker(valueText(value));
    Log("[3rdLib]==> LogEvent " + eventName + "- Key = " + name + " -  Value =" + text + " <==");
    params.push_back({std::move(name), std::move(text)});
  }
  send(engine(), eventName, std::move(params));
}

void FireBaseManager::LogEventWithOneParam(const std::string& eventName) {
  Log("[3rdLib]==> LogEvent " + eventName + " <==");
  LogEventWithParameter(eventName, {{"value", 1}});
}

void FireBaseManager::LogEventLevel(int level, LEVEL_STATE_EVENT state) {
  // The state supplies the event name and the level is its one parameter, so different state names
  // produce different events, not different values of one event.
  LogEventWithParameter(toString(state), {{"id_level", level}});
}

void FireBaseManager::LogClickBtnEvent(const std::string& name, const std::string& screen, int level,
                                       const std::string& customParam) {
  // The id is cleaned again in sendLogged, so a button called "Buy now" is reported with "Buy_now"
  // in its id_click.
  LogEventWithParameter("btn_click", {{"id_click", clickText(name, screen, level, customParam)}});
}

void FireBaseManager::LogClickRewardBtnEvent(const std::string& name, const std::string& screen, int level,
                                             const std::string& customParam) {
  LogEventWithParameter("reward_ad_on_click", {{"id_click", clickText(name, screen, level, customParam)}});
}

void FireBaseManager::LogADEvent(AD_TYPE adType, AD_STATE adState, const std::string& adNetwork) {
  // The network is part of the key and the type and state form the value. For a network "net" the
  // key is "ad_net_load_stats". Spaces in the network name become underscores when the event is
  // sent.
  LogEventWithParameter("ad_event", {{"ad_" + adNetwork + "_load_stats",
                                      std::string("ad_") + toString(adType) + "_" + toString(adState)}});
}

// Shares the event name and key of LogADEvent; a click is told apart only by the "_click" ending
// of the value.
void FireBaseManager::LogEventClickAds(AD_TYPE ad_type, const std::string& adNetwork) {
  LogEventWithParameter("ad_event",
                        {{"ad_" + adNetwork + "_load_stats", std::string("ad_") + toString(ad_type) + "_click"}});
}

void FireBaseManager::LogADResumeEvent(AD_STATE adState, const std::string& adNetwork) {
  // Read before the reset below, so the event still carries the type that was loaded.
  const AD_TYPE type = _adTypeLoaded;
  AD_STATE state = adState;
  if (adState == AD_STATE::show_fail || adState == AD_STATE::show) {
    // Anything other than open counts as a resume show. With adTypeShow at open, show becomes
    // show_open and show_fail becomes show_open_fail.
    const bool resume = adTypeShow != AD_TYPE::open;
    if (adState == AD_STATE::show_fail)
      state = resume ? AD_STATE::show_resume_fail : AD_STATE::show_open_fail;
    else
      state = resume ? AD_STATE::show_resume : AD_STATE::show_open;
    // A show or a failed show uses up both types: unless they are set again, the next one is
    // reported as a resume ad. Other states leave the two fields alone.
    _adTypeLoaded = AD_TYPE::resume;
    adTypeShow = AD_TYPE::resume;
  }
  LogADEvent(type, state, adNetwork);
}

void FireBaseManager::LogAdValueAdjust(double) {}
void FireBaseManager::LogAdValueAdjustLevel(double) {}

}  // namespace Vondra
