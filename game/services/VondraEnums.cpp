/*
 * Turns enumerators into text by using their value as an index into a table, so each table must
 * list its names in enumerator order, without gaps.
 */
#include "game/services/VondraEnums.h"

#include <iterator>

namespace Vondra {

const char* toString(AD_TYPE type) {
  static constexpr const char* kNames[] = {"open", "resume", "banner", "inter", "reward", "mrec", "native"};
  // As unsigned, a negative value becomes a huge index, so one comparison covers both ends: 7 and
  // -1 both give "unknown".
  const auto i = static_cast<unsigned>(type);
  return i < std::size(kNames) ? kNames[i] : "unknown";
}

const char* toString(AD_STATE state) {
  static constexpr const char* kNames[] = {"load",           "load_done",   "load_fail",
                                           "show",           "show_fail",   "show_open",
                                           "show_open_fail", "show_resume", "show_resume_fail"};
  const auto i = static_cast<unsigned>(state);
  return i < std::size(kNames) ? kNames[i] : "unknown";
}

const char* toString(LEVEL_STATE_EVENT state) {
  static constexpr const char* kNames[] = {"start_level", "fail_level", "win_level"};
  const auto i = static_cast<unsigned>(state);
  return i < std::size(kNames) ? kNames[i] : "unknown";
}

}  // namespace Vondra
