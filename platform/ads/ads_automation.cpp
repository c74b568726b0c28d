/*
 * Turns one JSON command into changes on the simulated ad networks, and offers most of the same
 * settings as registry members. A command runs in fixed stages: parse reads its fields into an
 * AdsCommand, checkOnScreen tests what it asks of the ad and banner on screen, and only then are
 * settings written, actions run and the result described. An error in the first two stages returns
 * its text at once, so a refused command leaves the settings as they were. Both routes write
 * straight into the AdSimulationSettings that the networks read.
 */
#include "platform/ads/ads_automation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "engine/automation/registry.h"
#include "engine/scene/node.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ads.h"
#include "platform/services.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kNoAds = "no simulated ad networks in this run";
// readSeconds spells this limit out in its error text, so the two have to change together.
constexpr double kMaxSeconds = 86400.0;

// An empty optional means the field was absent and its setting stays as it is, so a given 0 or
// false still counts as a value. For close, click and foreground, false does the same as absent.
struct AdsCommand {
  std::optional<double> fill, loadDelay, duration;
  std::optional<RewardedOutcome> rewarded;
  std::optional<bool> reachable, autoClose, close, click, foreground;
  std::optional<std::string> banner;
};

// An absent field is a success and leaves out empty. Fill goes through here too, with max 1, so a
// fill of 1.5 is refused with a text that ends in the value received.
std::string readSeconds(const Json& cmd, const char* name, std::optional<double>& out, double max) {
  auto it = cmd.find(name);
  if (it == cmd.end()) return {};
  // The type test has to come first, since get<double> throws on a text or an object.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 || it->get<double>() > max) {
    return std::string("\"") + name + "\" must be a number from 0 to " + (max == 1.0 ? "1" : "86400") + ", got " +
           it->dump();
  }
  out = it->get<double>();
  return {};
}

std::string readFlag(const Json& cmd, const char* name, std::optional<bool>& out) {
  auto it = cmd.find(name);
  if (it == cmd.end()) return {};
  if (!it->is_boolean()) return std::string("\"") + name + "\" must be true or false, got " + it->dump();
  out = it->get<bool>();
  return {};
}

std::string parse(const Json& cmd, AdsCommand& c) {
  // The tuples hold pointers into c, so each value lands in its member directly. The first bad
  // field ends the parse and c may then be half filled; the caller drops it.
  for (auto [name, out, max] : {std::tuple{"fill", &c.fill, 1.0}, std::tuple{"load_delay", &c.loadDelay, kMaxSeconds},
                                std::tuple{"duration", &c.duration, kMaxSeconds}}) {
    if (std::string e = readSeconds(cmd, name, *out, max); !e.empty()) return e;
  }
  for (auto [name, out] :
       {std::pair{"reachable", &c.reachable}, std::pair{"auto_close", &c.autoClose}, std::pair{"close", &c.close},
        std::pair{"click", &c.click}, std::pair{"foreground", &c.foreground}}) {
    if (std::string e = readFlag(cmd, name, *out); !e.empty()) return e;
  }
  if (auto it = cmd.find("rewarded"); it != cmd.end()) {
    if (it->is_string()) c.rewarded = rewardedOutcomeFromString(it->get<std::string>());
    // A value that is not a text leaves c.rewarded empty as well, so this one test catches both a
    // wrong type and an unknown word.
    if (!c.rewarded) return "\"rewarded\" must be watch, watch_twice, close_early or fail, got " + it->dump();
  }
  if (auto it = cmd.find("banner"); it != cmd.end()) {
    const std::string v = it->is_string() ? it->get<std::string>() : "";
    if (v != "collapse" && v != "expand" && v != "click")
      return "\"banner\" must be collapse, expand or click, got " + it->dump();
    c.banner = v;
  }
  return {};
}

// What the command asks of the ad on screen and the banner; checked before anything changes.
std::string checkOnScreen(LocalAds& ads, const AdsCommand& c) {
  AdOverlay& overlay = ads.overlay();
  const bool wantsClose = c.close.value_or(false);
  if ((wantsClose || c.click.value_or(false)) && !overlay.fullScreenShowing()) return "no full-screen ad is on screen";
  // A rewarded video may be closed at any time, the other formats only once finished: an
  // interstitial of 5 seconds refuses a close at second 2.
  if (wantsClose && overlay.fullScreenFormat() != AdFormat::Rewarded && !overlay.fullScreenFinished())
    return "the ad on screen cannot be closed before its end";
  if (c.banner) {
    auto banner = ads.second().currentBanner();
    if (!banner || banner->destroyed() || !banner->loaded()) return "the second network has no banner on screen";
    const bool can = *c.banner == "collapse" ? banner->isExpanded()
                     : *c.banner == "expand" ? banner->isCollapsible() && !banner->isExpanded()
                                             : banner->onScreen();
    if (!can) return "the second network's banner cannot " + *c.banner + " now";
  }
  return {};
}

void actOnScreen(LocalAds& ads, const AdsCommand& c) {
  AdOverlay& overlay = ads.overlay();
  // The click goes before the close, so a command with both still finds the ad on screen for its
  // click.
  if (c.click.value_or(false)) overlay.clickFullScreen();
  if (c.close.value_or(false)) overlay.pressClose();
  if (c.banner) {
    // The pointer is not tested again here; this relies on checkOnScreen having refused the
    // command when there was no loaded banner.
    auto banner = ads.second().currentBanner();
    if (*c.banner == "collapse")
      banner->collapse();
    else if (*c.banner == "expand")
      banner->expand();
    else
      banner->click();
  }
  if (c.foreground.value_or(false)) ads.notifyForeground();
}

void describe(LocalAds& ads, Json& answer) {
  const AdSimulationSettings& s = ads.network().simulation();
  answer["fill"] = s.fill;
  answer["load_delay"] = s.loadDelay;
  answer["duration"] = {{"interstitial", s.interstitialDuration},
                        {"rewarded", s.rewardedDuration},
                        {"app_open", s.appOpenDuration}};
  answer["rewarded"] = toString(s.rewarded);
  answer["reachable"] = s.reachable;
  answer["auto_close"] = s.autoClose;
  AdOverlay& overlay = ads.overlay();
  if (overlay.fullScreenShowing()) {
    answer["showing"] = {{"format", toString(overlay.fullScreenFormat())},
                         {"elapsed", overlay.fullScreenElapsed()},
                         {"finished", overlay.fullScreenFinished()}};
  } else {
    answer["showing"] = nullptr;
  }
  Json views = Json::array();
  // The full-screen ad is reported under "showing", so its node is left out by name; renaming that
  // node would make it turn up among the views.
  for (gr::Node* child : overlay.node().children())
    if (child->activeSelf() && !child->destroyed() && child->name() != "AdFullScreen") views.push_back(child->name());
  answer["views"] = std::move(views);
}

}  // namespace

std::string handleAdsCommand(gr::Engine& engine, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer) {
  LocalAds* ads = services(engine).localAds();
  if (!ads) return kNoAds;
  AdsCommand c;
  if (std::string e = parse(cmd, c); !e.empty()) return e;
  if (std::string e = checkOnScreen(*ads, c); !e.empty()) return e;
  AdSimulationSettings& s = ads->network().simulation();
  if (c.fill) s.fill = *c.fill;
  if (c.loadDelay) s.loadDelay = *c.loadDelay;
  // One number sets all three formats. The registry members set the rewarded and interstitial
  // durations separately and have none for app-open ads.
  if (c.duration) s.interstitialDuration = s.rewardedDuration = s.appOpenDuration = *c.duration;
  if (c.rewarded) s.rewarded = *c.rewarded;
  if (c.reachable) s.reachable = *c.reachable;
  if (c.autoClose) s.autoClose = *c.autoClose;
  // Settings are written before the actions, so an ad started in answer to the foreground report
  // already uses the new values.
  actOnScreen(*ads, c);
  describe(*ads, answer);
  return {};
}

void registerAdsAutomation(gr::automation::Registry& registry, gr::Engine& engine) {
  auto group = registry.group("Ads");
  // LocalAds is looked up on every access instead of being kept, so the members can be registered
  // before it exists. The engine is held by reference and has to outlive them.
  auto local = [&engine] { return services(engine).localAds(); };
  auto sim = [local] { return local() ? &local()->network().simulation() : nullptr; };
  // Setters here pull a number into range where the command refuses it: 1.5 becomes 1.0.
  group.field(
      "fill", [sim] { return sim() ? sim()->fill : 0.0; },
      [sim](double v) {
        if (sim()) sim()->fill = std::clamp(v, 0.0, 1.0);
      });
  group.field(
      "load_delay", [sim] { return sim() ? sim()->loadDelay : 0.0; },
      [sim](double v) {
        if (sim()) sim()->loadDelay = std::max(0.0, v);
      });
  group.field(
      "rewarded_duration", [sim] { return sim() ? sim()->rewardedDuration : 0.0; },
      [sim](double v) {
        if (sim()) sim()->rewardedDuration = std::max(0.0, v);
      });
  group.field(
      "interstitial_duration", [sim] { return sim() ? sim()->interstitialDuration : 0.0; },
      [sim](double v) {
        if (sim()) sim()->interstitialDuration = std::max(0.0, v);
      });
  group.field(
      "rewarded", [sim] { return std::string(sim() ? toString(sim()->rewarded) : "none"); },
      [sim](std::string v) {
        // An unknown word is ignored and the old outcome stays.
        if (auto o = rewardedOutcomeFromString(v); o && sim()) sim()->rewarded = *o;
      });
  group.field(
      "reachable", [sim] { return sim() ? sim()->reachable : false; },
      [sim](bool v) {
        if (sim()) sim()->reachable = v;
      });
  group.field("showing", [local] {
    LocalAds* ads = local();
    return std::string(ads && ads->overlay().fullScreenShowing() ? toString(ads->overlay().fullScreenFormat()) : "");
  });
  // This skips checkOnScreen, so the answer is whatever pressClose returns.
  group.method("close", [local] { return local() && local()->overlay().pressClose(); });
  group.method("foreground", [local] {
    if (local()) local()->notifyForeground();
  });
}

}  // namespace platform
