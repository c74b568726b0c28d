/*
 * Counts the registered singletons of each engine, so that Singleton::Instant() knows whose scene
 * to search.
 */
#include "game/services/Singleton.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/services/VondraLog.h"

namespace Vondra::detail {
namespace {
std::vector<std::pair<gr::Engine*, int>>& engines() {
  static std::vector<std::pair<gr::Engine*, int>> list;
  return list;
}
}  // namespace

void singletonEngine(gr::Engine* engine, int delta) {
  auto& list = engines();
  auto it = std::find_if(list.begin(), list.end(), [engine](const auto& e) { return e.first == engine; });
  if (it == list.end()) {
    if (delta > 0) list.emplace_back(engine, delta);
    return;
  }
  // A further registration raises the count without moving the entry; at zero the engine leaves
  // the list, so lookupEngine() no longer returns it.
  it->second += delta;
  if (it->second <= 0) list.erase(it);
}

gr::Engine* lookupEngine() { return engines().empty() ? nullptr : engines().back().first; }

void logMissingSingleton() { LogError("==> Singleton doesnt exist!!! <=="); }

}  // namespace Vondra::detail
