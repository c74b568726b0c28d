/*
 * Collects log lines in one text label and trims the oldest as new ones come in. The first
 * instance to awake installs append behind the shared Debug::panel hook, and only that instance
 * removes it again in onDestroy, so the captured pointer does not outlive it. lines_ counts
 * appended lines and has to stay in step with the label.
 */
#include "game/services/NotiManager.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "game/services/AdManager.h"
#include "game/services/Debug.h"

namespace Vondra {

void NotiManager::awake() {
  if (!instant) instant = this;
  panelNoti = bind("panelNoti");
  Context = bind<gr::Text>("panelNoti/Context");
  if (instant == this) Debug::panel = [this](const std::string& line) { append(line); };
  clearBanner();
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void NotiManager::onDestroy() {
  if (instant != this) return;
  instant = nullptr;
  Debug::panel = nullptr;
}

void NotiManager::clearBanner() {
  AdManager* ads = AdManager::registered();
  if (!panelNoti || !ads || !ads->isAdBanner() || ads->_bannerPosition != platform::BannerPosition::BottomCenter)
    return;
  // Raise the lower edge only; the top stays where the layout put it.
  gr::RectTransform& r = panelNoti->rectTransform();
  // With pivot 0.5, y 960 and height 1920 the top is 960 + 960 = 1920. The height becomes 1920 -
  // 320 = 1600 and y becomes 320 + 800 = 1120, which puts the top at 1920 again.
  const float top = r.anchoredPosition.y + r.sizeDelta.y * (1.0f - r.pivot.y);
  r.sizeDelta.y = top - kBannerClearance;
  r.anchoredPosition.y = kBannerClearance + r.sizeDelta.y * r.pivot.y;
}

void NotiManager::append(const std::string& line) {
  if (!Context) return;
  std::string& text = Context->text;
  text += "\n" + line;
  if (++lines_ <= kMaxLines) return;
  // Drop the oldest lines (each starts at a '\n').
  size_t cut = 0;
  // The search starts one past cut to skip the newline that opens the oldest line. At 101 lines
  // one pass lands on the second line's newline, and the erase removes just the first.
  for (int extra = lines_ - kMaxLines; extra > 0; --extra) cut = text.find('\n', cut + 1);
  if (cut == std::string::npos) return;
  text.erase(0, cut);
  lines_ = kMaxLines;
}

void NotiManager::clear() {
  if (Context) Context->text.clear();
  lines_ = 0;
}

void NotiManager::showPanel(bool show) {
  if (panelNoti) panelNoti->setActive(show);
}

void NotiManager::registerAutomation(gr::automation::Registry& registry) {
  auto c = registry.controller("NotiManager", &NotiManager::instant);
  c.field("Context", [](NotiManager& n) { return n.Context ? n.Context->text : std::string(); });
  c.method("clear", &NotiManager::clear);
  c.method("showPanel", &NotiManager::showPanel);
}

}  // namespace Vondra
