/*
 * Turns a controller's JSON into an AnimatorGraph whose states, parameters and transitions refer
 * to each other by index. parseAnimatorGraph() reads parameters and states first, builds the name
 * tables with index(), and only then reads transitions, because their ends and conditions are
 * looked up by name. A second index() call sorts the finished transitions into per-state lists.
 * The readers share one AnimDataReader that collects errors; a reader that returns false gets its
 * entry left out while the rest of the file still loads.
 */
#include "engine/anim/animator_graph.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "engine/anim/anim_data_reader.h"
#include "engine/core/content_fields.h"

namespace gr {

using nlohmann::json;

// The -1 for an unknown name equals the Any State marker in AnimatorTransition::from, so a caller
// must test it before storing it as a source.
int AnimatorGraph::findState(const std::string& state) const {
  auto it = stateIndex_.find(state);
  return it == stateIndex_.end() ? -1 : it->second;
}

int AnimatorGraph::findParameter(const std::string& parameter) const {
  auto it = parameterIndex_.find(parameter);
  return it == parameterIndex_.end() ? -1 : it->second;
}

// Rebuilds everything from the vectors, so it can run again after they change; the stored
// positions are stale until it does. Each `from` must be negative or a valid state index. Walking
// the transitions in order keeps each list in file order, which decides which transition is tried
// first.
void AnimatorGraph::index() {
  stateIndex_.clear();
  parameterIndex_.clear();
  anyStateTransitions.clear();
  for (size_t i = 0; i < states.size(); ++i) {
    // emplace keeps the first entry of a repeated name.
    stateIndex_.emplace(states[i].name, static_cast<int>(i));
    states[i].transitions.clear();
  }
  for (size_t i = 0; i < parameters.size(); ++i) parameterIndex_.emplace(parameters[i].name, static_cast<int>(i));
  for (size_t i = 0; i < transitions.size(); ++i) {
    const int from = transitions[i].from;
    if (from < 0)
      anyStateTransitions.push_back(static_cast<int>(i));
    else
      states[static_cast<size_t>(from)].transitions.push_back(static_cast<int>(i));
  }
}

namespace {

constexpr std::array<std::pair<std::string_view, AnimatorParameterType>, 4> kTypes = {{
    {"bool", AnimatorParameterType::Bool},
    {"int", AnimatorParameterType::Int},
    {"float", AnimatorParameterType::Float},
    {"trigger", AnimatorParameterType::Trigger},
}};

// TriggerSet has no spelling here; readConditionValue() sets it from the parameter's type.
constexpr std::array<std::pair<std::string_view, ConditionOp>, 6> kOps = {{
    {"==", ConditionOp::Equal},
    {"!=", ConditionOp::NotEqual},
    {">", ConditionOp::Greater},
    {"<", ConditionOp::Less},
    {">=", ConditionOp::GreaterEqual},
    {"<=", ConditionOp::LessEqual},
}};

// Every kind ends up as a double, so conditions can compare all of them the same way: true becomes
// 1.0 and an int 3 becomes 3.0.
bool readParameter(AnimDataReader& r, const json& p, const std::string& path, AnimatorParameter& out) {
  std::string type;
  if (!r.string(p, path, "name", out.name, true) || !r.string(p, path, "type", type, true)) return false;
  bool known = false;
  for (const auto& [typeName, value] : kTypes) {
    if (typeName != type) continue;
    out.type = value;
    known = true;
  }
  if (!known) {
    r.error(AnimDataReader::field(path, "type"), "unknown type '" + type + "' (bool, int, float or trigger)");
    return false;
  }
  switch (out.type) {
    case AnimatorParameterType::Bool: {
      bool b = false;
      if (!r.boolean(p, path, "default", b, false)) return false;
      out.defaultValue = b ? 1.0 : 0.0;
      return true;
    }
    case AnimatorParameterType::Int: {
      int i = 0;
      if (!r.integer(p, path, "default", i, false)) return false;
      out.defaultValue = i;
      return true;
    }
    case AnimatorParameterType::Float: {
      float f = 0.0f;
      if (!r.number(p, path, "default", f, false)) return false;
      out.defaultValue = f;
      return true;
    }
    case AnimatorParameterType::Trigger:
      if (p.contains("default")) r.error(AnimDataReader::field(path, "default"), "a trigger starts unset");
      return !p.contains("default");
  }
  return false;
}

bool readState(AnimDataReader& r, const json& s, const std::string& path, AnimatorState& out) {
  if (!s.is_object()) return r.fail(path, std::string("expected object, got ") + ContentFields::typeName(s));
  // Calling the reader before `&& ok` keeps the later fields from being skipped, so one load can
  // report several bad fields of the same state.
  bool ok = r.string(s, path, "name", out.name, true);
  ok = r.string(s, path, "clip", out.clip, false) && ok;
  ok = r.number(s, path, "speed", out.speed, false) && ok;
  bool loop = false;
  // out.loop is set only when the key is present: an unset value means the clip's own flag
  // applies, while an explicit false overrides it.
  if (s.contains("loop")) {
    ok = r.boolean(s, path, "loop", loop, true) && ok;
    out.loop = loop;
  }
  if (!ok) return false;
  // "Any State" is reserved because readStateName() turns that text into kAny before it looks at
  // the states, so a state of that name could not be reached.
  if (out.name.empty() || out.name == AnimatorGraph::kAnyState) {
    r.error(AnimDataReader::field(path, "name"), "must be a name other than 'Any State'");
    return false;
  }
  // Playback only moves forward. Speed 0 is allowed and holds the state at its position.
  if (out.speed < 0.0f) {
    r.error(AnimDataReader::field(path, "speed"), "must not be negative");
    return false;
  }
  return true;
}

// Needs out.op filled in from the text beforehand, since the bool case checks it; the trigger case
// replaces it.
bool readConditionValue(AnimDataReader& r, const json& c, const std::string& path, AnimatorParameterType type,
                        AnimatorCondition& out) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      out.op = ConditionOp::TriggerSet;
      if (c.contains("op") || c.contains("value")) {
        r.error(path, "a trigger condition takes no op or value");
        return false;
      }
      return true;
    case AnimatorParameterType::Bool: {
      // Starting from true lets a condition name just a bool parameter: with the default op "=="
      // it becomes == 1.0, a test for true.
      bool b = true;
      if (!r.boolean(c, path, "value", b, false)) return false;
      if (out.op != ConditionOp::Equal && out.op != ConditionOp::NotEqual) {
        r.error(AnimDataReader::field(path, "op"), "a bool compares with == or != only");
        return false;
      }
      out.value = b ? 1.0 : 0.0;
      return true;
    }
    case AnimatorParameterType::Int: {
      int i = 0;
      if (!r.integer(c, path, "value", i, true)) return false;
      out.value = i;
      return true;
    }
    case AnimatorParameterType::Float: {
      float f = 0.0f;
      if (!r.number(c, path, "value", f, true)) return false;
      out.value = f;
      return true;
    }
  }
  return false;
}

bool readCondition(AnimDataReader& r, const AnimatorGraph& g, const json& c, const std::string& path,
                   AnimatorCondition& out) {
  std::string parameter;
  std::string op = "==";
  if (!r.string(c, path, "parameter", parameter, true) || !r.string(c, path, "op", op, false)) return false;
  // Works only after index() has filled the parameter table. The index also gives the type that
  // decides how the value is read.
  out.parameter = g.findParameter(parameter);
  if (out.parameter < 0) {
    r.error(AnimDataReader::field(path, "parameter"), "no parameter '" + parameter + "'");
    return false;
  }
  bool known = false;
  for (const auto& [opName, value] : kOps) {
    if (opName != op) continue;
    out.op = value;
    known = true;
  }
  if (!known) {
    r.error(AnimDataReader::field(path, "op"), "unknown op '" + op + "'");
    return false;
  }
  return readConditionValue(r, c, path, g.parameters[static_cast<size_t>(out.parameter)].type, out);
}

// kAny matches the -1 that AnimatorTransition::from uses for Any State, so the result can be
// stored as it is. kInvalid has to differ from it to keep a bad name apart from Any State.
constexpr int kAny = -1;
constexpr int kInvalid = -2;

// A state index, kAny for "Any State" (where allowed) or kInvalid (reported).
int readStateName(AnimDataReader& r, const AnimatorGraph& g, const json& v, const std::string& path, bool allowAny) {
  std::string reason;
  int state = kInvalid;
  if (!v.is_string()) {
    reason = "expected a state name";
  } else if (v.get<std::string>() == AnimatorGraph::kAnyState) {
    if (allowAny) return kAny;
    reason = "cannot lead to 'Any State'";
  } else {
    state = g.findState(v.get<std::string>());
    if (state < 0) reason = "no state '" + v.get<std::string>() + "'";
  }
  if (state < 0) r.error(path, reason);
  // Turns findState()'s -1 into kInvalid; passed on unchanged, a misspelled source would read as
  // Any State.
  return state < 0 ? kInvalid : state;
}

// "from" is one state name or a list of them: a shared exit written once.
bool readSources(AnimDataReader& r, const AnimatorGraph& g, const json& t, const std::string& path,
                 std::vector<int>& out) {
  if (!t.contains("from")) return r.fail(AnimDataReader::field(path, "from"), "missing");
  const json& from = t["from"];
  const std::string fromPath = AnimDataReader::field(path, "from");
  if (!from.is_array()) {
    out.push_back(readStateName(r, g, from, fromPath, true));
  } else {
    // Reads the whole list even after a bad name, so each bad name gets its own error.
    for (size_t i = 0; i < from.size(); ++i)
      out.push_back(readStateName(r, g, from[i], AnimDataReader::index(fromPath, i), true));
  }
  // One bad name rejects the transition for all its sources, and so does an empty list.
  const bool ok = !out.empty() && std::find(out.begin(), out.end(), kInvalid) == out.end();
  if (out.empty()) r.error(fromPath, "names no state");
  return ok;
}

// Fills in everything but `from`, which readTransitions() sets on each copy.
bool readTransitionBody(AnimDataReader& r, const AnimatorGraph& g, const json& t, const std::string& path,
                        AnimatorTransition& out) {
  if (!t.is_object()) return r.fail(path, std::string("expected object, got ") + ContentFields::typeName(t));
  if (!t.contains("to")) return r.fail(AnimDataReader::field(path, "to"), "missing");
  out.to = readStateName(r, g, t["to"], AnimDataReader::field(path, "to"), false);
  bool ok = out.to != kInvalid;
  ok = r.number(t, path, "duration", out.duration, false) && ok;
  ok = r.boolean(t, path, "canTransitionToSelf", out.canTransitionToSelf, false) && ok;
  if (t.contains("exitTime")) {
    float exitTime = 0.0f;
    ok = r.number(t, path, "exitTime", exitTime, true) && ok;
    out.exitTime = exitTime;
  }
  // A null result can mean a missing key or a value that is not an array. The else branch tells
  // them apart: missing is fine, a wrong type rejects the transition instead of dropping its
  // conditions.
  if (const json* conditions = r.array(t, path, "conditions", false)) {
    const std::string condPath = AnimDataReader::field(path, "conditions");
    for (size_t i = 0; i < conditions->size(); ++i) {
      AnimatorCondition c;
      ok = readCondition(r, g, (*conditions)[i], AnimDataReader::index(condPath, i), c) && ok;
      // A condition that failed to read is added too, but ok is false by then and the whole
      // transition is discarded.
      out.conditions.push_back(c);
    }
  } else if (t.contains("conditions")) {
    ok = false;
  }
  if (!ok) return false;
  if (out.duration < 0.0f) return r.fail(AnimDataReader::field(path, "duration"), "must not be negative");
  if (out.exitTime && *out.exitTime < 0.0f)
    return r.fail(AnimDataReader::field(path, "exitTime"), "must not be negative");
  if (!out.exitTime && out.conditions.empty())
    return r.fail(path, "needs conditions or an exitTime, or it would fire every frame");
  return true;
}

void readTransitions(AnimDataReader& r, AnimatorGraph& g, const json& data) {
  const json* list = r.array(data, "", "transitions", false);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& t = (*list)[i];
    const std::string path = AnimDataReader::index("transitions", i);
    AnimatorTransition body;
    std::vector<int> sources;
    // Sources are read only once the body is valid, so a broken body hides errors in "from" until
    // it is corrected.
    if (!readTransitionBody(r, g, t, path, body) || !readSources(r, g, t, path, sources)) continue;
    const bool fromAny = std::find(sources.begin(), sources.end(), kAny) != sources.end();
    // Such a transition could never be taken: the Any State search skips entries with an exit
    // time, and the exit search looks only at the current state's own list.
    if (body.exitTime && fromAny) {
      r.error(AnimDataReader::field(path, "exitTime"), "'Any State' has no clip to wait for");
      continue;
    }
    // Each source gets its own full copy: from ["Walk", "Run"] adds two neighbouring transitions
    // with the same target and conditions, and index() files each under its state.
    for (int from : sources) {
      AnimatorTransition copy = body;
      copy.from = from;
      g.transitions.push_back(std::move(copy));
    }
  }
}

// Names of parameters and states are their keys: the first of a name wins.
template <class T>
bool unique(AnimDataReader& r, const std::vector<T>& existing, const T& item, const std::string& path) {
  // Compares with accepted entries only, so an entry dropped for another error does not block its
  // name.
  for (const auto& other : existing)
    if (other.name == item.name)
      return r.fail(AnimDataReader::field(path, "name"), "'" + item.name + "' is defined twice");
  return true;
}

// `read` fills a new item and decides whether it is kept. The item joins `out` only after that, so
// a uniqueness check inside `read` does not find the item itself.
template <class T, class Read>
void readList(AnimDataReader& r, const json& data, const char* key, bool required, std::vector<T>& out, Read read) {
  const json* list = r.array(data, "", key, required);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    T item;
    if (read((*list)[i], AnimDataReader::index(key, i), item)) out.push_back(std::move(item));
  }
}

}  // namespace

AnimatorGraph parseAnimatorGraph(const json& data, const std::string& name, const std::string& source,
                                 std::vector<std::string>& errors) {
  AnimatorGraph g;
  g.name = name;
  AnimDataReader r("animation graph", source, errors);
  if (!data.is_object()) {
    r.error("", std::string("expected object, got ") + ContentFields::typeName(data));
    return g;
  }
  // The result is not checked: a bad "clips" entry is left to the error list, and the remaining
  // sections are still read.
  r.string(data, "", "clips", g.clipSet, true);
  readList(r, data, "parameters", false, g.parameters, [&](const json& p, const std::string& path, auto& out) {
    if (!readParameter(r, p, path, out)) return false;
    return unique(r, g.parameters, out, path);
  });
  readList(r, data, "states", true, g.states, [&](const json& s, const std::string& path, auto& out) {
    if (!readState(r, s, path, out)) return false;
    return unique(r, g.states, out, path);
  });
  // Needed before readTransitions(), which finds states and parameters through these tables. The
  // vectors must not change order afterwards, as transitions keep their indices.
  g.index();
  readTransitions(r, g, data);
  // The first call ran before there were transitions; this one fills the per-state and Any State
  // lists.
  g.index();
  // Without states defaultState stays -1 and empty() is true, which makes Animator::advance()
  // return at once.
  if (g.states.empty()) return g;
  // The first state is the fallback for a missing, empty or unknown "defaultState"; only an
  // unknown name adds the error below.
  g.defaultState = 0;
  std::string defaultName;
  if (r.string(data, "", "defaultState", defaultName, false) && !defaultName.empty()) {
    const int state = g.findState(defaultName);
    if (state < 0)
      r.error("defaultState", "no state '" + defaultName + "'; using '" + g.states[0].name + "'");
    else
      g.defaultState = state;
  }
  return g;
}

}  // namespace gr
