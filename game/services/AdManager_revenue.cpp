// AdManager: paid impressions, to analytics, attribution and ad quality.
#include "game/services/AdManager.h"
#include "game/services/MainThreadWorker.h"
#include "platform/analytics/analytics_service.h"
#include "platform/services.h"

namespace Vondra {
namespace {

// The attribution service may come up after the first impressions of a run.
gr::Routine sendWhenAttributionExists(gr::Engine& engine, platform::EventParams params) {
  while (!platform::services(engine).analytics()) co_await gr::waitRealtime(AdManager::kAttributionPollSeconds);
  // The job runs on this engine's main thread, which the engine outlives.
  auto send = [engine = &engine, params = std::move(params)]() mutable {
    // The lambda is mutable so that the parameters can be moved out here instead of copied. That
    // empties them, so the job is good for one run.
    platform::services(*engine).send(platform::EventKind::AdRevenue, "ad_revenue", std::move(params));
  };
  // The worker's queue is used when a worker exists, the engine's own otherwise. In both cases the
  // event is sent from a queued job, not from inside the routine.
  if (MainThreadWorker::wkr)
    MainThreadWorker::wkr->AddJob(std::move(send));
  else
    engine.jobs().post(std::move(send));
}

}  // namespace

// Splits one paid impression in two. The analytics event goes out at once, while the attribution
// copy may wait in a routine until its service is up. Ad quality is left to the listeners, which
// call SendAdQualityRevenue themselves.
void AdManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo) {
  platform::services(engine()).send(_paid_ad_revenue, {{"ad_platform", std::string(kPlatformName)},
                                                       {"ad_source", adInfo.networkName},
                                                       {"ad_unit_name", adUnitId},
                                                       {"ad_format", std::string(platform::toString(adInfo.format))},
                                                       {"value", adInfo.revenue},
                                                       {"currency", std::string(kCurrency)}});
  SendAttributionAdRevenue(*this, adInfo.networkName, adInfo.revenue, kCurrency,
                           {{"ad_format", adInfo.placement}, {"ad_unit_name", adUnitId}});
}

void AdManager::SendAttributionAdRevenue(gr::Behaviour& owner, const std::string& network, double revenue,
                                         const std::string& currency,
                                         std::vector<std::pair<std::string, std::string>> values) {
  platform::EventParams params{{"network", network}, {"revenue", revenue}, {"currency", currency}};
  // The extra pairs follow the three fixed parameters, so the two passed by OnAdRevenuePaidEvent
  // make five. Keys are not compared: a repeated key would appear twice.
  for (auto& [key, value] : values) params.push_back({std::move(key), std::move(value)});
  // The routine is started on the owner and takes the parameters by value, because it can outlast
  // this call by many polls.
  owner.startRoutine(sendWhenAttributionExists(owner.engine(), std::move(params)));
}

// Sends at once, with no wait for the attribution service. The engine is a parameter because the
// method is static and needs nothing else from a manager.
void AdManager::SendAdQualityRevenue(gr::Engine& engine, const std::string& adType, const std::string& network,
                                     double revenue, const std::string& currency) {
  platform::services(engine).send(
      platform::EventKind::AdQuality, "custom_mediation_revenue",
      {{"ad_type", adType}, {"network", network}, {"revenue", revenue}, {"currency", currency}});
}

}  // namespace Vondra
