// Particles: bursts, streams, lifetimes and caps, simulated headless and repeatable.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The counter in the name gives two systems in one test separate nodes. Playing on awake is off,
  // so a test can set burst, rate and lifetime first and then call play(), which emits the burst
  // with those values.
  ParticleSystem& make(glm::vec3 at = glm::vec3(0.0f)) {
    Node& n = engine.scene().createNode("Fx" + std::to_string(count++));
    n.setLocalPosition(at);
    auto& p = n.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    return p;
  }
  void step(ParticleSystem& p, float seconds, float dt = 1.0f / 60.0f) {
    // The 1e-6 slack keeps a sum that rounding leaves just below the target from starting one more
    // step.
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) p.simulate(dt);
  }
  Engine engine;
  int count = 0;
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeThenIsGone) {
  auto& p = make({2, 1, 0});
  p.burst = 30;
  p.lifetime = 1.0f;
  // Without jitter the whole burst shares one lifetime, so all 30 live at 0.5 s and none at 1.1 s.
  p.lifetimeJitter = 0.0f;
  p.play();
  ASSERT_EQ(p.particles().size(), 30u);
  for (const Particle& q : p.particles()) EXPECT_EQ(q.position, glm::vec3(2, 1, 0)) << "born at the node";
  step(p, 0.5f);
  EXPECT_EQ(p.particles().size(), 30u);
  step(p, 0.6f);
  EXPECT_TRUE(p.particles().empty());
  EXPECT_TRUE(p.playing()) << "no duration: playing until stopped";
}

TEST_F(ParticleSystemTest, AStreamEmitsItsRateAndStopsCleanly) {
  auto& p = make();
  p.burst = 0;
  p.rate = 20.0f;
  // The lifetime is far longer than the two simulated seconds, so the count reflects emission, not
  // deaths.
  p.lifetime = 10.0f;
  p.play();
  step(p, 1.0f);
  // 20 per second over one second gives 20; the margin of one allows for a fraction still owed at
  // the last step.
  EXPECT_NEAR(static_cast<double>(p.particles().size()), 20.0, 1.0);
  p.stop();
  const size_t alive = p.particles().size();
  step(p, 1.0f);
  EXPECT_EQ(p.particles().size(), alive) << "stopping ends emission, not the living particles";
  EXPECT_TRUE(p.alive());
  p.clear();
  EXPECT_FALSE(p.alive());
}

TEST_F(ParticleSystemTest, EmissionNeverPassesTheCap) {
  auto& p = make();
  p.maxParticles = 16;
  // Both paths push past the cap: the burst asks for 100 at once, and the stream for 500 more over
  // half a second.
  p.burst = 100;
  p.rate = 1000.0f;
  p.lifetime = 5.0f;
  p.play();
  EXPECT_EQ(p.particles().size(), 16u);
  step(p, 0.5f);
  EXPECT_EQ(p.particles().size(), 16u);
  EXPECT_EQ(p.particles().capacity(), 16u) << "no reallocation mid-frame";
}

TEST_F(ParticleSystemTest, ADurationEndsOrLoops) {
  auto& once = make();
  once.burst = 5;
  once.duration = 0.5f;
  once.lifetime = 10.0f;
  once.play();
  step(once, 0.6f);
  EXPECT_FALSE(once.playing());
  auto& looped = make();
  looped.burst = 5;
  looped.duration = 0.5f;
  looped.loop = true;
  looped.lifetime = 10.0f;
  looped.play();
  step(looped, 1.1f);
  EXPECT_TRUE(looped.playing());
  // Bursts fall at 0, 0.5 and 1.0 s, so 1.1 s gives 3 * 5 = 15, all still within their lifetime.
  EXPECT_EQ(looped.particles().size(), 15u) << "a new burst at every loop";
}

TEST_F(ParticleSystemTest, GravitySizeAndColourFollowTheAge) {
  auto& p = make();
  p.burst = 1;
  p.speed = 0.0f;
  p.gravity = -10.0f;
  p.lifetime = 2.0f;
  p.lifetimeJitter = 0.0f;
  p.startSize = 1.0f;
  p.endSize = 0.0f;
  p.startColor = {1, 0, 0, 1};
  p.endColor = {0, 0, 1, 0};
  p.play();
  // The exact fall is 10 * 1 * 1 / 2 = 5. A first-order integrator at 1/60 s could miss that by
  // about 0.083, more than the 0.05 allowed, hence the 1 ms step.
  step(p, 1.0f, 0.001f);
  const Particle& q = p.particles().at(0);
  EXPECT_NEAR(q.position.y, -5.0f, 0.05f);
  EXPECT_NEAR(p.sizeOf(q), 0.5f, 1e-2f);
  EXPECT_NEAR(p.colorOf(q).r, 0.5f, 1e-2f);
  EXPECT_NEAR(p.colorOf(q).a, 0.5f, 1e-2f);
}

TEST_F(ParticleSystemTest, TheSameSeedRepeatsAndTheConeIsRespected) {
  auto& a = make();
  auto& b = make();
  for (ParticleSystem* p : {&a, &b}) {
    // The seed has to be set before play(), which draws the burst's random directions at once.
    p->seed = 99;
    p->burst = 50;
    p->spread = 20.0f;
    p->play();
  }
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    const glm::vec3 dir = glm::normalize(a.particles()[i].velocity);
    // The y of a unit vector is the cosine of its angle to +Y, so at most 20 degrees means at
    // least about 0.94.
    EXPECT_GE(dir.y, std::cos(glm::radians(20.0f)) - 1e-4f) << "inside the cone around +Y";
  }
}

TEST_F(ParticleSystemTest, StartsWithTheSceneWhenAskedTo) {
  // Built without make(), which would turn off the automatic start tested here.
  Node& n = engine.scene().createNode("Auto");
  auto& p = n.addComponent<ParticleSystem>();
  p.burst = 7;
  engine.frame(1.0f / 60.0f);
  EXPECT_TRUE(p.playing());
  EXPECT_EQ(p.particles().size(), 7u);
}

}  // namespace
}  // namespace gr
