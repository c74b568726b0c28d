/*
 * Publishes the global state and the message box to the automation registry by name, so that
 * outside tools can read, write and call them. Fields come from expanding the shared field list
 * once more with macros that register instead of declare, while methods are listed by hand. The
 * state record is static and goes in as a group; the message box is an object and goes in as a
 * controller tied to its instance.
 */
#include "game/state/common_automation.h"

#include "engine/automation/registry.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"

namespace Ultility {

void registerCommonAutomation(gr::automation::Registry& registry) {
  auto g = registry.group("common");
  g.field("GameKey", &common::GameKey);
  // The key texts are const: read-only members. Every other field reads and writes.
#define COMMON_KEY(name, suffix) g.field(#name, &common::name);
#define COMMON_BARE_KEY(name, text) g.field(#name, &common::name);
// The # operator turns the member's name into its published text, so a field added to the list
// appears here by itself, and renaming one also renames it for automation callers.
#define COMMON_FIELD(type, name, def) g.field(#name, &common::name);
#include "game/state/common_fields.h"
#undef COMMON_FIELD
#undef COMMON_BARE_KEY
#undef COMMON_KEY

  g.method("FormatMoney", &common::FormatMoney);
  g.method("FormatMoneyK", &common::FormatMoneyK);
  g.method("FormatMoneyKVN", &common::FormatMoneyKVN);

  // These run the real operations, so a call changes the same state as the game does.
  g.method("Update_Gold_Coin", &common::Update_Gold_Coin);
  g.method("save_my_daily_task", &common::save_my_daily_task);
  g.method("save_receive_task", &common::save_receive_task);
  g.method("reset_my_daily_task", &common::reset_my_daily_task);
  g.method("reset_receive_daily_task", &common::reset_receive_daily_task);
  g.method("recomputeDailyTaskMoney", &common::recomputeDailyTaskMoney);

  g.method("fireBaseLogEventBossSlap", &common::fireBaseLogEventBossSlap);
  g.method("fireBaseLogEventBossPunch", &common::fireBaseLogEventBossPunch);
  g.method("fireBaseLogEventTrainingUpgrade", &common::fireBaseLogEventTrainingUpgrade);
  g.method("fireBaseLogEventModeSwim", &common::fireBaseLogEventModeSwim);
  g.method("fireBaseLogEventModeBaseball", &common::fireBaseLogEventModeBaseball);
  g.method("fireBaseLogEventModeMinigame", &common::fireBaseLogEventModeMinigame);
  g.method("fireBaseLogEventModeDate", &common::fireBaseLogEventModeDate);
  g.method("LogFirebaseEventLevel", &common::LogFirebaseEventLevel);
  g.method("fireBaseLogEvent", &common::fireBaseLogEvent);

  auto box = registry.controller("MessageBox", &MessageBox::Instance);
  box.field("text", [](MessageBox& b) { return b.currentText(); });
  box.field("isShowing", [](MessageBox& b) { return b.isShowing(); });
  box.method("showMessage", &MessageBox::showMessage);
  box.method("currentText", [](MessageBox& b) { return b.currentText(); });
  box.method("isShowing", &MessageBox::isShowing);
  // The duration is registered on a group, with a getter that takes no MessageBox, so it can be
  // read without an instance.
  registry.group("MessageBox").field("kShowSeconds", [] { return MessageBox::kShowSeconds; });
}

}  // namespace Ultility
