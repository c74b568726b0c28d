#pragma once
// AnimatorGraph: the state machine of one controller file content/anim/<Name>.controller.json:
// parameters with defaults, states that play clips by name, transitions and a default state.
// - Transitions out of "Any State" are checked before the current state's, each list in file
//   order; the first whose conditions all hold is taken.
// - A transition with an exitTime (normalized) waits for the clip to reach it: for a looping
//   state at exitTime, exitTime + 1, ... (the first such point reached while the conditions hold),
//   for a one-shot state at exitTime or any time after.
// - `duration` (seconds) is the crossfade the renderer shows; the logic switches at once.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gr {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  double defaultValue = 0.0;  // bools and triggers: 0 or 1
};

enum class ConditionOp { Equal, NotEqual, Greater, Less, GreaterEqual, LessEqual, TriggerSet };

struct AnimatorCondition {
  int parameter = -1;  // index into AnimatorGraph::parameters
  ConditionOp op = ConditionOp::Equal;
  double value = 1.0;
};

struct AnimatorTransition {
  int from = -1;  // -1: Any State
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
  float duration = 0.0f;
  bool canTransitionToSelf = false;  // Any State only: re-enter the state it points at
};

struct AnimatorState {
  std::string name;
  std::string clip;  // empty: a state without motion (length 0, counts as finished)
  float speed = 1.0f;
  std::optional<bool> loop;      // unset: the clip's own flag
  std::vector<int> transitions;  // indices into AnimatorGraph::transitions, file order
};

class AnimatorGraph {
 public:
  static constexpr const char* kAnyState = "Any State";

  std::string name;
  std::string clipSet;  // the base clip set (content/anim/clips/<clipSet>.json)
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;
  int defaultState = -1;

  bool empty() const { return states.empty(); }
  int findState(const std::string& state) const;
  int findParameter(const std::string& parameter) const;
  // Fills the lookup tables and the per-state transition lists; the parser calls it.
  void index();

 private:
  std::unordered_map<std::string, int> stateIndex_;
  std::unordered_map<std::string, int> parameterIndex_;
};

// Reads a controller file. Bad entries are dropped with one error each in `errors`
// ("Failed to load animation graph '<source>': transitions[4].to: no state 'Jmup'").
AnimatorGraph parseAnimatorGraph(const nlohmann::json& data, const std::string& name, const std::string& source,
                                 std::vector<std::string>& errors);

}  // namespace gr
