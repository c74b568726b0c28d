/*
 * Turns each scenario step into one JSON command for the child game and hands back its answer.
 * Nearly everything goes through `ok`, which records a gtest failure on a refusal but doesn't stop
 * the test; `shown` bypasses it because a refusal is a valid result there. Game time moves through
 * `advance`, which `advanceUntil` repeats around a condition.
 */
#include "support/game_session.h"

#include <gtest/gtest.h>

namespace gr::test {

using nlohmann::json;

namespace {

// A game without a stored language shows the system's: sessions run in the build's own
// Chinese, whatever the machine's locale, unless a test names its own.
std::vector<std::string> withLocale(std::vector<std::string> env) {
  for (const std::string& e : env)
    if (e.starts_with("LC_ALL=")) return env;
  // `LC_ALL` overrides the other locale variables, and `AutomationClient` drops an inherited entry
  // of the same name in favour of this one.
  env.push_back("LC_ALL=zh_CN.UTF-8");
  return env;
}

}  // namespace

GameSession::GameSession(const std::vector<std::string>& args, const std::vector<std::string>& env)
    : client_(args, withLocale(env)) {}

json GameSession::ok(const json& cmd) {
  json answer = client_.send(cmd);
  EXPECT_EQ(answer.value("ok", false), true) << cmd.dump() << " -> " << answer.dump();
  return answer;
}

// `[]` on the returned temporary inserts null for a missing key, so a refused get yields null
// after the failure is recorded.
json GameSession::get(const std::string& path) { return ok({{"cmd", "get"}, {"path", path}})["value"]; }

void GameSession::set(const std::string& path, const json& value) {
  ok({{"cmd", "set"}, {"path", path}, {"value", value}});
}

json GameSession::call(const std::string& target, const std::string& method, const json& args) {
  return ok({{"cmd", "call"}, {"target", target}, {"method", method}, {"args", args}})["value"];
}

json GameSession::node(const std::string& name, const std::string& under) {
  json cmd{{"cmd", "node"}, {"name", name}};
  // `under` is left out when empty, not sent as an empty name.
  if (!under.empty()) cmd["under"] = under;
  return ok(cmd);
}

bool GameSession::shown(const std::string& name, const std::string& under) {
  json cmd{{"cmd", "node"}, {"name", name}};
  if (!under.empty()) cmd["under"] = under;
  const json answer = client_.send(cmd);  // a missing node is simply not shown
  return answer.value("ok", false) && answer.value("activeInHierarchy", false);
}

json GameSession::click(const std::string& name, const std::string& under) {
  json cmd{{"cmd", "click"}, {"name", name}};
  if (!under.empty()) cmd["under"] = under;
  return ok(cmd);
}

void GameSession::advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }

json GameSession::walkTo(const std::string& node, double timeout) {
  return ok({{"cmd", "walk_to"}, {"node", node}, {"timeout", timeout}});
}

json GameSession::ads(json knobs) {
  knobs["cmd"] = "ads";
  return ok(knobs);
}

std::vector<std::string> GameSession::messages() {
  std::vector<std::string> texts;
  const json answer = ok({{"cmd", "messages"}});  // held: the loop must not run over a temporary
  for (const json& m : answer.value("messages", json::array())) texts.push_back(m.value("text", ""));
  return texts;
}

json GameSession::pref(const std::string& key, const json& fallback) {
  // The literal's type decides: 0 asks for an int, 0.0 for a float, "" for a string. Other JSON
  // types, such as a bool, also go as "int".
  const char* type = fallback.is_string() ? "string" : fallback.is_number_float() ? "float" : "int";
  return ok({{"cmd", "prefs"}, {"op", "get"}, {"key", key}, {"type", type}, {"value", fallback}})["value"];
}

std::string GameSession::keyOf(const std::string& commonKeyField) {
  const json key = get("common." + commonKeyField);
  return key.is_string() ? key.get<std::string>() : std::string();
}

// Tests the condition before each step and once more at the end. With `maxSeconds` 1 and `step`
// 0.25 that is up to four advances and five checks. `step` must be positive, or the loop's count
// never grows.
bool GameSession::advanceUntil(const std::function<bool()>& done, double maxSeconds, double step) {
  for (double waited = 0.0; waited < maxSeconds; waited += step) {
    if (done()) return true;
    advance(step);
  }
  return done();
}

void GameSession::quit() {
  ok({{"cmd", "quit"}});
  // Waits for the process to end, and adds its stderr to the failure if the code isn't 0.
  EXPECT_EQ(client_.wait(), 0) << client_.stderrText();
}

}  // namespace gr::test
