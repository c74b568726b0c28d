/*
 * At awake this claims the single instance, applies the stored consent answer to analytics and
 * then asks that service for its dependency status, which arrives in a callback that sets
 * _isInitSuccess.
 */
#include "game/services/init.h"

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "game/services/VondraLog.h"
#include "game/startup/ConsentStep.h"
#include "platform/analytics/analytics_service.h"
#include "platform/services.h"

void init::awake() {
  // The duplicate returns before it touches Instance, so its own onDestroy leaves the survivor's
  // pointer alone.
  if (Instance && Instance != this) {
    node().destroy();
    return;
  }
  Instance = this;
  if (!node().parent()) node().setPersistent(true);
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  platform::AnalyticsService* analytics = platform::services(engine()).analytics();
  if (!analytics) {
    Vondra::LogError("Could not resolve all Firebase dependencies: this run has no analytics service");
    return;
  }
  // Until the consent step answers, only a remembered accept lets events in.
  applyConsent(engine());
  const std::string service = analytics->serviceName();
  // The callback copies the service name and reaches the object through Instance instead of this,
  // so a status that arrives after onDestroy finds null and sets nothing.
  analytics->checkDependencies([service](platform::DependencyStatus status) {
    if (status == platform::DependencyStatus::Available) {
      if (Instance) Instance->_isInitSuccess = true;
      return;
    }
    Vondra::LogError("Could not resolve all " + service + " dependencies: " + platform::toString(status));
  });
}

void init::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void init::registerAutomation(gr::automation::Registry& registry) {
  auto c = registry.controller("init", &init::Instance);
  GR_REGISTER_FIELDS(c, INIT_FIELDS);
}
