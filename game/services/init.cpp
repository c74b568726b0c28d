#include "game/services/init.h"

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "game/services/VondraLog.h"
#include "platform/analytics/analytics_service.h"
#include "platform/services.h"

void init::awake() {
  if (Instance && Instance != this) {
    node().destroy();
    return;
  }
  Instance = this;
  if (!node().parent()) node().setPersistent(true);
  if (auto* automation = gr::automation::Context::of(engine())) {
    auto c = automation->registry().controller("init", &init::Instance);
    c.field("_isInitSuccess", &init::_isInitSuccess);
    c.field("_isFetchDone", &init::_isFetchDone);
    c.field("_keyConfigs", &init::_keyConfigs);
  }
  platform::AnalyticsService* analytics = platform::services(engine()).analytics();
  if (!analytics) {
    Vondra::LogError("Could not resolve all Firebase dependencies: this run has no analytics service");
    return;
  }
  analytics->setCollectionEnabled(true);
  const std::string service = analytics->serviceName();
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
