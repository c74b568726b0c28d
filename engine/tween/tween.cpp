/*
 * Turns handle calls into changes of the pooled TweenState. Each call looks the slot up again
 * through state(), which yields null once the slot is dead or reused, so setters fall through and
 * getters return zero or false. Plain options are written straight into the state; from(),
 * complete() and kill() go to the manager because they move the target, fire callbacks or end the
 * tween.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace gr {

TweenOwner::TweenOwner(Engine& engine) : manager(&engine.tweens()), target(nullptr), node(nullptr) {}
TweenOwner::TweenOwner(Node& n) : manager(&n.scene().engine().tweens()), target(&n), node(&n) {}
TweenOwner::TweenOwner(Component& c) : manager(&c.engine().tweens()), target(&c), node(&c.node()) {}

TweenState* Tween::state() const { return manager_ ? manager_->find(index_, generation_) : nullptr; }

// A finished tween can still be live: a sequence keeps its completed children, and onComplete runs
// before the slot is marked dead. Hence the second test.
bool Tween::isActive() const {
  const TweenState* t = state();
  return t && !t->completed;
}

bool Tween::isPlaying() const {
  const TweenState* t = state();
  return t && !t->completed && t->playing;
}

float Tween::duration() const {
  const TweenState* t = state();
  return t ? static_cast<float>(t->duration) : 0.0f;
}

// The clock includes the delay: with delay 0.5, time 0.3 reads as 0 and time 2.0 as 1.5, counted
// across loops.
float Tween::elapsed() const {
  const TweenState* t = state();
  return t ? static_cast<float>(std::max(0.0, t->time - t->delay)) : 0.0f;
}

int Tween::completedLoops() const {
  const TweenState* t = state();
  return t ? t->completedLoops : 0;
}

Tween& Tween::delay(float seconds) {
  // A child's delay is part of its place in the sequence, fixed when it was added.
  if (TweenState* t = state(); t && !t->started && t->parent == kNoTween) t->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::ease(Ease ease, float param, float period) {
  if (TweenState* t = state()) {
    t->ease = ease;
    t->easeParam = param;
    t->easePeriod = period;
  }
  return *this;
}

// 0 becomes 1 and -5 becomes -1. Children are left alone because the sequence has already used
// their loop count to fix their length.
Tween& Tween::loops(int count, LoopType type) {
  if (TweenState* t = state(); t && t->parent == kNoTween) {
    t->loops = count == 0 ? 1 : std::max(-1, count);
    t->loopType = type;
  }
  return *this;
}

Tween& Tween::relative(bool on) {
  if (TweenState* t = state(); t && !t->started) t->relative = on;
  return *this;
}

Tween& Tween::from(bool isRelative) {
  if (state()) manager_->applyFrom(index_, isRelative);
  return *this;
}

Tween& Tween::ignoreTimeScale(bool on) {
  if (TweenState* t = state()) t->ignoreTimeScale = on;
  return *this;
}

Tween& Tween::id(std::string id) {
  if (TweenState* t = state()) t->id = std::move(id);
  return *this;
}

// kill() matches on target and onNodeDestroyed() on node, so both must change together.
Tween& Tween::target(Node& node) {
  if (TweenState* t = state()) {
    t->target = &node;
    t->node = &node;
  }
  return *this;
}

Tween& Tween::target(Component& component) {
  if (TweenState* t = state()) {
    t->target = &component;
    t->node = &component.node();
  }
  return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
  if (TweenState* t = state()) t->onStart = std::move(fn);
  return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
  if (TweenState* t = state()) t->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::onStepComplete(std::function<void()> fn) {
  if (TweenState* t = state()) t->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (TweenState* t = state()) t->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::pause() {
  if (TweenState* t = state()) t->playing = false;
  return *this;
}

Tween& Tween::play() {
  if (TweenState* t = state()) t->playing = true;
  return *this;
}

void Tween::complete() {
  if (state()) manager_->complete(index_);
}

// Killing a nested tween drops just that child: the sequence skips it and keeps its length.
void Tween::kill(bool complete) {
  if (state()) manager_->killIndex(index_, complete);
}

}  // namespace gr
