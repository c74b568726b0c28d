// The store seen from several processes: the folder lock, and no loss to a kill -9.
// The helper processes are this test binary started again with GR_PREFS_CHILD set: it does
// the child's part before GoogleTest starts and exits.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_test_support.h"
#include "support/fd_write.h"

// POSIX leaves the declaration of environ to the program; spawn() copies it for the child.
extern char** environ;

namespace gr {
namespace {

constexpr std::uint32_t kMaxIterations = 200'000;  // a writer is always killed long before

// Values follow from i alone, so the parent can work out what a killed child must have stored
// without being sent it: 2 gives "value-15838".
std::string stringValue(std::uint32_t i) { return "value-" + std::to_string(i * 7919u); }
// The results are multiples of 1/8 and stay below 50001 in the range used, so a float holds them
// exactly and they can be compared with ==. For example, 3 gives 0.875.
float floatValue(std::uint32_t i) { return float(i) * 0.25f + 0.125f; }

using gr::testing::writeAll;

// Child: sets values and reports each iteration over `fd` once its sets have returned.
int runWriter(const std::string& dir, const std::string& prefix, int fd) {
  auto prefs = SqlitePrefs::open(dir);
  if (!prefs) return 2;
  for (std::uint32_t i = 0; i < kMaxIterations; ++i) {
    prefs->setInt(prefix + "n", int(i));
    prefs->setString(prefix + "s" + std::to_string(i), stringValue(i));
    prefs->setFloat(prefix + "f" + std::to_string(i), floatValue(i));
    // The report for i goes out after all three sets have returned, so it vouches for the three
    // values. Sent any earlier, the parent could demand a value whose set had not finished.
    if (!writeAll(fd, &i, sizeof i)) return 3;
  }
  return 0;
}

// Child: spends coins on levels, each purchase one batch, and reports each once it returned.
int runBuyer(const std::string& dir, int fd) {
  auto prefs = SqlitePrefs::open(dir);
  if (!prefs) return 2;
  for (std::uint32_t i = 1; i < kMaxIterations; ++i) {
    // Coins and level add up to kMaxIterations in every batch: i = 3 stores 199997 and 3. The
    // parent uses this sum to detect a purchase that was stored in part.
    prefs->apply(PrefsBatch()
                     .setInt("coins", int(kMaxIterations - i))
                     .setInt("level", int(i))
                     .setString("owned", std::to_string(i)));
    if (!writeAll(fd, &i, sizeof i)) return 3;
  }
  return 0;
}

// Child: a tool reading the save (as the sqlite3 shell or a backup does), holding its read
// transaction until it is killed.
int runReader(const std::string& dir, int fd) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 2;
  // BEGIN alone takes no lock in SQLite; the SELECT is what starts the read transaction and fixes
  // its snapshot.
  if (sqlite3_exec(db, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
  // The byte is sent once the snapshot is held, so a parent that has received it knows the reader
  // is in place.
  const char ready = 'r';
  if (!writeAll(fd, &ready, 1)) return 3;
  while (true) ::pause();
}

// Child: tries to open the store and reports the outcome text.
int runOpener(const std::string& dir, int fd) {
  std::string error;
  auto prefs = SqlitePrefs::open(dir, &error);
  // An outcome text is sent in both cases, so a refused open still counts as a successful run with
  // exit code 0.
  const std::string text = prefs ? std::string("opened") : error;
  return writeAll(fd, text.data(), text.size()) ? 0 : 3;
}

// A namespace-scope variable with a dynamic initialiser is set up before main runs, so a child
// does its work and exits here without starting any test. In the parent the variable is unset and
// the lambda returns at once.
[[maybe_unused]] const int kChildDispatch = [] {
  const char* mode = std::getenv("GR_PREFS_CHILD");
  if (!mode) return 0;
  log::setStderr(false);
  // spawn() sets the folder, descriptor and prefix together with the mode, so they are read
  // without a null check. A new way of starting a child must set them too.
  const std::string dir = std::getenv("GR_PREFS_CHILD_DIR");
  const int fd = std::atoi(std::getenv("GR_PREFS_CHILD_FD"));
  const std::string which = mode;
  const int code = which == "writer"   ? runWriter(dir, std::getenv("GR_PREFS_CHILD_PREFIX"), fd)
                   : which == "opener" ? runOpener(dir, fd)
                   : which == "buyer"  ? runBuyer(dir, fd)
                   : which == "reader" ? runReader(dir, fd)
                                       : 100;
  // Ends the process without running main, exit handlers or static destructors. The codes are 2
  // for a failed open, 3 for a failed query or report, and 100 for an unknown mode.
  std::_Exit(code);
}();

struct Child {
  pid_t pid = -1;
  int readFd = -1;
};

// Starts this binary again in child mode; its reports arrive on readFd.
Child spawn(const std::string& mode, const std::string& dir, const std::string& prefix = "") {
  int fds[2];
  // Close-on-exec on both ends keeps the read end out of the new program; the child clears the
  // flag on the write end alone. A stray copy of the write end elsewhere would keep the parent
  // from seeing the end of the pipe.
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("GR_PREFS_CHILD=" + mode);
  env.push_back("GR_PREFS_CHILD_DIR=" + dir);
  env.push_back("GR_PREFS_CHILD_FD=" + std::to_string(fds[1]));
  env.push_back("GR_PREFS_CHILD_PREFIX=" + prefix);
  std::vector<char*> envp;
  // envp points into the strings of env, so env must be complete before this loop: another
  // push_back could move the strings and leave the pointers dangling.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};

  // Everything that allocates is done before the fork, leaving the child just fcntl, execve and
  // _exit. The parent then closes its write end, without which reading would not end when the
  // child dies.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::fcntl(fds[1], F_SETFD, 0);  // the report pipe stays open across exec
    ::execve(self, argv, envp.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// Reads until `stop` says so (or the end of the pipe); returns what was read.
template <class Stop>
std::string readReports(int fd, Stop stop) {
  std::string data;
  char buf[4096];
  // The condition is asked before each read and sees all data so far. One that always answers
  // false reads until the child's end closes, and a read may bring more than the condition needed.
  while (!stop(data)) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal that interrupts the read is not the end of the pipe, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buf, std::size_t(n));
  }
  return data;
}

// Reaps the child and returns its exit code, or -1 if a signal ended it. `killed` tells SIGKILL
// apart from other endings, such as a crash.
int waitExit(pid_t pid, bool* killed = nullptr) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (killed) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SqlitePrefsProcessTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::LogRecorder log{"prefs"};
};

TEST_F(SqlitePrefsProcessTest, AnotherProcessGetsAClearErrorWhileTheStoreIsOpen) {
  auto prefs = SqlitePrefs::open(dir.path());
  ASSERT_NE(prefs, nullptr);
  prefs->setInt("coins", 5);

  Child child = spawn("opener", dir.path());
  ASSERT_GT(child.pid, 0);
  // Reads up to the end of the pipe, which comes when the opener exits, so the whole message is
  // there to compare.
  const std::string refused = readReports(child.readFd, [](const std::string&) { return false; });
  ::close(child.readFd);
  EXPECT_EQ(waitExit(child.pid), 0);
  EXPECT_EQ(refused, "Failed to open preferences '" + dir.file("prefs.sqlite3") +
                         "': another Gym Rise process is using this data folder");
  EXPECT_EQ(prefs->getInt("coins"), 5);

  // Destroying the store releases the folder lock; the same kind of child must now succeed, which
  // shows that the refusal came from the lock.
  prefs.reset();
  child = spawn("opener", dir.path());
  ASSERT_GT(child.pid, 0);
  const std::string opened = readReports(child.readFd, [](const std::string&) { return false; });
  ::close(child.readFd);
  EXPECT_EQ(waitExit(child.pid), 0);
  EXPECT_EQ(opened, "opened");
}

TEST_F(SqlitePrefsProcessTest, AKilledWriterLosesNothingThatItsSetsHadReturned) {
  // The fixed seed keeps the chosen kill points the same from run to run with a given standard
  // library.
  std::mt19937 random(20240611u);
  struct Round {
    std::string prefix;
    std::uint32_t lastReported = 0;
  };
  std::vector<Round> rounds;
  // Several kills into the same folder: each writer also recovers the log its predecessor left.
  for (int r = 0; r < 4; ++r) {
    const std::string prefix = "r" + std::to_string(r) + ".";
    // Counted in reports of four bytes each: 600 means waiting for at least 2400 bytes. The writer
    // goes on meanwhile, so the kill lands at an arbitrary point of some later iteration.
    const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(1, 600)(random);
    Child child = spawn("writer", dir.path(), prefix);
    ASSERT_GT(child.pid, 0);
    std::string reports = readReports(
        child.readFd, [&](const std::string& data) { return data.size() >= killAfter * sizeof(std::uint32_t); });
    ::kill(child.pid, SIGKILL);
    bool killed = false;
    const int code = waitExit(child.pid, &killed);
    // A writer that stopped by itself, say because its open failed, would make the checks below
    // meaningless.
    ASSERT_TRUE(killed) << "the writer ended by itself with code " << code;
    // Reports sent between the last read and the kill are still in the pipe. Their sets had
    // returned as well, so they count towards what must be found.
    reports += readReports(child.readFd, [](const std::string&) { return false; });
    ::close(child.readFd);

    const std::size_t count = reports.size() / sizeof(std::uint32_t);
    ASSERT_GE(count, killAfter);
    Round round{prefix};
    std::memcpy(&round.lastReported, reports.data() + (count - 1) * sizeof(std::uint32_t), sizeof(std::uint32_t));
    // Reports run from 0 without gaps, so ten of them end with 9. Anything else means the pipe
    // data was misread.
    ASSERT_EQ(round.lastReported, count - 1);
    rounds.push_back(round);
  }

  auto prefs = SqlitePrefs::open(dir.path());
  ASSERT_NE(prefs, nullptr);
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.prefix);
    // The counter may be one ahead: its set can return just before the kill, unreported.
    const int n = prefs->getInt(round.prefix + "n", -1);
    EXPECT_TRUE(n == int(round.lastReported) || n == int(round.lastReported) + 1) << n;
    // The values of every reported iteration must be there, from all four writers, although later
    // writers opened and changed the same file.
    for (std::uint32_t i = 0; i <= round.lastReported; ++i) {
      ASSERT_EQ(prefs->getString(round.prefix + "s" + std::to_string(i)), stringValue(i)) << i;
      ASSERT_EQ(prefs->getFloat(round.prefix + "f" + std::to_string(i), -1.0f), floatValue(i)) << i;
    }
  }
  EXPECT_EQ(log.count("Failed"), 0u);
}

TEST_F(SqlitePrefsProcessTest, AToolReadingTheSaveDoesNotStopTheGameFromStartingOrSaving) {
  // The temporary store is destroyed at the end of this statement, so the file exists and the lock
  // is free before the reader starts.
  SqlitePrefs::open(dir.path())->setInt("coins", 5);
  Child reader = spawn("reader", dir.path());
  ASSERT_GT(reader.pid, 0);
  // Waits until the reader holds its snapshot; opening the store earlier might miss the overlap
  // this test is about.
  ASSERT_EQ(readReports(reader.readFd, [](const std::string& data) { return !data.empty(); }), "r");
  {
    std::string error;
    auto prefs = SqlitePrefs::open(dir.path(), &error);
    ASSERT_NE(prefs, nullptr) << error;
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("coins"), 5);
    prefs->setInt("coins", 6);
    prefs->apply(PrefsBatch().setInt("coins", 7).setInt("level", 2));
  }
  {
    auto prefs = SqlitePrefs::open(dir.path());  // the reader still holds its snapshot
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->getInt("coins"), 7);
    // Both values come from the batch written under the reader's snapshot, so the first session's
    // changes reached the disk and not just its memory.
    EXPECT_EQ(prefs->getInt("level"), 2);
  }
  ::kill(reader.pid, SIGKILL);
  waitExit(reader.pid);
  ::close(reader.readFd);
  EXPECT_EQ(log.count("Failed"), 0u);
}

TEST_F(SqlitePrefsProcessTest, AKillDuringPurchasesKeepsEachOneWholeOrNotAtAll) {
  std::mt19937 random(20270102u);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(1, 400)(random);
    // Rounds share the folder, and each buyer counts from 1 again. Its first batch replaces the
    // level left by the previous round.
    Child child = spawn("buyer", dir.path());
    ASSERT_GT(child.pid, 0);
    std::string reports = readReports(
        child.readFd, [&](const std::string& data) { return data.size() >= killAfter * sizeof(std::uint32_t); });
    ::kill(child.pid, SIGKILL);
    bool killed = false;
    waitExit(child.pid, &killed);
    ASSERT_TRUE(killed);
    reports += readReports(child.readFd, [](const std::string&) { return false; });
    ::close(child.readFd);
    std::uint32_t last = 0;
    // Copies the last whole report: 42 bytes hold ten, and the copy starts at 40 - 4 = 36. There
    // is at least one, since killAfter is 1 or more and a buyer that ended by itself has already
    // failed the test.
    std::memcpy(&last, reports.data() + reports.size() / sizeof last * sizeof last - sizeof last, sizeof last);

    auto prefs = SqlitePrefs::open(dir.path());
    ASSERT_NE(prefs, nullptr);
    const int level = prefs->getInt("level");
    // One ahead is allowed, because a batch may be stored just before the kill stops its report.
    EXPECT_TRUE(level == int(last) || level == int(last) + 1) << level << " after " << last;
    // This holds for whichever batch came last, so it does not depend on where the kill fell. The
    // store closes at the end of the round, freeing the folder for the next buyer.
    EXPECT_EQ(prefs->getInt("coins") + level, int(kMaxIterations)) << "coins spent without the level bought";
    EXPECT_EQ(prefs->getString("owned"), std::to_string(level));
  }
}

}  // namespace
}  // namespace gr
