/*
 * Exposes the local analytics and messaging services to automation: upload and queue counters to
 * read, plus a push token, message delivery and the permission answer. Each entry starts from a
 * lookup in the engine's services instead of a stored pointer. The lambdas capture the engine by
 * reference, so it must outlive their use.
 */
#include "platform/analytics/analytics_automation.h"

#include "engine/automation/registry.h"
#include "platform/analytics/local_analytics.h"
#include "platform/analytics/local_messaging.h"
#include "platform/services.h"

namespace platform {
namespace {

// The cast gives null when the run has no such service or uses another implementation, so callers
// must handle null.
LocalAnalytics* analytics(gr::Engine& engine) { return dynamic_cast<LocalAnalytics*>(services(engine).analytics()); }
LocalMessaging* messaging(gr::Engine& engine) { return dynamic_cast<LocalMessaging*>(services(engine).messaging()); }

}  // namespace

void registerAnalyticsAutomation(gr::automation::Registry& registry, gr::Engine& engine) {
  auto a = registry.controller("Analytics", [&engine] { return analytics(engine); });
  a.field("recorded", [](LocalAnalytics& x) { return x.recordedCount(); });
  a.field("pending", [](LocalAnalytics& x) { return static_cast<std::int64_t>(x.pendingCount()); });
  a.field("queued", [](LocalAnalytics& x) { return static_cast<std::int64_t>(x.queuedCount()); });
  a.field("dropped", [](LocalAnalytics& x) { return x.droppedCount(); });
  a.field("uploadFailures", [](LocalAnalytics& x) { return x.uploadStats().failures; });
  a.field("acked", [](LocalAnalytics& x) { return x.uploadStats().acked; });

  auto m = registry.controller("Messaging", [&engine] { return messaging(engine); });
  m.field("token", [](LocalMessaging& x) { return x.token(); });
  m.method("deliver", [](LocalMessaging& x, std::string from) { x.deliver(from); });
  // Registered with raw arguments, so it does its own checks and can explain a refusal in words.
  registry.addMethod("Messaging.setPermissionAnswer",
                     {[&engine](const std::vector<gr::Value>& args) {
                        using gr::automation::Result;
                        LocalMessaging* x = messaging(engine);
                        if (!x) return Result::fail("no local messaging service in this run");
                        // Exactly one string gets parsed; no argument, two arguments or a number
                        // gives nullopt and ends in the same failure as an unknown word, leaving
                        // the previous answer in place.
                        const auto answer = args.size() == 1 && args[0].isString()
                                                ? permissionAnswerFromString(args[0].asString())
                                                : std::nullopt;
                        if (!answer) {
                          return Result::fail(
                              "Messaging.setPermissionAnswer takes one of granted, denied, "
                              "denied_dont_ask_again");
                        }
                        x->setPermissionAnswer(*answer);
                        return Result{};
                      },
                      "(string) -> null"});
}

}  // namespace platform
