#pragma once
// Checked commands for tests that drive the real binary: a refused command is a test failure
// that names the command and the answer, and the test goes on with the answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/automation_client.h"

namespace gr::test {

inline nlohmann::json ok(AutomationClient& game, const nlohmann::json& cmd) {
  nlohmann::json answer = game.send(cmd);
  EXPECT_EQ(answer.value("ok", false), true) << cmd.dump() << " -> " << answer.dump();
  return answer;
}

inline nlohmann::json get(AutomationClient& game, const std::string& path) {
  return ok(game, {{"cmd", "get"}, {"path", path}})["value"];
}

}  // namespace gr::test
