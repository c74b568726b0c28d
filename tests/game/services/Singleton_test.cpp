/*
 * Checks the singleton base class with a small service that counts its awake and destroy hooks.
 * The first component to wake becomes the registered one, and a later one destroys its own node
 * without running either hook. Destroying the registered one clears the registration, so a new
 * scene can start again.
 */
#include "game/services/Singleton.h"

#include <gtest/gtest.h>

#include "game/platform/log_capture.h"

namespace Vondra {
namespace {

class Service : public Singleton<Service> {
 public:
  // Static, so it carries over from test to test; the tests compare it with a value taken
  // beforehand.
  static inline int destroyedCount = 0;
  int awakened = 0;

 protected:
  void onAwake() override { ++awakened; }
  void onDestroyed() override { ++destroyedCount; }
};

TEST(Singleton, TheFirstRegistersALaterOneDestroysItsOwnNode) {
  gr::test::LogCapture log;
  gr::Engine engine;
  Service& first = engine.scene().createNode("First").addComponent<Service>();
  gr::Node& copyNode = engine.scene().createNode("Copy");
  Service& copy = copyNode.addComponent<Service>();
  EXPECT_EQ(Service::Instant(), &first);
  EXPECT_EQ(first.awakened, 1);
  EXPECT_EQ(copy.awakened, 0) << "a copy's own awake work never runs";
  // The node is marked as destroyed at once, but its removal is finished by the next frame, which
  // is why the registration is checked again after it.
  EXPECT_TRUE(copyNode.destroyed());
  const int before = Service::destroyedCount;
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(Service::Instant(), &first) << "the copy going away leaves the first registered";
  EXPECT_EQ(Service::destroyedCount, before);
  EXPECT_FALSE(log.has("Singleton doesnt exist"));
}

TEST(Singleton, ReadingWithNoneRegisteredLogsAndFindsNothingInAnEmptyScene) {
  gr::test::LogCapture log;
  gr::Engine engine;
  EXPECT_EQ(Service::registered(), nullptr);
  EXPECT_EQ(Service::Instant(), nullptr);
  EXPECT_TRUE(log.has("==> Singleton doesnt exist!!! <=="));
}

TEST(Singleton, DestroyClearsTheRegistrationSoTheNextSceneCanRegisterAgain) {
  gr::test::LogCapture log;
  gr::Engine engine;
  gr::Node& a = engine.scene().createNode("A");
  a.addComponent<Service>();
  const int before = Service::destroyedCount;
  a.destroy();
  // The hook and the cleared registration are checked only after the frame that completes the
  // destroy.
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(Service::destroyedCount, before + 1);
  EXPECT_EQ(Service::registered(), nullptr);
  Service& second = engine.scene().createNode("B").addComponent<Service>();
  EXPECT_EQ(Service::Instant(), &second);
  EXPECT_EQ(second.awakened, 1);
}

}  // namespace
}  // namespace Vondra
