#pragma once
// AutomationClient: runs the real `gymrise` binary as a child process and speaks the automation
// protocol with it through pipes, as a scenario test (or a tool) would.
// - The binary: $GYMRISE_BIN, else the GR_GYMRISE_PATH compile definition, else `gymrise`
//   next to the test binary or one folder up (build/gymrise beside build/tests/app_tests).
// - stderr goes to a file, read with stderrText(), so a chatty log never blocks the child.
// - Every read has a generous timeout (a hung child fails the test instead of hanging it).
#include <sys/types.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gr::test {

std::string gymriseBinary();

// A fresh empty folder under $TMPDIR (or /tmp), removed by its destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct RunResult {
  int exitCode = -1;  // 128 + signal when killed
  std::string out;
  std::string err;
};

class AutomationClient {
 public:
  static constexpr int kTimeoutMs = 60000;

  // `env`: "NAME=value" entries set for the child on top of this process's environment.
  explicit AutomationClient(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  ~AutomationClient();  // kills the child when it is still running
  AutomationClient(const AutomationClient&) = delete;
  AutomationClient& operator=(const AutomationClient&) = delete;

  // Writes one line and reads one answer line; {"ok": false, "error": "<why>"} on a timeout,
  // a closed pipe or an answer that is not JSON.
  nlohmann::json send(const nlohmann::json& command);
  std::string sendLine(const std::string& line);
  // Writes raw bytes to the child's stdin (false when it no longer reads).
  bool writeInput(const std::string& data);
  // Reads the next stdout line ("" at EOF or timeout).
  std::string readLine();
  // Everything left on stdout, up to EOF.
  std::string readAll();
  void closeInput();
  void signal(int sig);
  // Waits for the exit; the exit code, or 128 + signal.
  int wait();
  std::string stderrText() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string errFile_;
  std::string buffer_;
  int exitCode_ = -1;
};

// A free TCP port on 127.0.0.1 (free when asked; a test hands it to the game at once).
int freeLoopbackPort();
// Connects to 127.0.0.1:port, retrying while nothing listens yet (a windowed run opens its port
// after its window), up to `timeoutMs`; -1 when it never could.
int connectLoopback(int port, int timeoutMs = AutomationClient::kTimeoutMs);

// A windowed run's automation port, opened as a tool would: it reads the token the game wrote to
// `<dataDir>/automation-token` (a file only this user can read) and sends it with `hello` first.
class AutomationConnection {
 public:
  // nullptr with the reason in `error` (nothing listens, no token file, the hello was refused).
  static std::unique_ptr<AutomationConnection> open(int port, const std::string& dataDir, std::string* error);
  ~AutomationConnection();
  AutomationConnection(const AutomationConnection&) = delete;
  AutomationConnection& operator=(const AutomationConnection&) = delete;

  // As AutomationClient::send: one line out, one answer in; {"ok": false, ...} on a timeout.
  nlohmann::json send(const nlohmann::json& command);
  // The game's answer to the hello that carried the token.
  const nlohmann::json& hello() const { return hello_; }

 private:
  explicit AutomationConnection(int fd) : fd_(fd) {}
  std::string readLine();
  int fd_ = -1;
  std::string buffer_;
  nlohmann::json hello_;
};

// Runs gymrise with `args`, feeding `input` on stdin (then EOF), until it exits. Inputs larger
// than a pipe's buffer need a child that reads while it answers.
RunResult runGymrise(const std::vector<std::string>& args, const std::string& input = "",
                     const std::vector<std::string>& env = {});

}  // namespace gr::test
