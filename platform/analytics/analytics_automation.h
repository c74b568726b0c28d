#pragma once
// The automation side of the local analytics and messaging services, as registry members:
//   Analytics.recorded / pending / queued / dropped / uploadFailures / acked   (read-only)
//   Messaging.deliver(from)                     a push message from `from`
//   Messaging.setPermissionAnswer(answer)       "granted", "denied", "denied_dont_ask_again"
//   Messaging.token                             (read-only)
// They act on the services of the engine's record and answer a clear error when there is none.
// (The events themselves are read with the `events` command.)
namespace gr {
class Engine;
namespace automation {
class Registry;
}
}  // namespace gr

namespace platform {
void registerAnalyticsAutomation(gr::automation::Registry& registry, gr::Engine& engine);
}
