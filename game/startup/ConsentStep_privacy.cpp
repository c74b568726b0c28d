// The player's consent answer, applied to analytics and ad requests.
#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/startup/ConsentStep.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/second_network_sdk.h"
#include "platform/analytics/analytics_service.h"
#include "platform/consent/consent_service.h"
#include "platform/services.h"

// Reads the answer once and turns it into one flag, so analytics and both ad networks follow the
// same decision. Only Accept makes it true. Each service may be absent and is then skipped.
void applyConsent(gr::Engine& engine) {
  platform::Services& services = platform::services(engine);
  platform::ConsentService* consent = services.consent();
  if (!consent) return;
  const platform::ConsentAnswer answer = consent->answer();
  const bool accepted = answer == platform::ConsentAnswer::Accept;
  if (platform::AnalyticsService* analytics = services.analytics()) {
    analytics->setCollectionEnabled(accepted);
    // Collection is already switched off at this point, so the queue is emptied after the source
    // is closed. With no answer yet the queue stays as it is.
    if (answer == platform::ConsentAnswer::Decline) analytics->discardQueued();
  }
  if (platform::MediationSdk* mediation = services.mediation()) mediation->setPersonalisedAds(accepted);
  if (platform::SecondNetworkSdk* second = services.secondNetwork()) second->setPersonalisedAds(accepted);
  gr::log::info("privacy", std::string("Consent ") + platform::toString(answer) + ": analytics " +
                               (accepted ? "on" : "off") + ", " + (accepted ? "personalised" : "non-personalised") +
                               " ads");
}

bool changeConsent(gr::Engine& engine, bool accept) {
  platform::ConsentService* consent = platform::services(engine).consent();
  if (!consent) return false;
  // Must come before applyConsent, which takes no answer and reads it back from the service; the
  // other way round the old one would be applied.
  consent->setAnswer(accept ? platform::ConsentAnswer::Accept : platform::ConsentAnswer::Decline);
  applyConsent(engine);
  return true;
}

bool consentAccepted(gr::Engine& engine) {
  platform::ConsentService* consent = platform::services(engine).consent();
  // False also covers a missing service and a question not yet answered.
  return consent && consent->answer() == platform::ConsentAnswer::Accept;
}
