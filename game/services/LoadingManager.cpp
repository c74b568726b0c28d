/*
 * Drives a loading bar by time and lets conditions cut it short. Init resets the run, update
 * raises the value frame by frame, and setValue passes each change to onValueChanged, which writes
 * the label and, at the maximum, ends the run and calls the waiting callbacks. DoneCondition ticks
 * off entries and calls StopLoading once all are set; that only speeds up the bar, so the ending
 * takes the same path either way.
 */
#include "game/services/LoadingManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/core/content_fields.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/services/VondraLog.h"

namespace Vondra {

void LoadingManager::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("isUseLoading", _isUseLoading);
  in.read("isLoadingAutoStart", _isLoadingAutoStart);
  in.read("maxTimeLoading", _maxTimeLoading);
  in.read("numberCondition", _numberCondition);
  in.read("popup", popupPath_);
  in.read("slider", sliderPath_);
  in.read("label", labelPath_);
  in.finish();
}

// The bar's parts are optional: found when present, never a binding error.
void LoadingManager::onAwake() {
  popup = node().find(popupPath_);
  if (gr::Node* n = node().find(sliderPath_)) slider = n->getComponent<gr::Slider>();
  if (gr::Node* n = node().find(labelPath_)) label = n->getComponent<gr::Text>();
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void LoadingManager::start() {
  // Init clears the callback list, so with auto start on, a callback added before this point is
  // lost; add it afterwards.
  if (isRegistered() && _isLoadingAutoStart) Init({});
}

LoadingManager* LoadingManager::Init(OnDone onDone) {
  // A negative count gives an empty list. DoneCondition then rejects every id, and the bar ends by
  // time or by StopLoading.
  _conditionDone.assign(static_cast<std::size_t>(std::max(0, _numberCondition)), false);
  max_ = slider ? slider->maxValue : 100.0f;
  _loadingMaxvalue = max_;
  if (slider) slider->onValueChanged.removeAllListeners();
  onDone_.clear();
  if (onDone) onDone_.push_back(std::move(onDone));
  running_ = true;
  if (popup) popup->setActive(_isUseLoading);
  value_ = -1.0f;  // so that 0 is a change the label shows
  setValue(0.0f);
  return this;
}

void LoadingManager::update() {
  // A time of zero or less makes the bar stand still and also keeps the division below from
  // dividing by zero.
  if (!running_ || _maxTimeLoading <= 0.0f) return;
  // With the defaults the bar gains 100 / 5 = 20 a second. The clamp makes the last step land
  // exactly on max_.
  setValue(std::min(max_, value_ + _loadingMaxvalue * time().deltaTime / _maxTimeLoading));
}

void LoadingManager::setValue(float v) {
  // Ignoring an unchanged value keeps the completion code from running again for a bar that is
  // already full.
  if (v == value_) return;
  value_ = v;
  if (slider) slider->setValueWithoutNotify(v);
  onValueChanged(v);
}

void LoadingManager::onValueChanged(float v) {
  if (label) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(v));
    label->setText(text);
  }
  if (v < max_) return;
  // Cleared before the callbacks run, so that a callback which calls Init leaves the new run
  // going.
  running_ = false;
  Log("[3rdLib]==>Loading Done!<==");
  if (popup) popup->setActive(false);
  // The list is moved out first because a callback may add another one or call Init, which would
  // change the vector during the loop.
  auto callbacks = std::move(onDone_);
  onDone_.clear();
  for (const OnDone& cb : callbacks) {
    // Each callback has its own try, so one that throws a std::exception does not keep the rest
    // from being called.
    try {
      cb(_conditionDone);
    } catch (const std::exception& e) {
      LogError(std::string("[3rdLib]==> callback ondone loading error: ") + e.what() + " <==");
    }
  }
  if (slider) slider->onValueChanged.removeAllListeners();
}

void LoadingManager::AddOnDoneLoading(OnDone callback) {
  if (!callback) return;
  // From 99 upwards the bar counts as finished: the callback runs at once with the conditions as
  // they stand and is not queued.
  if (value_ >= 99.0f) {
    callback(_conditionDone);
    return;
  }
  onDone_.push_back(std::move(callback));
}

void LoadingManager::DoneCondition(int id) {
  // Ids start at 0, so with the default single condition only id 0 is accepted.
  if (id < 0 || id >= static_cast<int>(_conditionDone.size())) {
    LogError("[3rdLib]==> ID condition not exist, check number of conditon on inspector! <==");
    return;
  }
  if (value_ >= 99.0f) {
    LogWarning("[3rdLib]==> Loading already stop, maybe check your game flow! <==");
    return;
  }
  _conditionDone[static_cast<std::size_t>(id)] = true;
  // Marking the same id twice is harmless; the bar is hurried only when no entry is false.
  if (std::find(_conditionDone.begin(), _conditionDone.end(), false) != _conditionDone.end()) return;
  Log("[3rdLib]==> All condition is done! stop loading! <==");
  StopLoading();
}

void LoadingManager::StopLoading() {
  // The finish time doubles as the "already stopping" mark, so a second call does not recompute
  // the remaining distance.
  if (_maxTimeLoading == kFinishSeconds) return;
  Log("[3rdLib]==> Force stop loading! <==");
  // The rest of the bar is spread over the finish time: at 40 of 100 the remaining 60 run at 60 /
  // 0.2 = 300 a second.
  _loadingMaxvalue = max_ - value_;
  _maxTimeLoading = kFinishSeconds;
}

void LoadingManager::registerAutomation(gr::automation::Registry& registry) {
  auto lm = registry.controller("LoadingManager", [] { return LoadingManager::registered(); });
  GR_REGISTER_FIELDS(lm, LOADINGMANAGER_FIELDS);
  // The flags are handed out as integers, 0 or 1, since the field is read as a list of int.
  lm.field("_conditionDone",
           [](LoadingManager& m) { return std::vector<int>(m._conditionDone.begin(), m._conditionDone.end()); });
  lm.field("value", [](LoadingManager& m) { return m.value(); });
  lm.field("isLoading", [](LoadingManager& m) { return m.isLoading(); });
  lm.method("Init", [](LoadingManager& m) { m.Init({}); });
  lm.method("DoneCondition", &LoadingManager::DoneCondition);
  lm.method("StopLoading", &LoadingManager::StopLoading);
}

}  // namespace Vondra
