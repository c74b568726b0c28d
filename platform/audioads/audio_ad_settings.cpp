/*
 * Reads audio-ad settings from JSON over the values already in the caller's struct, so a field
 * that is absent or refused keeps what it had. Loading passes the file's text to the parser, which
 * finds the nested blocks and gives each to a Reader that checks type and range field by field.
 * Only an unreadable file or a document that is not a JSON object makes the result false; lesser
 * problems are logged and reading goes on.
 */
#include "platform/audioads/audio_ad_settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace platform {
namespace {

using Json = nlohmann::json;
constexpr const char* kLog = "audio_ads";

void fail(const std::string& source, const std::string& field, const std::string& reason) {
  gr::log::warning(kLog, "Failed to read '" + field + "' in '" + source + "': " + reason);
}

// Typed fields of one object; a wrong type keeps the target.
struct Reader {
  // object and source are references, so a Reader must not outlive the document or the source
  // name; path is its own copy.
  const Json& object;
  std::string path;
  const std::string& source;

  // The pointer leads into the document; nullptr means the key is absent. An explicit JSON null is
  // found, and the typed readers then refuse it as a wrong type.
  const Json* find(const char* name) const {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
  }
  std::string where(const char* name) const { return path + "." + name; }
  void text(const char* name, std::string& out) const {
    if (const Json* v = find(name)) {
      if (v->is_string())
        out = v->get<std::string>();
      else
        fail(source, where(name), "must be a text");
    }
  }
  // Both bounds are allowed, and a value outside them is refused, not clamped: a "fill" of 1.5 is
  // logged and the old value stays.
  void number(const char* name, double& out, double min, double max) const {
    const Json* v = find(name);
    if (!v) return;
    if (!v->is_number()) return fail(source, where(name), "must be a number");
    const double d = v->get<double>();
    if (d < min || d > max) return fail(source, where(name), "out of range");
    out = d;
  }
  void flag(const char* name, bool& out) const {
    if (const Json* v = find(name)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        fail(source, where(name), "must be true or false");
    }
  }
};

// An absent block gives nullptr silently, a block of another type with a warning. name is the key
// to look up; path is the full dotted name for the log.
const Json* childObject(const Json& parent, const char* name, const std::string& path, const std::string& source) {
  auto it = parent.find(name);
  if (it == parent.end()) return nullptr;
  if (!it->is_object()) {
    fail(source, path, "must be an object");
    return nullptr;
  }
  return &*it;
}

// The cast matters because the character tests are undefined for negative char values. Empty text
// passes, so callers must check the length themselves.
bool allOf(std::string_view text, int (*pred)(int)) {
  return std::all_of(text.begin(), text.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// The form checks only warn and leave the identifier in place. An empty one is not checked, and
// the messages name the field without its value.
void readIds(const Reader& r, IconAdIds& ids) {
  r.text("app_key", ids.applicationKey);
  r.text("placement_id", ids.placementId);
  r.text("publisher_user_id", ids.publisherUserId);
  if (!ids.applicationKey.empty() && !looksLikeIconApplicationKey(ids.applicationKey))
    fail(r.source, r.where("app_key"), "not in the 8-4-4-4-12 hexadecimal form (kept)");
  if (!ids.placementId.empty() && !looksLikeIconPlacementId(ids.placementId))
    fail(r.source, r.where("placement_id"), "not a 9-digit number (kept)");
  if (!ids.publisherUserId.empty() && !looksLikeIconPublisherUserId(ids.publisherUserId))
    fail(r.source, r.where("publisher_user_id"), "not 22 letters and digits (kept)");
}

// Fills a separate list and swaps it in at the end, so a "creatives" of the wrong type leaves the
// old list whole. A valid list replaces it entirely, even when empty.
void readCreatives(const Reader& r, std::vector<AdCreative>& out) {
  const Json* list = r.find("creatives");
  if (!list) return;
  if (!list->is_array()) return fail(r.source, r.where("creatives"), "must be a list");
  std::vector<AdCreative> creatives;
  for (const Json& item : *list) {
    if (!item.is_object()) {
      fail(r.source, r.where("creatives"), "an entry is not an object (skipped)");
      continue;
    }
    AdCreative c;
    const Reader cr{item, r.where("creatives[]"), r.source};
    cr.text("title", c.title);
    cr.text("top", c.topColor);
    cr.text("bottom", c.bottomColor);
    creatives.push_back(std::move(c));
  }
  out = std::move(creatives);
}

void readSimulation(const Reader& r, AudioAdSimulation& sim) {
  r.number("fill", sim.fill, 0.0, 1.0);
  r.number("request_delay", sim.requestDelay, 0.0, 60.0);
  r.number("skippable_seconds", sim.skippableSeconds, 0.1, 600.0);
  r.number("rewarded_seconds", sim.rewardedSeconds, 0.1, 600.0);
  r.number("init_delay", sim.initDelay, 0.0, 60.0);
  r.flag("init_fails", sim.initFails);
  r.number("icon_fill", sim.iconFill, 0.0, 1.0);
  r.number("icon_seconds", sim.iconSeconds, 0.1, 600.0);
  r.text("sound", sim.sound);
  readCreatives(r, sim.creatives);
  // Goes through a double because number() reads doubles. The upper bound is 2^53, up to which a
  // double holds every whole number exactly; a fraction is cut off, so 3.7 becomes 3.
  double seed = static_cast<double>(sim.seed);
  r.number("seed", seed, 0.0, 9007199254740992.0);
  sim.seed = static_cast<std::uint64_t>(seed);
}

}  // namespace

// Walks the groups with at as the position: dashes are expected at 8, 13, 18 and 23, and the last
// group ends at 36. Either case of hexadecimal digit passes.
bool looksLikeIconApplicationKey(std::string_view text) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  size_t at = 0;
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    if (g > 0) {
      if (at >= text.size() || text[at] != '-') return false;
      ++at;
    }
    const size_t n = static_cast<size_t>(kGroups[g]);
    if (at + n > text.size() || !allOf(text.substr(at, n), isxdigit)) return false;
    at += n;
  }
  // Refuses anything left after the last group.
  return at == text.size();
}

bool looksLikeIconPlacementId(std::string_view text) { return text.size() == 9 && allOf(text, isdigit); }

bool looksLikeIconPublisherUserId(std::string_view text) { return text.size() == 22 && allOf(text, isalnum); }

bool parseAudioAdSettings(std::string_view json, const std::string& source, AudioAdSettings& out) {
  // With exceptions turned off, malformed text yields a discarded value, tested next.
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    gr::log::error(kLog, "Failed to read audio ad settings '" + source + "': not a JSON object");
    return false;
  }
  out.source = source;
  const Json* block = childObject(doc, "audio_ads", "audio_ads", source);
  if (!block) {
    gr::log::warning(kLog, "Failed to read audio ad settings '" + source + "': no \"audio_ads\" block");
    // A missing block still counts as success; out keeps its values apart from source.
    return true;
  }
  if (const Json* icon = childObject(*block, "icon", "audio_ads.icon", source))
    readIds(Reader{*icon, "audio_ads.icon", source}, out.icon);
  if (const Json* sim = childObject(*block, "simulation", "audio_ads.simulation", source))
    readSimulation(Reader{*sim, "audio_ads.simulation", source}, out.simulation);
  return true;
}

bool loadAudioAdSettings(const std::string& path, AudioAdSettings& out) {
  std::ifstream in(path);
  if (!in) {
    gr::log::warning(kLog, "Failed to read audio ad settings '" + path + "': file not found");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseAudioAdSettings(text.str(), path, out);
}

}  // namespace platform
