/*
 * Starts the game binary as a child process, or connects to one already listening on loopback, and
 * exchanges one line of JSON each way per command. In both cases bytes collect in a buffer that
 * `readLine` cuts at newlines, so a chunk holding part of a line or several lines is handled.
 * `send` turns transport and parse failures into an object with "ok" false, so callers check one
 * field. `runGymrise` is the one-shot path: feed the input, close it, drain the output, then
 * collect the exit code and stderr.
 */
#include "support/automation_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/automation/token_file.h"

extern char** environ;

namespace gr::test {
namespace fs = std::filesystem;

namespace {

std::string tempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// Follows the shell's convention, so a child ended by SIGKILL (9) reports 137 and can be told from
// a plain exit with a small code.
int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string gymriseBinary() {
  if (const char* env = std::getenv("GYMRISE_BIN"); env && *env) return env;
#ifdef GR_GYMRISE_PATH
  return GR_GYMRISE_PATH;
#else
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // For build/tests/app_tests this tries build/tests/gymrise, then build/gymrise. The `error_code`
  // overloads keep a failed lookup from throwing.
  for (const fs::path& dir : {self.parent_path(), self.parent_path().parent_path()}) {
    if (fs::exists(dir / "gymrise", ec)) return (dir / "gymrise").string();
  }
  return "gymrise";
#endif
}

TempDir::TempDir() {
  std::string pattern = tempRoot() + "/gymrise-test-XXXXXX";
  // `mkdtemp` replaces the X's in place, so afterwards `pattern` is the path of the folder it
  // made.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
  path_ = pattern;
}

TempDir::~TempDir() {
  // The `error_code` overload matters here: an exception leaving a destructor would end the test
  // process.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

AutomationClient::AutomationClient(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int toChild[2], fromChild[2];
  // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited the write
  // end of its own stdin, it would never see EOF after `closeInput`. The `dup2` copies made below
  // don't carry the flag, so the child's three standard streams survive the exec.
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::string pattern = tempRoot() + "/gymrise-stderr-XXXXXX";
  const int errFd = ::mkstemp(pattern.data());
  if (errFd < 0) throw std::runtime_error("mkstemp failed");
  errFile_ = pattern;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  const std::string binary = gymriseBinary();
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText = env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so an override "HOME=/x" replaces "HOME=/root" but leaves
    // "HOMEPAGE=..." alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool overridden = false;
    for (const std::string& mine : env) overridden = overridden || mine.starts_with(name);
    if (!overridden) envText.push_back(entry);
  }
  // Pointers are taken only once `envText` is complete, because a later `push_back` could move the
  // strings and leave them dangling.
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  // `posix_spawn` takes a path and does no PATH search. It returns the error number instead of
  // setting `errno`, hence `strerror(rc)` below.
  const int rc = ::posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  // The child has its own copies by now, so the parent drops the ends it doesn't use. While the
  // parent held the write end of stdout, `readAll` would never reach EOF.
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  ::close(errFd);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("Failed to start '" + binary + "': " + std::strerror(rc));
  }
}

AutomationClient::~AutomationClient() {
  if (in_ >= 0) ::close(in_);
  // A negative `exitCode_` means the child hasn't been reaped yet. SIGKILL can't be ignored, so
  // the `waitpid` after it returns soon and leaves no zombie.
  if (pid_ > 0 && exitCode_ < 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) ::close(out_);
  std::error_code ec;
  fs::remove(errFile_, ec);
}

// Serves buffered lines before touching the pipe. The timeout applies to each wait for data, so it
// limits silence, not the total time. A timeout leaves a partial line in the buffer for the next
// call, while EOF hands out whatever is left, even without a newline.
std::string AutomationClient::readLine() {
  while (true) {
    if (const size_t nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, kTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::exchange(buffer_, {});
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

// Starts from what `readLine` left in the buffer, so output already received isn't lost. A timeout
// ends it like EOF does, with the text read so far.
std::string AutomationClient::readAll() {
  while (true) {
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, kTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer_.append(chunk, static_cast<size_t>(n));
  }
  return std::exchange(buffer_, {});
}

bool AutomationClient::writeInput(const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(in_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A pipe may accept only part of the data, so the next write resumes after the bytes already
    // taken.
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string AutomationClient::sendLine(const std::string& line) {
  if (!writeInput(line + '\n')) return {};
  return readLine();
}

nlohmann::json AutomationClient::send(const nlohmann::json& command) {
  const std::string answer = sendLine(command.dump());
  // An empty string covers a failed write, a timeout and EOF alike. A blank line from the child
  // would look the same.
  if (answer.empty()) return {{"ok", false}, {"error", "no answer (timeout or the game exited)"}};
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // tests.
  nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (parsed.is_discarded()) return {{"ok", false}, {"error", "the answer is not JSON: " + answer}};
  return parsed;
}

void AutomationClient::closeInput() {
  if (in_ >= 0) ::close(in_);
  // Resetting to -1 keeps the destructor from closing the same number again, which by then could
  // belong to another file.
  in_ = -1;
}

void AutomationClient::signal(int sig) {
  // Once the child is reaped its pid may be reused, so nothing is sent after `wait` has stored a
  // code.
  if (pid_ > 0 && exitCode_ < 0) ::kill(pid_, sig);
}

int AutomationClient::wait() {
  // A child can be reaped only once, so later calls return the stored code.
  if (exitCode_ >= 0 || pid_ <= 0) return exitCode_;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
  exitCode_ = exitCodeOf(status);
  return exitCode_;
}

std::string AutomationClient::stderrText() const {
  std::ifstream in(errFile_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

int connectLoopback(int port, int timeoutMs) {
  constexpr int kRetryMs = 50;
  // Only the sleeps are counted: the default 60000 ms gives up to 1201 attempts, and a timeout of
  // 0 still gives one. Each attempt uses a new socket, since one whose connect failed can't
  // portably be reused.
  for (int waited = 0; waited <= timeoutMs; waited += kRetryMs) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
  return -1;
}

std::unique_ptr<AutomationConnection> AutomationConnection::open(int port, const std::string& dataDir,
                                                                 std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AutomationConnection> {
    if (error) *error = why;
    return nullptr;
  };
  const int fd = connectLoopback(port);
  if (fd < 0) return fail("nothing listens on 127.0.0.1:" + std::to_string(port));
  // From here the object owns the descriptor, so each early return below closes it.
  std::unique_ptr<AutomationConnection> connection(new AutomationConnection(fd));
  // The game writes the file before it listens, so it is there once the port answers.
  const std::string file = dataDir + "/" + automation::kTokenFileName;
  const std::optional<std::string> token = automation::readTokenFile(file);
  if (!token) return fail("no automation token in '" + file + "'");
  connection->hello_ = connection->send({{"cmd", "hello"}, {"token", *token}});
  if (connection->hello_.value("ok", false) != true) return fail("hello refused: " + connection->hello_.dump());
  return connection;
}

AutomationConnection::~AutomationConnection() {
  if (fd_ >= 0) ::close(fd_);
}

std::string AutomationConnection::readLine() {
  while (true) {
    if (const size_t nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, AutomationClient::kTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char chunk[4096];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::exchange(buffer_, {});
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

nlohmann::json AutomationConnection::send(const nlohmann::json& command) {
  const std::string line = command.dump() + "\n";
  // `MSG_NOSIGNAL` turns a closed peer into an error return; the default SIGPIPE would kill the
  // whole test process.
  if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
    return {{"ok", false}, {"error", "the connection is closed"}};
  const std::string answer = readLine();
  if (answer.empty()) return {{"ok", false}, {"error", "no answer (timeout or the game closed the connection)"}};
  nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (parsed.is_discarded()) return {{"ok", false}, {"error", "the answer is not JSON: " + answer}};
  return parsed;
}

RunResult runGymrise(const std::vector<std::string>& args, const std::string& input,
                     const std::vector<std::string>& env) {
  AutomationClient child(args, env);
  child.writeInput(input);
  // The order matters: EOF lets a child that reads to the end of its input finish, draining stdout
  // before `wait` keeps it from blocking on a full pipe, and stderr is complete only after the
  // exit.
  child.closeInput();
  RunResult result;
  result.out = child.readAll();
  result.exitCode = child.wait();
  result.err = child.stderrText();
  return result;
}

}  // namespace gr::test
