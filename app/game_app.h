#pragma once
// GameApp: one run of the game as the command line asks for it.
// - Opening: the data folder's preferences first (they lock the folder, so a second process
//   stops before touching the log), then the log file, the engine, and the first scene, whose
//   awake/onEnable have run before any automation command is read.
// - Run modes: headless status (a few seconds of frames, one status line on stdout), headless
//   automation (the protocol on stdin/stdout), windowed (a window at vsync; the protocol on
//   127.0.0.1:N with --automation-port, and on stdin with --automation).
// - Every way out (quit, EOF on stdin, window closed, SIGINT/SIGTERM, --frames) ends with the
//   same teardown: every onDestroy runs, then prefs and log are flushed and closed.
#include <memory>
#include <string>

#include "app/options.h"

namespace gr {
class Engine;
class Prefs;
namespace automation {
class Context;
class Session;
}  // namespace automation
}  // namespace gr

namespace gr::app {

class Presenter;

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The process exit code: 0, or 1 when the run could not start (the reason is on stderr).
  int run();

 private:
  bool open();
  int runStatus();
  int runProtocol();
  int runWindowed();
  void teardown();

  Options options_;
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<automation::Context> context_;
  std::unique_ptr<automation::Session> session_;
  std::unique_ptr<Presenter> presenter_;
  bool tornDown_ = false;
};

// main(): parses the command line and runs.
int runGymRise(int argc, const char* const* argv);

}  // namespace gr::app
