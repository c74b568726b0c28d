/*
 * Spawns, moves and retires particles on the CPU. play() restarts the clock and calls emit() for
 * the burst; update() then runs simulate() with the frame's time, which ages and moves the living
 * particles before it emits what `rate` owes. Random draws share one generator, so adding or
 * removing a draw shifts the values that later particles get.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/render/field_reader.h"

namespace gr {

float ParticleSystem::random01() {
  // Seeded at the first draw, so a seed read by deserialize() before then counts; a later change
  // does nothing, and play() carries on the sequence instead of restarting it.
  if (!seeded_) {
    random_.setSeed(seed);
    seeded_ = true;
  }
  return random_.value();
}

glm::vec3 ParticleSystem::randomDirection() {
  const glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  const float cone = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  // Uniform over the spherical cap around +Y, then turned onto the axis.
  const float cosT = 1.0f - random01() * (1.0f - std::cos(cone));
  // Rounding could leave a tiny negative here, whose root would be NaN.
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = glm::two_pi<float>() * random01();
  const glm::vec3 local{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
  return glm::quat(glm::vec3(0, 1, 0), axis) * local;
}

void ParticleSystem::play() {
  playing_ = true;
  clock_ = 0.0f;
  pending_ = 0.0f;
  emit(burst);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  const size_t cap = static_cast<size_t>(std::max(maxParticles, 0));
  if (particles_.capacity() < cap) particles_.reserve(cap);
  const glm::mat4 world = node().worldMatrix();
  const glm::mat3 turn = glm::mat3(world);
  const glm::vec3 origin = glm::vec3(world[3]);
  // A full list drops the rest of the count; nothing is queued for later.
  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    Particle p;
    const glm::vec3 dir = randomDirection();
    // Normalizing keeps the node's scale out of the speed. A node scaled to zero leaves nothing to
    // normalize, so the local direction stands in.
    const glm::vec3 worldDir = glm::length(turn * dir) > 1e-6f ? glm::normalize(turn * dir) : dir;
    p.position = origin + (radius > 0.0f ? randomDirection() * radius * random01() : glm::vec3(0.0f));
    p.velocity = worldDir * speed * (1.0f + speedJitter * (random01() * 2.0f - 1.0f));
    p.age = 0.0f;
    // The floor of 0.01 s keeps life positive, since sizeOf() and colorOf() divide by it.
    p.life = std::max(0.01f, lifetime * (1.0f + lifetimeJitter * (random01() * 2.0f - 1.0f)));
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0.0f) return;
  // Exponential decay follows elapsed time, not the number of steps: two steps of dt / 2 damp as
  // much as one of dt.
  const float damping = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap and i stays put, so the moved one is still aged in this
      // step. Nothing is shifted, but the order of the list is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y += gravity * dt;
    p.velocity *= damping;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;
  clock_ += dt;
  if (rate > 0.0f) {
    // Carries the fraction over: rate 10 at dt 0.25 owes 2.5, so this step emits 2 and keeps 0.5,
    // and the next emits 3.
    pending_ += rate * dt;
    const int whole = static_cast<int>(pending_);
    pending_ -= static_cast<float>(whole);
    emit(whole);
  }
  if (duration > 0.0f && clock_ >= duration) {
    if (loop)
      play();
    else
      playing_ = false;
  }
}

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return startColor + (endColor - startColor) * t;
}

void ParticleSystem::start() {
  if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(time().deltaTime); }

void ParticleSystem::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  rate = r.number("rate", rate);
  burst = r.integer("burst", burst);
  duration = r.number("duration", duration);
  loop = r.flag("loop", loop);
  playOnAwake = r.flag("playOnAwake", playOnAwake);
  lifetime = r.number("lifetime", lifetime);
  lifetimeJitter = r.number("lifetimeJitter", lifetimeJitter);
  speed = r.number("speed", speed);
  speedJitter = r.number("speedJitter", speedJitter);
  spread = r.number("spread", spread);
  direction = r.vec3("direction", direction);
  gravity = r.number("gravity", gravity);
  drag = r.number("drag", drag);
  radius = r.number("radius", radius);
  startSize = r.number("startSize", startSize);
  endSize = r.number("endSize", endSize);
  startColor = r.color("startColor", startColor);
  endColor = r.color("endColor", endColor);
  maxParticles = r.integer("maxParticles", maxParticles);
  seed = static_cast<uint32_t>(r.integer("seed", static_cast<int>(seed)));
  r.finish();
}

}  // namespace gr
