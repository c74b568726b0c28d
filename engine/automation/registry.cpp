/*
 * Keeps fields and methods in two maps keyed by full path and runs the callable stored under a
 * path. Get, set and call follow one pattern: look up the path, copy the callable, then invoke the
 * copy. A failed lookup becomes an error Result that suggests similar names. The maps' sort order
 * matters, since removal by prefix and the sorted listings depend on it.
 */
#include "engine/automation/registry.h"

#include <algorithm>
#include <cctype>

namespace gr::automation {
namespace {

// Without the cast to unsigned char, a negative char would be undefined behaviour in std::tolower.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Case-insensitive Levenshtein distance.
size_t editDistance(std::string_view a, std::string_view b) {
  // One row is enough: after pass i, row[j] is the distance between the first i characters of a
  // and the first j of b. "coin" against "coins" ends at 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous pass's row[j - 1], which the inner loop has already overwritten by the
    // time it is needed.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string_view targetOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : path.substr(0, dot);
}

std::string_view memberOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

template <class Map>
std::vector<std::string> closeKeys(const Map& map, std::string_view path) {
  constexpr size_t kMax = 8;
  // Paths of up to 11 characters allow 2 edits; one of 20 allows 5.
  const size_t allowed = std::max<size_t>(2, path.size() / 4);
  std::vector<std::pair<size_t, std::string>> scored;
  for (const auto& [name, entry] : map) {
    const size_t d = editDistance(path, name);
    // These names qualify at any distance: those that extend the path, share its target, or have a
    // member at most one edit away. An empty path is a prefix of everything, so it relates to all
    // names.
    const bool related = name.starts_with(path) || (!targetOf(path).empty() && targetOf(name) == targetOf(path)) ||
                         editDistance(memberOf(path), memberOf(name)) <= 1;
    if (d <= allowed || related) scored.emplace_back(d, name);
  }
  // Sorts by distance and then by name, so the cap below drops the farthest.
  std::sort(scored.begin(), scored.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < scored.size() && i < kMax; ++i) out.push_back(std::move(scored[i].second));
  return out;
}

template <class Map>
void eraseTarget(Map& map, std::string_view target) {
  // The trailing dot keeps removal of "Canvas" from also taking "CanvasManager.coinText". Matching
  // keys are adjacent in the map, so the loop stops at the first one without the prefix.
  const std::string prefix = std::string(target) + '.';
  for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix);) it = map.erase(it);
}

}  // namespace

void Registry::addField(std::string path, Field field) { fields_.insert_or_assign(std::move(path), std::move(field)); }

void Registry::addMethod(std::string path, Method method) {
  methods_.insert_or_assign(std::move(path), std::move(method));
}

void Registry::remove(std::string_view target) {
  eraseTarget(fields_, target);
  eraseTarget(methods_, target);
}

Result Registry::get(std::string_view path) const {
  const auto it = fields_.find(path);
  if (it == fields_.end()) return Result::fail(unknownText("field", path, false));
  const auto read = it->second.get;  // a copy: the getter may change the registry
  return read();
}

Result Registry::set(std::string_view path, const Value& value) const {
  const auto it = fields_.find(path);
  if (it == fields_.end()) return Result::fail(unknownText("field", path, false));
  if (!it->second.set) return Result::fail(std::string(path) + " is read-only");
  // Copied as in get: a setter that removes or replaces this entry would otherwise destroy the
  // function while it runs.
  const auto write = it->second.set;
  return write(value);
}

Result Registry::call(std::string_view target, std::string_view method, const std::vector<Value>& args) const {
  const std::string path = std::string(target) + '.' + std::string(method);
  const auto it = methods_.find(path);
  if (it == methods_.end()) {
    // A field called by mistake gets a direct hint instead of a list of similar method names.
    if (fields_.count(path)) return Result::fail(path + " is a field, not a method (use get/set)");
    return Result::fail(unknownText("method", path, true));
  }
  const auto invoke = it->second.call;
  return invoke(args);
}

std::vector<Registry::Entry> Registry::fields() const {
  std::vector<Entry> out;
  for (const auto& [name, f] : fields_) out.push_back({name, f.set ? f.type : f.type + " (read-only)"});
  return out;
}

std::vector<Registry::Entry> Registry::methods() const {
  std::vector<Entry> out;
  for (const auto& [name, m] : methods_) out.push_back({name, m.signature});
  return out;
}

std::vector<std::string> Registry::nearNames(std::string_view path, bool methods) const {
  return methods ? closeKeys(methods_, path) : closeKeys(fields_, path);
}

std::string Registry::missingInstance(std::string_view target) const {
  // Calling an empty std::function throws, so an unset scene name is shown as empty quotes.
  const std::string scene = sceneName_ ? sceneName_() : std::string();
  return std::string(target) + " has no instance in scene '" + scene + "'";
}

// For 'common.coim' with common.coin registered, the text starts "unknown field 'common.coim';
// near: " and lists the nearest names first.
std::string Registry::unknownText(std::string_view kind, std::string_view path, bool methods) const {
  std::string text = "unknown " + std::string(kind) + " '" + std::string(path) + "'";
  const std::vector<std::string> near = nearNames(path, methods);
  if (near.empty()) return text + " (list " + std::string(kind) + "s for every name)";
  text += "; near: ";
  for (size_t i = 0; i < near.size(); ++i) text += (i ? ", " : "") + near[i];
  return text;
}

}  // namespace gr::automation
