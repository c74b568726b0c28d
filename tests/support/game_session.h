#pragma once
// GameSession: a scenario's grip on a running gymrise, one short call per player action.
// - Every call checks the answer's "ok" with a gtest failure naming the command and the answer,
//   so a scenario reads as its steps; the answer is returned for the values.
// - advanceUntil polls in game steps (never wall-clock time): a slow machine runs the same frames.
#include <functional>
#include <string>
#include <vector>

#include "support/automation_client.h"

namespace gr::test {

class GameSession {
 public:
  explicit GameSession(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

  // Sends `cmd` and expects ok; returns the answer.
  nlohmann::json ok(const nlohmann::json& cmd);
  // Sends `cmd` as is (for the errors a scenario expects).
  nlohmann::json send(const nlohmann::json& cmd) { return client_.send(cmd); }

  nlohmann::json get(const std::string& path);
  void set(const std::string& path, const nlohmann::json& value);
  nlohmann::json call(const std::string& target, const std::string& method,
                      const nlohmann::json& args = nlohmann::json::array());
  nlohmann::json node(const std::string& name, const std::string& under = "");
  bool shown(const std::string& name, const std::string& under = "");
  nlohmann::json click(const std::string& name, const std::string& under = "");
  void advance(double seconds);
  nlohmann::json walkTo(const std::string& node, double timeout = 30.0);
  nlohmann::json ads(nlohmann::json knobs = nlohmann::json::object());
  // The message-box texts shown since the last call.
  std::vector<std::string> messages();

  // The stored value under `key` (`fallback` when missing); type from the fallback.
  nlohmann::json pref(const std::string& key, const nlohmann::json& fallback);
  // The save-key text of a common key field ("Save_Lvl_Lift" -> "PelmaquorinSave_Lvl_Lift").
  std::string keyOf(const std::string& commonKeyField);

  // Advances `step` seconds at a time until `done` holds or `maxSeconds` (unscaled) passed.
  bool advanceUntil(const std::function<bool()>& done, double maxSeconds, double step = 0.25);

  // Quits and expects a clean exit.
  void quit();
  std::string log() const { return client_.stderrText(); }
  AutomationClient& client() { return client_; }

 private:
  AutomationClient client_;
};

}  // namespace gr::test
