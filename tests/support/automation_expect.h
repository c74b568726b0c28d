#pragma once
// Checked commands for tests that drive the real binary: a refused command is a test failure
// that names the command and the answer, and the test goes on with the answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// A fresh data folder and the command line of a headless gym run on it with a fixed seed, for
// tests that start, kill and restart the game on the same save.
class HeadlessGymRun : public ::testing::Test {
 protected:
  std::vector<std::string> args() const {
    return {"--headless", "--automation", "--data-dir", dir.path(), "--scene", "Scenes/Swiming", "--seed", "5"};
  }
  TempDir dir;
};

}  // namespace gr::test
