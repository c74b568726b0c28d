// Lines an attacker on the automation port (or a script gone wrong) sends: each is refused with
// an error saying why, changes nothing, and the game goes on.
#include <filesystem>

#include "engine/core/device_clock.h"
#include "session_fixture.h"

namespace gr::automation {
namespace {

using nlohmann::json;

// Wraps inner in depth brackets: nested(2, '[', "1", ']') is [[1]]. Passing a space as close
// leaves the brackets open, which gives a line that never ends its arrays.
std::string nested(size_t depth, char open, const std::string& inner, char close) {
  return std::string(depth, open) + inner + std::string(depth, close);
}

// objects(2) is {"a":{"a":1}}. The opening part is longer than one character, so it cannot come
// from nested().
std::string objects(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

// The line is kept as raw text and not as a json value, so that malformed input can be expressed
// as well. It is a std::string because some rows are assembled at run time.
struct Hostile {
  const char* name;
  std::string line;
  const char* error;  // a part of the answer's error
};

// Many of these lines are well-formed JSON, so the refusal has to come from checking the value.
// 1e300 fits a double but not a float, and 9223372036854775807 is the largest int64, so it parses
// and must fail on its range. In DeepUnclosed the first 64 brackets fill bytes 0 to 63, so the one
// at byte 64 is the first too deep, and the error comes without reading on to the end.
const Hostile kHostile[] = {
    {"TimeScaleHuge", R"({"cmd":"set","path":"timeScale","value":1e30})", "timeScale must be 0 to 100, got 1e+30"},
    {"TimeScaleNegative", R"({"cmd":"set","path":"timeScale","value":-1})", "timeScale must be 0 to 100, got -1"},
    {"TimeScaleNotANumber", R"({"cmd":"set","path":"timeScale","value":"fast"})", "timeScale expects float"},
    {"FloatFieldOverflow", R"({"cmd":"set","path":"t.speed","value":1e300})", "out of range for float"},
    {"ScreenshotUpTheTree", R"({"cmd":"screenshot","file":"../../.profile"})", "must be a bare file name"},
    {"ScreenshotAbsolute", R"({"cmd":"screenshot","file":"/tmp/x.png"})", "must be a bare file name"},
    {"ScreenshotInAFolder", R"({"cmd":"screenshot","file":"sub/x.png"})", "must be a bare file name"},
    {"ScreenshotDotDot", R"({"cmd":"screenshot","file":".."})", "must be a bare file name"},
    {"ScreenshotBackslash", R"({"cmd":"screenshot","file":"..\\x.png"})", "must be a bare file name"},
    {"ScreenshotEmpty", R"({"cmd":"screenshot","file":""})", "got an empty name"},
    {"ScreenshotControlChar", R"({"cmd":"screenshot","file":"a\nb.png"})", "must be a bare file name"},
    {"ScreenshotTooLong", R"({"cmd":"screenshot","file":")" + std::string(300, 'a') + "\"}",
     "must be a bare file name"},
    {"DeepArrays", R"({"cmd":"set","path":"t.speed","value":)" + nested(50000, '[', "1", ']') + "}",
     "malformed command line: nested deeper than 64 levels"},
    {"DeepUnclosed", nested(50000, '[', "", ' '), "nested deeper than 64 levels (at byte 64)"},
    {"DeepObjects", R"({"cmd":"get","id":)" + objects(50000) + "}", "nested deeper than 64 levels"},
    {"ClockPastACentury", R"({"cmd":"clock","offset":1e300})", "\"offset\" must be within a century"},
    {"ClockNotANumber", R"({"cmd":"clock","offset":"tomorrow"})", "\"offset\" must be a number"},
    {"TouchFarOff", R"({"cmd":"touch","phase":"down","x":1e30,"y":0})", "\"x\" must be within 100000"},
    {"TouchHugeFinger", R"({"cmd":"touch","phase":"down","x":0,"y":0,"finger":5000})",
     "\"finger\" must be 0 (the mouse) to 1000"},
    {"TouchNegativeId", R"({"cmd":"touch","phase":"down","x":0,"y":0,"id":-2})", "\"id\" must be 0 (the mouse)"},
    {"AdvanceForever", R"({"cmd":"advance","seconds":1e300})", "\"seconds\" is more than"},
    {"FramesForever", R"({"cmd":"frames","n":9223372036854775807})", "\"n\" must be 0 to"},
    {"WalkForever", R"({"cmd":"walk_to","node":"Bench","timeout":1e300})", "\"timeout\" must be 0 to 86400"},
};

// Uses WithParamInterface and not TestWithParam, because SessionFixture already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class HostileLineTest : public SessionFixture, public ::testing::WithParamInterface<Hostile> {
 protected:
  HostileLineTest() {
    // Gives the rows a real writable float at t.speed. Without it they would be refused for an
    // unknown field, not for their value.
    context.registry().group("t").field("speed", &speed);
    context.screenshotDir = (std::filesystem::temp_directory_path() / "gymrise-hostile-shots").string();
    // ++shots > 0 counts the shot and reports success in one expression, so a screenshot line that
    // got past the checks would show up in shots.
    context.screenshot = [this](const std::string&, std::string*) { return ++shots > 0; };
  }
  float speed = 2.5f;
  int shots = 0;
};

TEST_P(HostileLineTest, IsRefusedAndTheGameGoesOn) {
  // Taken before the line is handled, so that the comparison below does not depend on what the
  // offset starts at.
  const double clockBefore = engine.deviceClock().offset();
  const std::string answer = session.handle(GetParam().line);
  const json a = json::parse(answer);
  EXPECT_EQ(a["ok"], false) << answer.substr(0, 300);
  // value() falls back to an empty string when there is no error field, which makes the check fail
  // normally.
  EXPECT_NE(a.value("error", "").find(GetParam().error), std::string::npos) << a.value("error", "");
  // Some rows are tens of thousands of characters long, so an answer that quoted its input in full
  // would be far beyond this limit.
  EXPECT_LT(answer.size(), 600u) << "the error repeats the attack";
  // Nothing moved, nothing written, and frames still run.
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(speed, 2.5f);
  EXPECT_EQ(shots, 0);
  EXPECT_EQ(engine.deviceClock().offset(), clockBefore);
  // Zero frames also shows that the advance, frames and walk_to rows were refused before running
  // even a part of what they asked for.
  EXPECT_EQ(engine.time().frameCount, 0);
  EXPECT_EQ(ok({{"cmd", "frames"}, {"n", 2}})["frames"], 2);
}

// Each row becomes a test of its own, named after it. gtest allows only letters, digits and
// underscores in these names and needs them to be unique.
INSTANTIATE_TEST_SUITE_P(Attacks, HostileLineTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

class ScreenshotTest : public SessionFixture {};

TEST_F(ScreenshotTest, LandsInTheScreenshotsFolderOnly) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gymrise-shots-test" / "screenshots";
  // Clears what an aborted earlier run may have left; an old folder would make the is_directory
  // check below pass by itself.
  std::filesystem::remove_all(dir.parent_path());
  std::vector<std::string> written;
  context.screenshot = [&](const std::string& file, std::string*) {
    written.push_back(file);
    return true;
  };
  // The hook is set but the folder is not, and that alone is refused. The hook is not called
  // either, since written ends up with just the two later files.
  EXPECT_EQ(error({{"cmd", "screenshot"}, {"file", "shot.png"}}), "screenshot has no screenshots folder in this run");
  context.screenshotDir = dir.string();
  const json a = ok({{"cmd", "screenshot"}, {"file", "shot.png"}});
  EXPECT_EQ(a["file"], "shot.png");
  EXPECT_EQ(a["path"], (dir / "shot.png").string());
  EXPECT_TRUE(std::filesystem::is_directory(dir));         // made on the first shot
  ok({{"cmd", "screenshot"}, {"file", "..hidden..png"}});  // dots inside a name are fine
  EXPECT_EQ(written, (std::vector<std::string>{(dir / "shot.png").string(), (dir / "..hidden..png").string()}));
  // A hook that fails gives its reason through the out parameter, and the session has to pass that
  // text on unchanged as the command's error.
  context.screenshot = [](const std::string&, std::string* why) {
    *why = "Failed to write screenshot 'x': disk full";
    return false;
  };
  EXPECT_EQ(error({{"cmd", "screenshot"}, {"file", "x.png"}}), "Failed to write screenshot 'x': disk full");
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace gr::automation
