/*
 * Copies an event's key and value pairs, order kept, into platform parameters and hands them to
 * the engine's platform services as an Attribution event.
 */
#include "game/services/AttributionEvents.h"

#include "platform/services.h"

namespace AttributionEvents {

void sendEvent(gr::Engine& engine, std::string_view name,
               const std::vector<std::pair<std::string, std::string>>& values) {
  platform::EventParams params;
  params.reserve(values.size());
  for (const auto& [key, value] : values) params.push_back({key, value});
  platform::services(engine).send(platform::EventKind::Attribution, name, std::move(params));
}

}  // namespace AttributionEvents
