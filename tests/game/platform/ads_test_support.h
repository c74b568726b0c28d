/*
 * Gives ad tests an in-memory analytics service and one fixed set of simulation settings. Logged
 * events are appended to a public vector, and the query helpers scan it and return copies in
 * logging order, so a test can run ad code first and compare names or parameters afterwards. No
 * lock guards the vector, so logging and reading belong on one thread.
 */
#pragma once
// What the ad tests share: an analytics service that records every event with its kind, and
// simulated-network settings that make timings easy to read (fill 1, 1 s loads, short ads).
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ad_settings.h"
#include "platform/analytics/analytics_service.h"

namespace gr::test {

class RecordingAnalytics final : public platform::AnalyticsService {
 public:
  struct Event {
    platform::EventKind kind;
    std::string name;
    platform::EventParams params;
  };

  std::string serviceName() const override { return "Recorder"; }
  void logEvent(platform::EventKind kind, std::string_view name, platform::EventParams params) override {
    // The name arrives as a view, so it is copied into a string that the event owns.
    events.push_back({kind, std::string(name), std::move(params)});
  }
  void commit() override {}
  void setCollectionEnabled(bool) override {}
  // Stays true because setCollectionEnabled() is ignored here: events are recorded even after a
  // caller turns collection off.
  bool collectionEnabled() const override { return true; }
  void checkDependencies(std::function<void(platform::DependencyStatus)> done) override {
    // Answers before the call returns, with no frame needed; an empty callback is skipped.
    if (done) done(platform::DependencyStatus::Available);
  }

  std::vector<Event> named(const std::string& name) const {
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  int count(const std::string& name) const { return static_cast<int>(named(name).size()); }
  std::vector<std::string> names(platform::EventKind kind) const {
    std::vector<std::string> out;
    for (const Event& e : events)
      if (e.kind == kind) out.push_back(e.name);
    return out;
  }
  // "name=value" per parameter, values written as text ("0.012" for numbers).
  static std::vector<std::string> paramTexts(const Event& e) {
    std::vector<std::string> out;
    for (const platform::EventParam& p : e.params) {
      std::string v;
      if (auto* s = std::get_if<std::string>(&p.value))
        v = *s;
      else if (auto* i = std::get_if<std::int64_t>(&p.value))
        v = std::to_string(*i);
      else
        v = std::to_string(std::get<double>(p.value));
      out.push_back(p.name + "=" + v);
    }
    return out;
  }
  void clear() { events.clear(); }

  std::vector<Event> events;
};

inline platform::AdSettings testAdSettings() {
  // Settings not assigned below keep their AdSettings defaults.
  platform::AdSettings s;
  auto& sim = s.simulation;
  sim.fill = 1.0;
  sim.loadDelay = 1.0;
  sim.initDelay = 0.5;
  sim.interstitialDuration = 5.0;
  sim.rewardedDuration = 10.0;
  sim.appOpenDuration = 3.0;
  sim.autoClose = true;
  sim.bannerRefresh = 30.0;
  sim.collapseAfter = 8.0;
  // One network and one creative leave a single choice of each.
  sim.networks = {"NetA"};
  sim.creatives = {{"健身房大亨", "#FF8A00", "#C2185B"}};
  return s;
}

}  // namespace gr::test
