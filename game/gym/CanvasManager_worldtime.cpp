// CanvasManager: the world time, the 10-hour daily-task reset, the day's streak and spin turn.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/http/http_client.h"
#include "engine/prefs/prefs.h"
#include "game/gym/CanvasManager.h"
#include "game/progression/Control_dayly.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

constexpr const char* kPage = "Bangkok";               // the path's last segment, in the log
constexpr int64_t kLatestUnixTime = int64_t{1} << 36;  // year 4147: later is a damaged answer
constexpr std::size_t kLoggedValueChars = 60;

int64_t period() { return common::maxTimeResetDailyTask > 0 ? common::maxTimeResetDailyTask : 36000; }

void storeTime(const std::string& key, int64_t value) {
  if (gr::Prefs* prefs = common::prefs()) prefs->setString(key, std::to_string(value));
}

std::string shortText(std::string text) {
  if (text.size() > kLoggedValueChars) text = text.substr(0, kLoggedValueChars) + "...";
  return text;
}

// The answer's "unixtime" as whole seconds; false with `why` for anything else.
bool readUnixtime(const std::string& body, int64_t& out, std::string& text, std::string& why) {
  if (!gr::jsonDepthWithin(body, &why)) return false;
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded()) {
    why = "the answer is not JSON: '" + shortText(body) + "'";
    return false;
  }
  if (!doc.is_object() || !doc.contains("unixtime")) {
    why = "the answer has no \"unixtime\": " + shortText(doc.dump());
    return false;
  }
  const nlohmann::json& v = doc["unixtime"];
  if (v.is_number_integer()) {
    text = v.dump();
  } else if (v.is_string()) {
    text = v.get<std::string>();
  } else {
    why = "\"unixtime\" is not a whole number: " + shortText(v.dump());
    return false;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc{} || end != text.data() + text.size()) {
    why = "\"unixtime\" is not a whole number: " + shortText(v.dump());
    return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the request

void CanvasManager::startGet() {
  if (world_time_host.empty() || worldTimeRequest_ != 0) return;
  cancelInvoke(worldTimeRetryCall_);
  worldTimeRetryCall_ = 0;
  std::string url = world_time_host;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += kWorldTimePath;
  const uint64_t id = ++worldTimeCount_;
  worldTimeRequest_ = id;
  std::weak_ptr<char> alive = alive_;
  engine().http().get(url, {}, kWorldTimeDeadline, [this, alive, id](const gr::HttpResponse& r) {
    if (alive.expired()) return;
    if (r.ok)
      worldTimeAnswered(id, r.body);
    else if (r.status == 0)
      worldTimeFailed(id, "Connection Error: " + r.error);
    else
      worldTimeFailed(id, "HTTP Error: " + std::to_string(r.status) + " " + r.error);
  });
  // The client bounds each wait, not the whole exchange: an answer that trickles in would hold
  // the clocks back for as long as it lasts.
  invoke(static_cast<float>(kWorldTimeDeadline), [this, id] {
    worldTimeFailed(id, "Error: no whole answer within " + std::to_string(static_cast<int>(kWorldTimeDeadline)) + " s");
  });
}

void CanvasManager::worldTimeFailed(uint64_t request, const std::string& why) {
  if (request != worldTimeRequest_) return;  // a late answer to a request already given up
  worldTimeRequest_ = 0;
  const float wait = worldTimeRetry_;
  worldTimeRetry_ = std::min(worldTimeRetry_ * 2.0f, kWorldTimeLastRetry);
  gr::log::error("gym",
                 std::string(kPage) + ": " + why + " (next try in " + std::to_string(static_cast<int>(wait)) + " s)");
  worldTimeRetryCall_ = invoke(wait, [this] {
    worldTimeRetryCall_ = 0;
    startGet();
  });
}

void CanvasManager::worldTimeAnswered(uint64_t request, const std::string& body) {
  if (request != worldTimeRequest_) return;
  int64_t t = 0;
  std::string text, why;
  if (!readUnixtime(body, t, text, why)) return worldTimeFailed(request, "Error: " + why);
  if (t <= 0 || t > kLatestUnixTime)
    return worldTimeFailed(request, "Error: \"unixtime\" " + text + " is not a plausible time");
  worldTimeRequest_ = 0;
  worldTimeRetry_ = kWorldTimeFirstRetry;
  data.unixtime = text;
  gr::log::info("gym", std::string(kPage) + ":\nReceived: " + text);
  parserData(t);
}

// ---------------------------------------------------------------- applying a world time

bool CanvasManager::parserData(int64_t t) {
  if (t <= 0 || t > kLatestUnixTime) {
    gr::log::error("gym", "Ignoring the world time " + std::to_string(t) + ": not a plausible Unix time");
    return false;
  }
  save_unixtime = t;
  playAtWorldTime_ = count_time_play;
  const int64_t p = period();
  std::optional<int64_t> r = storedUnixTime(common::TIME_RESET_DAILY_TASK);
  // A reset more than one period ahead is not on the grid this clock started (a damaged value).
  if (r && *r > t + p) r.reset();
  if (!r) {
    timeResetDailyTask = t + p;
    storeTime(common::TIME_RESET_DAILY_TASK, timeResetDailyTask);
    common::count_down_time_daily_task = static_cast<float>(p);
  } else if (*r < t) {
    timeResetDailyTask = *r + p * ((t - *r) / p + 1);  // the first reset after t on r's grid
    storeTime(common::TIME_RESET_DAILY_TASK, timeResetDailyTask);
    common::count_down_time_daily_task = static_cast<float>(timeResetDailyTask - t);
    resetDailyTask();
  } else {
    timeResetDailyTask = *r;
    common::count_down_time_daily_task = static_cast<float>(*r - t);
  }
  applyDay(t);
  return true;
}

// The day is its full local date; the day of the month is kept beside it for older saves.
void CanvasManager::applyDay(int64_t unixtime) {
  const std::time_t at = static_cast<std::time_t>(unixtime);
  std::tm local{};
  localtime_r(&at, &local);
  char date[32] = {};
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  save_day_get = local.tm_mday;
  gr::Prefs* prefs = common::prefs();
  if (!prefs) return;
  common::save_number_steake_receive = prefs->getInt(common::Save_WinSteak_Receive, 0);
  const int storedDay = prefs->getInt(common::SaveDayWinSteack, 0);
  const std::string storedDate = prefs->getString(common::SaveDateWinSteack);
  if (storedDay == save_day_get && (storedDate.empty() || storedDate == date)) {
    common::save_win_steake = prefs->getInt(common::Save_Number_Winsteack, 0);
    if (storedDate.empty()) prefs->setString(common::SaveDateWinSteack, date);
    return;
  }
  // A new day (or the first): the streak starts again and one more spin turn.
  common::save_win_steake = 0;
  prefs->setInt(common::Save_Number_Winsteack, 0);
  common::save_number_steake_receive = 0;
  prefs->setInt(common::Save_WinSteak_Receive, 0);
  common::num_turn_daily = std::max(0, common::num_turn_daily);
  if (common::num_turn_daily < INT_MAX) ++common::num_turn_daily;
  prefs->setInt(common::Save_Turn_Daily, common::num_turn_daily);
  prefs->setInt(common::SaveDayWinSteack, save_day_get);
  prefs->setString(common::SaveDateWinSteack, date);
  if (storedDay != 0) Control_dayly::openOnNewDay(*this);  // not on the very first day
}

// ---------------------------------------------------------------- resets

void CanvasManager::resetDailyTask() {
  if (MessageBox::Instance) MessageBox::Instance->showMessage("很高兴见到您!");
  common::reset_my_daily_task();
  common::reset_receive_daily_task();
}

void CanvasManager::runDailyTaskCountdown(float dt) {
  if (!worldTimeKnown()) return;  // the countdown is 0 then: it would reset every frame
  common::count_down_time_daily_task -= dt;
  if (common::count_down_time_daily_task > 0.0f) return;
  timeResetDailyTask += period();
  storeTime(common::TIME_RESET_DAILY_TASK, timeResetDailyTask);
  common::count_down_time_daily_task = static_cast<float>(period());
  resetDailyTask();
}

bool CanvasManager::reset_daily_task_ads() {
  if (!worldTimeKnown()) {
    gr::log::info("gym", "The early daily-task reset waits for the world time");
    return false;
  }
  // The seconds played since the answer, rounded: a float sum of frame times falls just short.
  const int64_t now = save_unixtime + std::llround(std::max(0.0f, count_time_play - playAtWorldTime_));
  timeResetDailyTask = now + period();
  storeTime(common::TIME_RESET_DAILY_TASK, timeResetDailyTask);
  common::count_down_time_daily_task = static_cast<float>(period());
  resetDailyTask();
  return true;
}

void CanvasManager::saveReceiveSub() {
  if (!worldTimeKnown()) {
    gr::log::warning("gym", "The subscription's day is not stored: no world time yet");
    return;
  }
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(common::SaveDayReceiveSub, save_day_get);
}
