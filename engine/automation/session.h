#pragma once
// Session: the automation protocol (version kProtocolVersion), one JSON command in, one JSON
// answer out.
// docs/automation.md describes every command; in short:
// - handle() takes one line and returns one line (no newline). Every answer has "ok", and
//   "error" when it is false; "id" is echoed. A malformed line is answered with an error and
//   the session goes on; so is a line nested deeper than kMaxJsonDepth (engine/core/json_depth.h).
// - Values are range-checked as any input: a refused value changes nothing and says why.
// - No command holds a node or component across the frames it runs: each frame finds them again
//   by id, and a command whose node went away (a scene load) ends with an error.
// - Commands run between frames. advance/frames/walk_to run frames of the fixed dt themselves
//   (advance counts unscaled time, so it ends while timeScale is 0).
// - quit only raises quitRequested(): the caller writes the answer, then tears down.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace gr {
class Engine;
class Node;
}  // namespace gr

namespace gr::automation {

class Context;

// 2: hello, clock, touch "finger", the TCP port's token, bare screenshot names.
inline constexpr int kProtocolVersion = 2;

class Session {
 public:
  Session(Context& context, float fixedDt);

  std::string handle(std::string_view line);
  bool quitRequested() const { return quit_; }
  float fixedDt() const { return dt_; }
  // Checked between the frames a command runs: true ends the command with an error (a quit
  // signal must not wait for a long advance).
  void setInterrupt(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }

 private:
  using Json = nlohmann::ordered_json;
  using Handler = void (Session::*)(const Json& cmd, Json& answer);
  struct Command {
    const char* name;
    Handler handler;
  };
  static const Command kCommands[];

  Json dispatch(const Json& cmd);
  std::int64_t runFrames(std::int64_t n);
  void frame();  // one frame of the fixed dt, unless interrupted

  // session.cpp
  void advance(const Json& cmd, Json& answer);
  void frames(const Json& cmd, Json& answer);
  void get(const Json& cmd, Json& answer);
  void set(const Json& cmd, Json& answer);
  void call(const Json& cmd, Json& answer);
  void messages(const Json& cmd, Json& answer);
  void events(const Json& cmd, Json& answer);
  void prefs(const Json& cmd, Json& answer);
  void list(const Json& cmd, Json& answer);
  void screenshot(const Json& cmd, Json& answer);
  void hello(const Json& cmd, Json& answer);
  void clock(const Json& cmd, Json& answer);
  void quit(const Json& cmd, Json& answer);
  // session_nodes.cpp
  void node(const Json& cmd, Json& answer);
  void click(const Json& cmd, Json& answer);
  Node& findNode(const Json& cmd) const;
  void listNodes(const Json& cmd, Json& answer) const;
  // session_input.cpp
  void touch(const Json& cmd, Json& answer);
  void joystick(const Json& cmd, Json& answer);
  void key(const Json& cmd, Json& answer);
  void walkTo(const Json& cmd, Json& answer);

  Context& ctx_;
  Engine& engine_;
  float dt_;
  bool quit_ = false;
  std::function<bool()> interrupted_;
};

}  // namespace gr::automation
