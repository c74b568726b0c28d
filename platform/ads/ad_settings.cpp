/*
 * Fills an AdSettings from a JSON text, writing each accepted field over the value the target
 * already holds, so a missing or mistyped field costs only itself or its list. loadAdSettings
 * reads the file into memory and hands it to parseAdSettings, which walks the mediation, second
 * network and simulation sections with a FieldReader and then checks the mediation ids. Those
 * checks only log warnings and change nothing. The lookups by AdFormat and the outcome/text
 * conversions serve callers once the settings are filled.
 */
#include "platform/ads/ad_settings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace platform {
namespace {

using Json = nlohmann::json;
constexpr const char* kLog = "ads";

// Reads typed fields of one object; a wrong type is logged with the file and the field path
// and leaves the target as it was.
class FieldReader {
 public:
  // Keeps references to the object and the source name and copies only the path, so both must
  // outlive the reader; a temporary string as source would dangle.
  FieldReader(const Json& object, std::string path, const std::string& source)
      : object_(object), path_(std::move(path)), source_(source) {}

  // Hands back a usable reader in every case, so callers need no check: an absent section (silent)
  // or one of the wrong type (logged) reads as an empty object, which leaves all its fields as
  // they were. That object is static because the returned reader refers to it.
  FieldReader child(const char* name) const {
    static const Json kEmpty = Json::object();
    auto it = object_.find(name);
    if (it == object_.end()) return FieldReader(kEmpty, where(name), source_);
    if (!it->is_object()) {
      fail(name, "must be an object");
      return FieldReader(kEmpty, where(name), source_);
    }
    return FieldReader(*it, where(name), source_);
  }

  void text(const char* name, std::string& out) const {
    if (const Json* v = find(name)) {
      if (v->is_string())
        out = v->get<std::string>();
      else
        fail(name, "must be a text");
    }
  }
  // Both bounds are inclusive and integers count as numbers. With a range of 0 to 1, a value of 1
  // is taken, while 1.5 is logged and leaves the target alone. The negated comparison also turns
  // away NaN.
  void number(const char* name, double& out, double min, double max) const {
    if (const Json* v = find(name)) {
      if (!v->is_number()) return fail(name, "must be a number");
      const double d = v->get<double>();
      if (!(d >= min && d <= max)) return fail(name, "must be between " + num(min) + " and " + num(max));
      out = d;
    }
  }
  void flag(const char* name, bool& out) const {
    if (const Json* v = find(name)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        fail(name, "must be true or false");
    }
  }
  // All or nothing: the list is built aside and moved over only after its last element passed, so
  // ["a", 3] changes nothing. An empty array is valid and empties the target.
  void texts(const char* name, std::vector<std::string>& out) const {
    const Json* v = find(name);
    if (!v) return;
    if (!v->is_array()) return fail(name, "must be a list of texts");
    std::vector<std::string> list;
    for (const Json& e : *v) {
      if (!e.is_string()) return fail(name, "must be a list of texts");
      list.push_back(e.get<std::string>());
    }
    out = std::move(list);
  }
  // The parser stores a non-negative integer as unsigned, so 7 is accepted, while -7 and 7.0 are
  // refused.
  void unsignedNumber(const char* name, std::uint64_t& out) const {
    if (const Json* v = find(name)) {
      if (v->is_number_unsigned())
        out = v->get<std::uint64_t>();
      else
        fail(name, "must be a whole number of 0 or more");
    }
  }
  // A value that is not a string and an unknown word end in the same message.
  void outcome(const char* name, RewardedOutcome& out) const {
    const Json* v = find(name);
    if (!v) return;
    if (auto o = v->is_string() ? rewardedOutcomeFromString(v->get<std::string>()) : std::nullopt)
      out = *o;
    else
      fail(name, "must be watch, watch_twice, close_early or fail");
  }
  // An element that is not an object rejects the whole list, but a wrong field inside an element
  // costs only that field, which keeps the AdCreative default.
  void creatives(const char* name, std::vector<AdCreative>& out) const {
    const Json* v = find(name);
    if (!v) return;
    if (!v->is_array()) return fail(name, "must be a list of objects");
    std::vector<AdCreative> list;
    for (size_t i = 0; i < v->size(); ++i) {
      const Json& e = (*v)[i];
      if (!e.is_object()) return fail(name, "must be a list of objects");
      // The index goes into the path, so a bad title in the second element is reported as
      // simulation.creatives[1].title.
      FieldReader item(e, where(name) + "[" + std::to_string(i) + "]", source_);
      AdCreative c;
      item.text("title", c.title);
      item.text("top", c.topColor);
      item.text("bottom", c.bottomColor);
      list.push_back(std::move(c));
    }
    out = std::move(list);
  }

  // Public so that section readers can report rules beyond the type in the same form.
  void fail(const std::string& name, const std::string& why) const {
    gr::log::error(kLog,
                   "Failed to read '" + source_ + "': field '" + where(name) + "' " + why + "; the default stays");
  }

 private:
  // A field set to null is found, not absent, so it fails the caller's type check and is logged.
  const Json* find(const char* name) const {
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }
  // The root reader has an empty path, which avoids a leading dot: "mediation", then
  // "mediation.placements", then "mediation.placements.banner".
  std::string where(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }
  // Stream formatting keeps the bounds short in messages: 86400, where std::to_string would give
  // 86400.000000.
  static std::string num(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
  }

  const Json& object_;
  std::string path_;
  const std::string& source_;
};

bool isHex16(const std::string& s) {
  if (s.size() != 16) return false;
  // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte can be.
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// An empty unit counts as not set and passes silently. The message gives the length, not the
// value, and the unit stays as read.
void checkUnit(const std::string& source, const char* field, const std::string& unit) {
  if (unit.empty() || isHex16(unit)) return;
  gr::log::warning(kLog, "Failed to check '" + source + "': field '" + field + "' (" + std::to_string(unit.size()) +
                             " characters) is not 16 hexadecimal digits; the mediation network will not know it");
}

void checkMediation(const std::string& source, const MediationSettings& m) {
  if (!m.sdkKey.empty() && m.sdkKey.size() != 86) {
    gr::log::warning(kLog, "Failed to check '" + source + "': field 'mediation.sdk_key' has " +
                               std::to_string(m.sdkKey.size()) + " characters, the SDK expects 86");
  }
  checkUnit(source, "mediation.banner_unit", m.bannerUnit);
  checkUnit(source, "mediation.mrec_unit", m.mrecUnit);
  checkUnit(source, "mediation.interstitial_unit", m.interstitialUnit);
  checkUnit(source, "mediation.rewarded_unit", m.rewardedUnit);
  // Each entry is reported under the same field name without its index; the logged length is the
  // only hint to which one it was.
  for (const std::string& u : m.appOpenUnits) checkUnit(source, "mediation.app_open_units", u);
}

void readMediation(const FieldReader& in, MediationSettings& m) {
  in.text("sdk_key", m.sdkKey);
  in.text("banner_unit", m.bannerUnit);
  in.text("mrec_unit", m.mrecUnit);
  in.text("interstitial_unit", m.interstitialUnit);
  in.text("rewarded_unit", m.rewardedUnit);
  in.texts("app_open_units", m.appOpenUnits);
  const FieldReader p = in.child("placements");
  p.text("banner", m.bannerPlacement);
  p.text("mrec", m.mrecPlacement);
  p.text("interstitial", m.interstitialPlacement);
  p.text("rewarded", m.rewardedPlacement);
  p.text("app_open", m.appOpenPlacement);
}

void readSecond(const FieldReader& in, SecondNetworkSettings& s) {
  in.text("collapsible_banner_unit", s.collapsibleBannerUnit);
  in.text("adaptive_banner_unit", s.adaptiveBannerUnit);
  in.text("app_open_unit", s.appOpenUnit);
  in.text("test_collapsible_banner_unit", s.testCollapsibleBannerUnit);
  in.text("test_app_open_unit", s.testAppOpenUnit);
}

void readSimulation(const FieldReader& in, AdSimulationSettings& s) {
  // Seconds in a day, the upper limit for every delay and duration below.
  constexpr double kDay = 86400.0;
  in.number("fill", s.fill, 0.0, 1.0);
  in.number("load_delay", s.loadDelay, 0.0, kDay);
  in.number("init_delay", s.initDelay, 0.0, kDay);
  in.number("interstitial_duration", s.interstitialDuration, 0.0, kDay);
  in.number("rewarded_duration", s.rewardedDuration, 0.0, kDay);
  in.number("app_open_duration", s.appOpenDuration, 0.0, kDay);
  in.outcome("rewarded", s.rewarded);
  in.flag("auto_close", s.autoClose);
  in.flag("reachable", s.reachable);
  in.number("banner_refresh", s.bannerRefresh, 0.0, kDay);
  in.number("collapse_after", s.collapseAfter, 0.0, kDay);
  in.text("currency", s.currency);
  const FieldReader r = in.child("revenue");
  r.number("banner", s.bannerRevenue, 0.0, 1000.0);
  r.number("mrec", s.mrecRevenue, 0.0, 1000.0);
  r.number("interstitial", s.interstitialRevenue, 0.0, 1000.0);
  r.number("rewarded", s.rewardedRevenue, 0.0, 1000.0);
  r.number("app_open", s.appOpenRevenue, 0.0, 1000.0);
  r.number("second_banner", s.secondBannerRevenue, 0.0, 1000.0);
  r.number("second_app_open", s.secondAppOpenRevenue, 0.0, 1000.0);
  in.texts("networks", s.networks);
  // Must follow the read above, because texts() accepts [] and would leave no network name. The
  // list then comes from a freshly built settings object, since the target's own value is already
  // overwritten.
  if (s.networks.empty()) {
    in.fail("networks", "must name at least one network");
    s.networks = AdSimulationSettings{}.networks;
  }
  in.creatives("creatives", s.creatives);
  in.unsignedNumber("seed", s.seed);
}

}  // namespace

// These words are also the ones accepted in the JSON, because rewardedOutcomeFromString compares
// against them; changing one changes the file format.
const char* toString(RewardedOutcome outcome) {
  switch (outcome) {
    case RewardedOutcome::Watch: return "watch";
    case RewardedOutcome::WatchTwice: return "watch_twice";
    case RewardedOutcome::CloseEarly: return "close_early";
    case RewardedOutcome::Fail: return "fail";
  }
  return "?";
}

std::optional<RewardedOutcome> rewardedOutcomeFromString(std::string_view text) {
  // A new outcome has to be added to this list as well as to toString, or its word is refused when
  // read. The message in FieldReader::outcome spells the words out too.
  for (RewardedOutcome o :
       {RewardedOutcome::Watch, RewardedOutcome::WatchTwice, RewardedOutcome::CloseEarly, RewardedOutcome::Fail})
    if (text == toString(o)) return o;
  return std::nullopt;
}

double AdSimulationSettings::durationOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return interstitialDuration;
    case AdFormat::Rewarded: return rewardedDuration;
    case AdFormat::AppOpen: return appOpenDuration;
    // Banner and MRec land here, having no duration setting.
    default: return 0.0;
  }
}

// Covers the mediation formats only; the second network's banner and app open revenues are
// separate fields not reached from here.
double AdSimulationSettings::revenueOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return bannerRevenue;
    case AdFormat::MRec: return mrecRevenue;
    case AdFormat::Interstitial: return interstitialRevenue;
    case AdFormat::Rewarded: return rewardedRevenue;
    case AdFormat::AppOpen: return appOpenRevenue;
  }
  return 0.0;
}

const std::string& AdSettings::unitOf(AdFormat format) const {
  // Static because the function returns a reference, which needs an object that outlives the call.
  static const std::string kNone;
  switch (format) {
    case AdFormat::Banner: return mediation.bannerUnit;
    case AdFormat::MRec: return mediation.mrecUnit;
    case AdFormat::Interstitial: return mediation.interstitialUnit;
    case AdFormat::Rewarded: return mediation.rewardedUnit;
    // Only the first app open unit is returned; an empty list gives the empty string instead of
    // calling front() on nothing.
    case AdFormat::AppOpen: return mediation.appOpenUnits.empty() ? kNone : mediation.appOpenUnits.front();
  }
  return kNone;
}

const std::string& AdSettings::placementOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return mediation.bannerPlacement;
    case AdFormat::MRec: return mediation.mrecPlacement;
    case AdFormat::Interstitial: return mediation.interstitialPlacement;
    case AdFormat::Rewarded: return mediation.rewardedPlacement;
    case AdFormat::AppOpen: return mediation.appOpenPlacement;
  }
  // Reached only by a value outside the listed formats.
  return mediation.bannerPlacement;
}

// False means the text did not parse or its top level is not an object; out is then untouched,
// since nothing is written before both tests. True still allows single fields to have been refused
// and logged.
bool parseAdSettings(std::string_view json, const std::string& source, AdSettings& out) {
  Json doc;
  try {
    doc = Json::parse(json);
  } catch (const std::exception& e) {
    gr::log::error(kLog, "Failed to read '" + source + "': " + e.what() + "; built-in ad settings are used");
    return false;
  }
  if (!doc.is_object()) {
    gr::log::error(kLog,
                   "Failed to read '" + source + "': the document is not an object; built-in ad settings are used");
    return false;
  }
  out.source = source;
  const FieldReader root(doc, "", out.source);
  readMediation(root.child("mediation"), out.mediation);
  readSecond(root.child("second_network"), out.secondNetwork);
  readSimulation(root.child("simulation"), out.simulation);
  // Runs after the reading so that it sees the final values, including those out already held and
  // the file did not mention.
  checkMediation(out.source, out.mediation);
  return true;
}

bool loadAdSettings(const std::string& path, AdSettings& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    gr::log::error(kLog, "Failed to read '" + path + "': no such file; built-in ad settings are used (no ad units)");
    return false;
  }
  std::ostringstream text;
  // An empty file leaves an empty text, which fails to parse, so the load returns false.
  text << file.rdbuf();
  return parseAdSettings(text.str(), path, out);
}

}  // namespace platform
