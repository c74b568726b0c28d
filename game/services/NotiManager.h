#pragma once
// NotiManager: the maker library's on-screen log panel. While it exists, every Debug message
// is also appended to its label as a coloured, time-stamped line (Debug::panelLine).
// - The label keeps the last kMaxLines lines: a long session must not grow one text forever.
// - Created while the mediation manager's banner is allowed at the bottom, the panel's lower
//   edge is raised to kBannerClearance, above the banner.
// Binds: "panelNoti" (the panel), "panelNoti/Context" (a Text).
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

namespace Vondra {

class NotiManager : public gr::Behaviour {
 public:
  static inline NotiManager* instant = nullptr;
  static constexpr int kMaxLines = 100;
  static constexpr float kBannerClearance = 320.0f;

  gr::Text* Context = nullptr;
  gr::Node* panelNoti = nullptr;

  void append(const std::string& line);
  void clear();
  void showPanel(bool show);

  void awake() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void clearBanner();
  int lines_ = 0;
};

}  // namespace Vondra
