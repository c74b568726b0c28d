#pragma once
// Animator: plays a state graph (content/anim/<controller>.controller.json) on its node.
// - Parameters are named bools, ints, floats and triggers. Setting a name the graph does not
//   declare creates it (code may read it back; no transition uses it); setting a declared one
//   with the wrong kind is ignored with one warning.
// - A trigger stays set until a transition that tests it is taken (it is consumed then) or
//   resetTrigger() clears it.
// - update() advances the current state by the game's deltaTime x speed() x the state's speed.
//   Enabling the animator (again) starts the graph's default state; parameters keep their values.
// - Events of the current state's clip fire in clip order, once per crossed point: a loop at
//   speed 2 fires twice as often, one long frame that crosses three loops fires three times, a
//   one-shot clip fires once and holds its last pose. An event that changes the state (play,
//   set swap, disable) ends the rest of that frame's advance.
// - Clips are looked up by name in the animation set laid over the graph (setAnimationSet),
//   then in the graph's own set; a missing clip has length 0.
// - A transition's duration is kept for the crossfade samplePose() shows; the logic (state,
//   events, timing) switches at once.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animator_graph.h"
#include "engine/anim/joint.h"
#include "engine/scene/behaviour.h"

namespace gr {

class AnimationClip;
class AnimationClipSet;
class AnimationLibrary;

class Animator : public Behaviour {
 public:
  using ListenerId = uint64_t;
  using EventListener = std::function<void(const AnimationEvent&)>;

  Animator() = default;
  explicit Animator(std::string controller) : controllerName_(std::move(controller)) {}

  // -- graph
  const std::string& controllerName() const { return controllerName_; }
  // Binds another graph; the default state starts at the next advance.
  void setController(const std::string& name);
  const AnimatorGraph* graph() const { return graph_; }

  // -- parameters
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;  // a trigger reads as set / unset
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool hasParameter(const std::string& name) const { return parameterIndex_.count(name) > 0; }

  // -- speed: 1 normal, 2 twice as fast, 0 frozen; negative counts as 0 (no reverse play)
  float speed() const { return speed_; }
  void setSpeed(float speed);

  // -- playback
  // Jumps to `state` at its start, no crossfade; false (logged) for an unknown state.
  bool play(const std::string& state);
  // Jumps to `state` and lets samplePose() fade from the old pose over `duration` seconds.
  bool crossFade(const std::string& state, float duration);
  const std::string& currentStateName() const;
  const std::string& currentClipName() const;  // the name the state asks for ("Run")
  // Loops played by the current state (1.5 = halfway through the second loop); a one-shot
  // clip keeps counting past 1 while it holds. A state without a clip reads 1 (finished).
  double normalizedTime() const { return current_.normalized; }
  float clipTime() const;  // seconds within the clip
  float currentClipLength() const;
  bool isInTransition() const { return blendDuration_ > 0.0f; }
  float transitionWeight() const;  // 0 = previous pose .. 1 = current pose
  float transitionDuration() const { return blendDuration_; }
  const std::string& previousStateName() const;
  // Advances by `seconds` of game time (scaled by speed here). update() calls it with the
  // frame's deltaTime; tools that preview a graph call it directly.
  void advance(float seconds);

  // -- clips
  float clipLength(const std::string& clip) const;  // seconds at speed 1; 0 when missing
  bool hasClip(const std::string& clip) const { return findClip(clip) != nullptr; }
  const AnimationClip* findClip(const std::string& clip) const;
  // Lays the set's clips over the graph's own by name; the state and its progress stay.
  // The graph's own set name (or an empty one) is the same as clearAnimationSet().
  void setAnimationSet(const std::string& set);
  void clearAnimationSet() { setAnimationSet(""); }
  const std::string& animationSet() const { return overlayName_; }

  // -- events (the node's AnimationEventReceivers get them first)
  ListenerId addEventListener(EventListener listener);
  void removeEventListener(ListenerId id);

  // -- pose for the renderer: the joints the playing clips animate, crossfaded during a
  // transition (a joint missing from one side blends with its rest pose). `rootPosition`
  // receives the root track (0 when there is none).
  void samplePose(std::vector<JointRotation>& out, glm::vec3* rootPosition = nullptr) const;

  // -- Behaviour / Component
  // Scene data: {"type": "Animator", "controller": "Character", "speed": 1, "animationSet": "ride"}
  void deserialize(const nlohmann::json& data) override;
  void onAttach() override;
  void onEnable() override;
  void onDisable() override { ++serial_; }
  void update() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    double value;
  };
  struct Playback {
    int state = -1;
    const AnimationClip* clip = nullptr;
    double normalized = 0.0;
    bool fresh = true;  // nothing played yet: events at time 0 are still due
  };

  void bind();
  void bindParameters();
  void enter(int state, float blendDuration);
  void resolveClips();
  Parameter* parameter(const std::string& name, AnimatorParameterType type);
  const Parameter* findParameter(const std::string& name) const;
  void warnOnce(const std::string& name, const char* reason);
  void assign(Parameter& p, double value);  // counts a change of value

  bool loops(const Playback& p) const;
  double rate(const Playback& p) const;  // normalized units per scaled second
  bool conditionsHold(const AnimatorTransition& t) const;
  bool canTake(const AnimatorTransition& t) const;
  void take(int transition);
  bool takeConditionTransition();
  int nextExitTransition(double target, double& exitAt) const;
  double exitPoint(float exitTime) const;
  void advanceBlend(double scaled);
  bool fireEvents(double from, double to);  // false when an event changed the state
  void dispatch(const AnimationEvent& e);

  std::string controllerName_;
  AnimationLibrary* library_ = nullptr;
  const AnimatorGraph* graph_ = nullptr;
  const AnimationClipSet* base_ = nullptr;
  const AnimationClipSet* overlay_ = nullptr;
  std::string overlayName_;
  std::vector<Parameter> parameters_;
  std::unordered_map<std::string, size_t> parameterIndex_;
  std::unordered_set<std::string> warned_;
  float speed_ = 1.0f;
  Playback current_;
  Playback previous_;
  float blendDuration_ = 0.0f;
  float blendElapsed_ = 0.0f;
  uint64_t serial_ = 0;  // bumped by every state change, so a running advance can notice
  uint64_t values_ = 0;  // bumped by every change of a parameter's value
  // (values_, serial_) when no condition transition could be taken: none can until one moves.
  std::pair<uint64_t, uint64_t> noTransitionAt_{~uint64_t{0}, ~uint64_t{0}};
  std::vector<std::pair<ListenerId, EventListener>> listeners_;
  ListenerId nextListener_ = 1;
};

}  // namespace gr
