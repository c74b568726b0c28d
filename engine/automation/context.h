#pragma once
// Context: what the automation protocol reaches in one engine: the registry of named members,
// the message box and analytics logs, and the hooks later layers fill in.
// - Built-in fields: "scene" (set loads that scene at once), "time", "timeScale" (0 to
//   kMaxTimeScale; anything else is refused), "unscaledTime", "frameCount".
// - Context::of(engine) finds the context of an engine, for game code that appends to the
//   logs or registers members; nullptr when no automation context exists.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/automation/event_log.h"
#include "engine/automation/message_log.h"
#include "engine/automation/registry.h"

namespace gr {
class Engine;
class Node;
}  // namespace gr

namespace gr::automation {

class Context {
 public:
  explicit Context(Engine& engine);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  static Context* of(const Engine& engine);

  Engine& engine() const { return engine_; }
  Registry& registry() { return registry_; }
  MessageLog& messages() { return messages_; }
  EventLog& events() { return events_; }

  // -- hooks the game and the app set
  // The player character's node (walk_to); nullptr while there is none.
  std::function<Node*()> player;
  // True while the game has taken the joystick away (a zone stopped the character).
  std::function<bool()> joystickBlocked;
  // Turns a world direction on the ground into joystick axes; default: x -> x, z -> y.
  std::function<void(float worldX, float worldZ, float& joyX, float& joyY)> joystickFromWorld;
  // Commands added by later layers ("ads", "remote"): the handler fills `answer` and returns ""
  // on success, else the error text. Built-in commands win over a same-named addition.
  using CommandHandler = std::function<std::string(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer)>;
  void addCommand(std::string name, CommandHandler handler) { commands_[std::move(name)] = std::move(handler); }
  void removeCommand(const std::string& name) { commands_.erase(name); }
  const std::map<std::string, CommandHandler>& commands() const { return commands_; }

  // Writes a PNG of the next drawn frame to `file`; unset in headless runs. The session calls
  // it only with a bare name joined to `screenshotDir` (never a path a client chose).
  std::function<bool(const std::string& file, std::string* error)> screenshot;
  std::string screenshotDir;  // the data folder's "screenshots"; created on the first shot
  // Shows the frame just drawn, as the game loop does after each frame (a window's swap, or
  // waiting for the GPU offscreen); `frames` calls it after every frame. Unset headless.
  std::function<void()> present;

 private:
  void registerBuiltins();

  Engine& engine_;
  Registry registry_;
  MessageLog messages_;
  EventLog events_;
  std::map<std::string, CommandHandler> commands_;
};

}  // namespace gr::automation
