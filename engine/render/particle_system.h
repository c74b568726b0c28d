#pragma once
// ParticleSystem: bursts and continuous streams of soft round sprites (sweat drops, coins
// sparkle, splashes, confetti). Simulated on the CPU in world space by its own seeded random
// source, so headless runs and screenshots repeat exactly; the renderer only draws it.
// Scene entry (all optional): {"type": "ParticleSystem", "rate": 0, "burst": 20, "duration": 0,
//   "loop": false, "playOnAwake": true, "lifetime": 1, "lifetimeJitter": 0.2, "speed": 2,
//   "speedJitter": 0.3, "spread": 25, "direction": [0, 1, 0], "gravity": -4, "drag": 0,
//   "radius": 0, "startSize": 0.2, "endSize": 0.05, "startColor": [..], "endColor": [..],
//   "maxParticles": 256, "seed": 1}.
// - duration > 0 stops emitting after that many seconds; with loop it starts over (a new burst).
// - A burst beyond maxParticles is cut, never reallocating mid-frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/behaviour.h"

namespace gr {

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  float age;
  float life;
};

class ParticleSystem : public Behaviour {
 public:
  float rate = 0.0f;
  int burst = 20;
  float duration = 0.0f;
  bool loop = false;
  bool playOnAwake = true;
  float lifetime = 1.0f;
  float lifetimeJitter = 0.2f;  // fraction of lifetime
  float speed = 2.0f;
  float speedJitter = 0.3f;               // fraction of speed
  float spread = 25.0f;                   // cone half-angle around direction, degrees
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  // in the node's space
  float gravity = -4.0f;
  float drag = 0.0f;    // 1/s
  float radius = 0.0f;  // emitter sphere
  float startSize = 0.2f;
  float endSize = 0.05f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  int maxParticles = 256;
  uint32_t seed = 1;

  void play();  // restarts the clock and fires the burst
  void stop();  // stops emitting; living particles finish their lives
  void clear();
  void emit(int count);
  bool playing() const { return playing_; }
  bool alive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  float sizeOf(const Particle& p) const;
  glm::vec4 colorOf(const Particle& p) const;

  // One simulation step; update() calls it with the frame's game time.
  void simulate(float dt);

  void start() override;
  void update() override;
  void deserialize(const nlohmann::json& data) override;

 private:
  float random01();
  glm::vec3 randomDirection();

  std::vector<Particle> particles_;
  Random random_{1};
  bool seeded_ = false;
  bool playing_ = false;
  float clock_ = 0.0f;
  float pending_ = 0.0f;  // fractional particles owed by `rate`
};

}  // namespace gr
