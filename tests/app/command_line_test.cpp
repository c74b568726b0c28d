/*
 * Checks how a gymrise command line becomes either options to run with or an exit code and text.
 * Most cases call parseCommandLine inside the test process through parse(); the last one starts
 * the real binary and reads its streams. A result is judged by its run flag first: when set,
 * options holds the values, otherwise exitCode, out and err hold what the process returns and
 * prints. The cases share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"
#include "support/automation_client.h"

namespace gr::app {
namespace {

// The vector is a copy, so the program name can go in at index 0, where argv carries it; parse({})
// therefore passes argc 1. Unlike a real argv the array has no closing null pointer, so argc alone
// marks its end.
ParsedCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "gymrise");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, DefaultsStartTheDefaultSceneAtSixtyFramesASecond) {
  const ParsedCommandLine p = parse({});
  ASSERT_TRUE(p.run);
  EXPECT_EQ(p.options.scene, kDefaultScene);
  EXPECT_DOUBLE_EQ(p.options.dt, 1.0 / 60.0);
  EXPECT_FALSE(p.options.headless);
  // seed and automationPort are optionals: left out, they stay empty instead of holding a number
  // that could pass for a chosen one.
  EXPECT_FALSE(p.options.seed.has_value());
  EXPECT_FALSE(p.options.automationPort.has_value());
}

TEST(CommandLineTest, EveryOptionIsRead) {
  const ParsedCommandLine p =
      parse({"--headless", "--automation", "--data-dir", "/tmp/d", "--seed", "18446744073709551615", "--dt", "0.02",
             "--scene", "Scenes/Gym", "--offscreen", "--frames", "30"});
  ASSERT_TRUE(p.run) << p.err;
  const Options& o = p.options;
  EXPECT_TRUE(o.headless && o.automation && o.offscreen);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  // 2^64 - 1, the largest unsigned 64-bit value: going through a signed or floating type would not
  // give it back exactly.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  EXPECT_EQ(o.scene, "Scenes/Gym");
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(parse({"--automation-port", "4567"}).options.automationPort, 4567);
  // The value starts with a minus sign, so it must be taken as the argument of the option before
  // it and not as another option.
  EXPECT_DOUBLE_EQ(parse({"--clock-offset", "-86400.5"}).options.clockOffset, -86400.5);
  EXPECT_DOUBLE_EQ(parse({}).options.clockOffset, 0.0);
  EXPECT_DOUBLE_EQ(parse({"--render-scale", "0.5"}).options.renderScale, 0.5);
  EXPECT_EQ(parse({"--storefront", "EUR"}).options.storefront, "EUR");
  EXPECT_EQ(parse({"--store-catalogue", "/tmp/c.json"}).options.storeCatalogue, "/tmp/c.json");
  int w = 0, h = 0;
  ASSERT_TRUE(parseSize(parse({"--size", "1024x768"}).options.size, w, h));
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
}

// One refused command line and a piece of text its error message must contain.
struct BadLine {
  std::vector<const char*> args;
  const char* says;
};

TEST(CommandLineTest, AWrongOptionSaysWhatIsWrongThenTheUsageWithCode2) {
  // Three kinds of mistake: unknown or incomplete options, values that are malformed or out of
  // range (70000 is above 65535, the highest port), and, in the last row, two options that are
  // valid alone but not together.
  const BadLine cases[] = {
      {{"--fly"}, "--fly"},
      {{"--seed", "abc"}, "--seed"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "1"}, "--dt"},
      {{"--automation-port", "70000"}, "--automation-port"},
      {{"--frames", "-1"}, "--frames"},
      {{"--size", "1024"}, "--size"},
      {{"--size", "10x10"}, "--size"},
      {{"--size", "800x600junk"}, "--size"},
      {{"--render-scale", "0.1"}, "--render-scale"},
      {{"--render-scale", "1.5"}, "--render-scale"},
      {{"--scene"}, "--scene"},
      {{"--clock-offset", "tomorrow"}, "--clock-offset"},
      {{"--clock-offset", "1e20"}, "--clock-offset"},
      {{"--storefront", "euro"}, "--storefront"},
      {{"--headless", "--automation-port", "5000"}, "--automation-port serves windowed runs"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.says);
    const ParsedCommandLine p = parse(c.args);
    EXPECT_FALSE(p.run);
    EXPECT_EQ(p.exitCode, 2);
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("Usage:"), std::string::npos) << p.err;
    // The complaint goes to err alone, so a script reading stdout gets nothing it could take for a
    // result.
    EXPECT_TRUE(p.out.empty());
  }
}

TEST(CommandLineTest, HelpAndVersionGoToStdoutWithCode0) {
  const ParsedCommandLine help = parse({"--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--headless", "--automation", "--automation-port", "--data-dir", "--seed", "--dt", "--scene"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const ParsedCommandLine version = parse({"--version"});
  EXPECT_FALSE(version.run);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("gymrise ") + GR_VERSION + "\n");
}

// The same through the real binary: exit codes and streams are what scripts see.
TEST(CommandLineTest, TheBinaryExitsWith2AndTheUsageOnAWrongOption) {
  const test::RunResult r = test::runGymrise({"--headless", "--bogus"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--bogus"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Usage:"), std::string::npos);
  EXPECT_TRUE(r.out.empty()) << r.out;
  const test::RunResult v = test::runGymrise({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, std::string("gymrise ") + GR_VERSION + "\n");
}

}  // namespace
}  // namespace gr::app
