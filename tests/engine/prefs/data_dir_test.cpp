/*
 * Checks which folder defaultDataDir() picks from the XDG_DATA_HOME and HOME variables. ScopedEnv
 * puts a variable into a known state for one scope and restores it afterwards, so neither test
 * depends on the caller's environment or changes it for the other. An absolute XDG path wins, an
 * unset, empty or relative one falls back to the home folder, and without HOME the result must
 * still be an absolute path.
 */
#include "engine/prefs/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace gr {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. An empty old_ means the variable was unset, so the destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirTest, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/gymrise"},
      {std::nullopt, "/home/player/.local/share/gymrise"},
      {"", "/home/player/.local/share/gymrise"},
      {"relative/dir", "/home/player/.local/share/gymrise"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(defaultDataDir(), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST(DataDirTest, WithoutHomeItAsksTheUserDatabase) {
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  const std::string dir = defaultDataDir();
  // The home folder found here depends on the machine, so just the leading slash and the fixed
  // tail are checked.
  EXPECT_EQ(dir.front(), '/') << dir;
  EXPECT_TRUE(dir.ends_with("/.local/share/gymrise")) << dir;
}

}  // namespace
}  // namespace gr
