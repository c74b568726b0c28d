#pragma once
// The enumerations written into analytics events by their enumerator names.
namespace Vondra {

enum class AD_TYPE { open = 0, resume = 1, banner = 2, inter = 3, reward = 4, mrec = 5, native = 6 };

enum class AD_STATE {
  load = 0,
  load_done = 1,
  load_fail = 2,
  show = 3,
  show_fail = 4,
  show_open = 5,
  show_open_fail = 6,
  show_resume = 7,
  show_resume_fail = 8,
};

enum class LEVEL_STATE_EVENT { start_level = 0, fail_level = 1, win_level = 2 };

const char* toString(AD_TYPE type);
const char* toString(AD_STATE state);
const char* toString(LEVEL_STATE_EVENT state);

}  // namespace Vondra
