/*
 * Passes every command to the session as a line of JSON text and parses the answer, so tests go
 * through the same text form as a client.
 */
#pragma once
// A headless engine with an automation session, and shorthands to send commands to it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/automation/context.h"
#include "engine/automation/session.h"
#include "engine/engine.h"

namespace gr::automation {

class SessionFixture : public ::testing::Test {
 protected:
  SessionFixture() : context(engine), session(context, 1.0f / 60.0f) {}

  nlohmann::json send(const std::string& line) {
    const std::string answer = session.handle(line);
    // A newline inside an answer would split it in two for a client that reads by line.
    EXPECT_EQ(answer.find('\n'), std::string::npos);
    return nlohmann::json::parse(answer);
  }
  nlohmann::json send(const nlohmann::json& cmd) { return send(cmd.dump()); }
  nlohmann::json ok(const nlohmann::json& cmd) {
    nlohmann::json a = send(cmd);
    // A missing "ok" counts as failure here and as success in error(), so an answer without it
    // fails both.
    EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
    return a;
  }
  std::string error(const nlohmann::json& cmd) {
    nlohmann::json a = send(cmd);
    EXPECT_FALSE(a.value("ok", true)) << cmd.dump() << " -> " << a.dump();
    return a.value("error", "");
  }

  // Declaration order matters: the context is built on the engine and the session on the context,
  // and they are destroyed in reverse.
  Engine engine;
  Context context;
  Session session;
};

}  // namespace gr::automation
