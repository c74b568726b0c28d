// The lucky-spin panel covers the gym: the MREC stands in for the banner while it is up, and the
// banner comes back when it closes.
#include <gtest/gtest.h>

#include "game/gym/CanvasManager.h"
#include "game/progression/Control_dayly.h"
#include "game/services/ad_services_fixture.h"

namespace progression::test {
namespace {

class SpinAds : public gr::test::AdServicesTest {};

TEST_F(SpinAds, TheMrecStandsInForTheBannerWhileThePanelIsUp) {
  startSdk();
  ASSERT_TRUE(engine.scene().loadNow("Scenes/GymTest"));
  frames(1);
  policy->loadRemoteConfig();
  ASSERT_NE(CanvasManager::Instants, nullptr);
  ASSERT_TRUE(policy->isTypeBanner);
  CanvasManager::Instants->onTouchLuckySpin();
  frames(2);
  ASSERT_NE(Control_dayly::Instant, nullptr);
  EXPECT_FALSE(policy->isTypeBanner) << "the MREC stands in while the wheel is up";
  ASSERT_TRUE(Control_dayly::Instant->onCloseDayly());
  frames(2);
  EXPECT_TRUE(policy->isTypeBanner) << "the banner is back";
}

}  // namespace
}  // namespace progression::test
