// CanvasManager as the automation protocol names it.
#include "engine/automation/registry.h"
#include "game/gym/CanvasManager.h"

void CanvasManager::registerAutomation(gr::automation::Registry& registry) {
  using C = CanvasManager;
  auto c = registry.controller("CanvasManager", &C::Instants);
  c.field("isOpenTab", &C::isOpenTab);
  c.field("is_holliday", &C::is_holliday);
  c.field("time_x2_coin", &C::time_x2_coin);
  c.field("time_x2_energy", &C::time_x2_energy);
  c.field("time_x2_dame", &C::time_x2_dame);
  c.field("config_time", &C::config_time);
  c.field("time_three_person", &C::time_three_person);
  c.field("max_time_three_person", &C::max_time_three_person);
  c.field("time_use_skate", &C::time_use_skate);
  c.field("config_time_skate", &C::config_time_skate);
  c.field("countTimeSkate", &C::countTimeSkate);
  c.field("startCountSkate", &C::startCountSkate);
  c.field("maxTimeShowSkate", &C::maxTimeShowSkate);
  c.field("countTimeHideSkate", &C::countTimeHideSkate);
  c.field("startCountHideSkate", &C::startCountHideSkate);
  c.field("maxTimeHideSkate", &C::maxTimeHideSkate);
  c.field("count_time_play", &C::count_time_play);
  c.field("save_day_get", &C::save_day_get);
  c.field("timeResetDailyTask", &C::timeResetDailyTask);
  c.field("save_unixtime", &C::save_unixtime);
  c.field("list_UI", [](C& m) {
    std::vector<std::string> names;
    for (gr::Node* p : m.list_UI) names.push_back(p->name());
    return names;
  });
  c.method("onShowUI", [](C& m, const std::string& panel, bool offOther) { m.onShowUI(panel, offOther); });
  c.method("offAllUI", &C::offAllUI);
  c.method("showUIMainMenu", &C::showUIMainMenu);
  c.method("offUIMainMenu", &C::offUIMainMenu);
  c.method("showHideButtonRight", &C::showHideButtonRight);
  c.method("updateScrollInfoLevel", &C::updateScrollInfoLevel);
}
