/*
 * Plays the states of an animation graph on a node, with named parameters and an optional blend
 * from the state before. Attaching, or changing the controller once attached, runs bind(), which
 * looks up the graph and clip sets and rebuilds the parameters; enabling enters the default state,
 * and update() hands the frame time to advance(). play() and crossFade() both end in enter(), and
 * clip names are resolved by findClip(), where the overlay set hides the base set. The counter
 * values_ moves on when parameters change, and serial_ when the state or its clips are set anew.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_library.h"
#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace gr {

namespace {
// The name getters return references, so their answer for "no state" must be an object that
// outlives the call.
const std::string kEmpty;

const char* typeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "a bool";
    case AnimatorParameterType::Int: return "an int";
    case AnimatorParameterType::Float: return "a float";
    case AnimatorParameterType::Trigger: return "a trigger";
  }
  return "?";
}
}  // namespace

// ---------------------------------------------------------------- binding

void Animator::deserialize(const nlohmann::json& data) {
  ContentFields in(data);
  in.read("controller", controllerName_);
  // Goes through setSpeed() so that content gets the same clamp as code: a speed of -1 becomes 0.
  if (float speed = 1.0f; in.read("speed", speed)) setSpeed(speed);
  in.read("animationSet", overlayName_);
  in.finish();
}

void Animator::onAttach() {
  library_ = &engine().animations();
  bind();
}

// Each enable restarts at the default state without a blend, while parameters keep their values.
// The guard matters because a graph that failed to load is empty and enter() indexes its states
// unchecked.
void Animator::onEnable() {
  if (graph_ && !graph_->empty()) enter(graph_->defaultState, 0.0f);
}

void Animator::update() { advance(time().deltaTime); }

void Animator::setController(const std::string& name) {
  controllerName_ = name;
  // Before attachment there is no library to look in, so only the name is stored and onAttach()
  // binds it later.
  if (library_) bind();
}

void Animator::bind() {
  graph_ = controllerName_.empty() ? nullptr : library_->graph(controllerName_);
  base_ = graph_ && !graph_->clipSet.empty() ? library_->clipSet(graph_->clipSet) : nullptr;
  bindParameters();
  // The old state indices and clip pointers belong to the previous graph and must not be used with
  // the new one.
  current_ = {};
  previous_ = {};
  blendDuration_ = 0.0f;
  ++serial_;
  // Has to come last: it compares the overlay's name with the new graph's own set and resolves
  // clips through the new base_.
  setAnimationSet(overlayName_);
}

// The graph's parameters come first, in its order, so conditions index them directly; values
// already set keep their value when the kind matches.
void Animator::bindParameters() {
  std::vector<Parameter> old = std::move(parameters_);
  ++values_;
  parameters_.clear();
  parameterIndex_.clear();
  auto findOld = [&](const std::string& name) -> Parameter* {
    for (auto& p : old)
      if (p.name == name) return &p;
    return nullptr;
  };
  if (graph_) {
    for (const auto& gp : graph_->parameters) {
      const Parameter* o = findOld(gp.name);
      // If the graph repeats a name, the index keeps the first position, yet the entry is still
      // pushed so that later positions go on matching the graph's.
      parameterIndex_.emplace(gp.name, parameters_.size());
      parameters_.push_back({gp.name, gp.type, o && o->type == gp.type ? o->value : gp.defaultValue});
    }
  }
  // Parameters the graph does not declare are kept behind its own, so values set before binding
  // survive. One whose name the graph declares with another type is dropped here in favour of the
  // graph's default.
  for (auto& o : old) {
    if (parameterIndex_.count(o.name)) continue;
    parameterIndex_.emplace(o.name, parameters_.size());
    parameters_.push_back(std::move(o));
  }
}

// ---------------------------------------------------------------- parameters

void Animator::warnOnce(const std::string& name, const char* reason) {
  // Keyed by name alone, so a second mismatch on the same parameter stays silent even if its
  // reason differs.
  if (!warned_.insert(name).second) return;
  const std::string where = library_ ? node().path() : std::string("<detached>");
  log::warning("anim",
               "Failed to set parameter '" + name + "' of '" + controllerName_ + "' on '" + where + "': " + reason);
}

const Animator::Parameter* Animator::findParameter(const std::string& name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? nullptr : &parameters_[it->second];
}

// Finds the parameter to write, creating it with the asked type when the name is new, which lets
// code set values before a graph is bound. A type mismatch warns and returns nullptr, leaving the
// old value in place. The pointer is good only until parameters_ next grows.
Animator::Parameter* Animator::parameter(const std::string& name, AnimatorParameterType type) {
  auto it = parameterIndex_.find(name);
  if (it == parameterIndex_.end()) {
    ++values_;
    parameterIndex_.emplace(name, parameters_.size());
    parameters_.push_back({name, type, 0.0});
    return &parameters_.back();
  }
  Parameter& p = parameters_[it->second];
  if (p.type != type) {
    const std::string reason = std::string("it is ") + typeName(p.type) + ", not " + typeName(type);
    warnOnce(name, reason.c_str());
    return nullptr;
  }
  return &p;
}

void Animator::assign(Parameter& p, double value) {
  // Setting the same value again leaves values_ alone, so the counter moves only on a real change.
  if (p.value == value) return;
  p.value = value;
  ++values_;
}

void Animator::setBool(const std::string& name, bool value) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Bool)) assign(*p, value ? 1.0 : 0.0);
}

bool Animator::getBool(const std::string& name) const {
  const Parameter* p = findParameter(name);
  // Triggers can be read as bools too. A missing name or another type reads as false without a
  // warning, and the other getters likewise give 0.
  return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->value != 0.0;
}

void Animator::setInteger(const std::string& name, int value) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Int)) assign(*p, value);
}

int Animator::getInteger(const std::string& name) const {
  const Parameter* p = findParameter(name);
  return p && p->type == AnimatorParameterType::Int ? static_cast<int>(p->value) : 0;
}

void Animator::setFloat(const std::string& name, float value) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Float)) assign(*p, value);
}

float Animator::getFloat(const std::string& name) const {
  const Parameter* p = findParameter(name);
  return p && p->type == AnimatorParameterType::Float ? static_cast<float>(p->value) : 0.0f;
}

void Animator::setTrigger(const std::string& name) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Trigger)) assign(*p, 1.0);
}

void Animator::resetTrigger(const std::string& name) {
  if (Parameter* p = parameter(name, AnimatorParameterType::Trigger)) assign(*p, 0.0);
}

void Animator::setSpeed(float speed) { speed_ = speed >= 0.0f ? speed : 0.0f; }  // NaN fails >= too

// ---------------------------------------------------------------- playback

void Animator::enter(int state, float blendDuration) {
  if (blendDuration > 0.0f && current_.state >= 0) {
    previous_ = current_;
    blendDuration_ = blendDuration;
    blendElapsed_ = 0.0f;
  } else {
    previous_ = {};
    blendDuration_ = 0.0f;
  }
  current_ = {};
  current_.state = state;
  current_.clip = findClip(graph_->states[static_cast<size_t>(state)].clip);
  if (!current_.clip) current_.normalized = 1.0;  // nothing to play: counts as finished
  ++serial_;
}

bool Animator::play(const std::string& state) { return crossFade(state, 0.0f); }

bool Animator::crossFade(const std::string& state, float duration) {
  const int s = graph_ ? graph_->findState(state) : -1;
  if (s < 0) {
    log::error("anim", "Failed to play state '" + state + "' of '" + controllerName_ + "': no such state");
    return false;
  }
  // A negative duration becomes 0 and so a plain cut.
  enter(s, std::max(0.0f, duration));
  return true;
}

const std::string& Animator::currentStateName() const {
  return current_.state >= 0 ? graph_->states[static_cast<size_t>(current_.state)].name : kEmpty;
}

const std::string& Animator::currentClipName() const {
  return current_.state >= 0 ? graph_->states[static_cast<size_t>(current_.state)].clip : kEmpty;
}

const std::string& Animator::previousStateName() const {
  return isInTransition() && previous_.state >= 0 ? graph_->states[static_cast<size_t>(previous_.state)].name : kEmpty;
}

float Animator::clipTime() const {
  return current_.clip ? current_.clip->timeAt(current_.normalized, loops(current_)) : 0.0f;
}

float Animator::currentClipLength() const { return current_.clip ? current_.clip->length : 0.0f; }

float Animator::transitionWeight() const {
  // Share of the current state in the blend: 0.05 s into a 0.2 s blend gives 0.25, and with no
  // blend it is 1.
  return blendDuration_ > 0.0f ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
}

// ---------------------------------------------------------------- clips

const AnimationClip* Animator::findClip(const std::string& clip) const {
  if (clip.empty()) return nullptr;
  // The overlay needs to hold only the clips it replaces, since other names fall through to the
  // base set.
  if (overlay_)
    if (const AnimationClip* c = overlay_->find(clip)) return c;
  return base_ ? base_->find(clip) : nullptr;
}

float Animator::clipLength(const std::string& clip) const {
  const AnimationClip* c = findClip(clip);
  return c ? c->length : 0.0f;
}

void Animator::setAnimationSet(const std::string& set) {
  // Naming the graph's own set clears the overlay, as laying it over itself would change nothing.
  // Before attachment the name is kept and bind() applies it.
  overlayName_ = graph_ && set == graph_->clipSet ? std::string() : set;
  overlay_ = library_ && !overlayName_.empty() ? library_->clipSet(overlayName_) : nullptr;
  resolveClips();
}

void Animator::resolveClips() {
  ++serial_;
  if (!graph_) return;
  // Only the clip pointer is swapped and `normalized` stays, so a state 0.4 through its old clip
  // carries on at 0.4 of the new one.
  auto resolve = [&](Playback& p) {
    if (p.state >= 0) p.clip = findClip(graph_->states[static_cast<size_t>(p.state)].clip);
  };
  resolve(current_);
  resolve(previous_);
}

// ---------------------------------------------------------------- events

Animator::ListenerId Animator::addEventListener(EventListener listener) {
  // Ids count up and are not reused on removal, so a stale id cannot remove a newer listener.
  const ListenerId id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Animator::removeEventListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Animator::dispatch(const AnimationEvent& e) {
  // Snapshots: a handler may add components or listeners while we walk them.
  std::vector<AnimationEventReceiver*> receivers;
  for (const auto& c : node().components())
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.push_back(r);
  // The copy also means that a listener removed by an earlier handler still gets this event.
  const auto listeners = listeners_;
  for (auto* r : receivers) r->onAnimationEvent(e);
  for (const auto& [id, fn] : listeners)
    if (fn) fn(e);
}

// ---------------------------------------------------------------- routines

RoutineAwait waitClip(const Animator& animator, const std::string& clip) {
  // A frozen animator would never finish the clip; wait its length at speed 1 rather than forever.
  const float length = animator.clipLength(clip);
  // The speed is read once, so a later setSpeed() does not alter the wait. A 1.2 s clip at speed
  // 1.5 waits 0.8 s, and an unknown clip has length 0.
  const float speed = animator.speed();
  return wait(speed > 0.0f ? length / speed : length);
}

}  // namespace gr
