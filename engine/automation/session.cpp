/*
 * Answers one line of JSON text with one line of JSON text. A line that passes the depth check and
 * parses goes to dispatch, which looks its name up in the built-in table first and then among the
 * handlers the context holds. Handlers fill the answer in place and throw CommandError to refuse,
 * and dispatch turns a throw into an error answer, so handlers need no error path of their own.
 * Handlers run on the caller's thread, and those here that advance the game do it through frame(),
 * where an interrupt can end the command.
 */
#include "engine/automation/session.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/automation/context.h"
#include "engine/automation/frame_times.h"
#include "engine/automation/protocol_json.h"
#include "engine/core/json_depth.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"

namespace gr::automation {
namespace {

// One command runs at most this many frames (about 19 years of game time at 1/60 s).
constexpr std::int64_t kMaxFrames = 10'000'000'000;
constexpr size_t kMaxFileName = 255;  // one path component on every file system we write to

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the reason.
std::string parseReason(const std::exception& e) {
  std::string what = e.what();
  // A message without the prefix, or without its closing bracket, is returned whole.
  if (what.starts_with("[json.exception.")) {
    if (const size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
  }
  return what;
}

// Takes the table by reference, so a plain array keeps its length and the range loop works on it.
std::string commandNames(const auto& commands) {
  std::string out;
  for (const auto& c : commands) out += (out.empty() ? "" : ", ") + std::string(c.name);
  return out;
}

// A missing or null "args" means a call without arguments. Elements are numbered from 1 in error
// texts, so index 0 is reported as "argument 1".
std::vector<Value> argsOf(const Json& cmd) {
  auto it = cmd.find("args");
  if (it == cmd.end() || it->is_null()) return {};
  if (!it->is_array()) throw CommandError("\"args\" must be an array, got " + it->dump());
  std::vector<Value> args;
  for (size_t i = 0; i < it->size(); ++i) args.push_back(fromJson((*it)[i], "argument " + std::to_string(i + 1)));
  return args;
}

// A screenshot name is one file name: no folder, no "..", nothing that leaves the folder.
std::string screenshotNameError(const std::string& name) {
  const std::string rule = "\"file\" must be a bare file name such as \"shot.png\" (no folder, no '..')";
  if (name.empty()) return rule + ", got an empty name";
  const std::string got = ", got " + Value(name).describe();
  // size() counts bytes, not characters, so a name in UTF-8 reaches the limit with fewer than 255
  // letters when some take several bytes.
  if (name == "." || name == ".." || name.size() > kMaxFileName) return rule + got;
  for (const char c : name) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // be refused as a control character. A zero byte is below 0x20 too, so it cannot cut the path
    // short later.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return rule + got;
  }
  return {};
}

// Turns a failed Result into the exception dispatch expects. It takes the Result by value so that
// the value can be moved out.
Value requireResult(Result result) {
  if (!result.ok()) throw CommandError(result.error);
  return std::move(result.value);
}

}  // namespace

// The order here is the order clients see in hello and in the unknown command error. A name in
// this table hides a context handler of the same name.
const Session::Command Session::kCommands[] = {
    {"advance", &Session::advance},   {"frames", &Session::frames},
    {"get", &Session::get},           {"set", &Session::set},
    {"call", &Session::call},         {"node", &Session::node},
    {"click", &Session::click},       {"touch", &Session::touch},
    {"joystick", &Session::joystick}, {"key", &Session::key},
    {"walk_to", &Session::walkTo},    {"messages", &Session::messages},
    {"events", &Session::events},     {"prefs", &Session::prefs},
    {"list", &Session::list},         {"screenshot", &Session::screenshot},
    {"quit", &Session::quit},         {"hello", &Session::hello},
    {"clock", &Session::clock},
};

// Context and engine are kept as references, so both must outlive the session. fixedDt must be
// above zero, because advance divides by it.
Session::Session(Context& context, float fixedDt) : ctx_(context), engine_(context.engine()), dt_(fixedDt) {}

std::string Session::handle(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  Json answer;
  Json cmd;
  std::string tooDeep;
  // Depth is checked on the raw text before parsing, so a deeply nested line never becomes a Json
  // value, which dump() would walk recursively.
  if (!jsonDepthWithin(line, &tooDeep)) {
    answer = {{"ok", false}, {"error", "malformed command line: " + tooDeep}};
  } else {
    try {
      cmd = Json::parse(line);
    } catch (const std::exception& e) {
      // Nothing was parsed, so there is no "id" to echo in this answer.
      answer = {{"ok", false}, {"error", "malformed command line: " + parseReason(e)}};
    }
  }
  // Still null means the line parsed. A line holding just null also gets here, and dispatch
  // refuses it as not an object.
  if (answer.is_null()) answer = dispatch(cmd);
  // Indent -1 keeps the answer on one line. The replace handler swaps invalid UTF-8, which game
  // strings may hold, for a replacement character; the default handler would throw out of
  // handle().
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Session::Json Session::dispatch(const Json& cmd) {
  Json answer = Json::object();
  // Copied before anything can throw, so a refusal carries the id as well.
  if (cmd.is_object() && cmd.contains("id")) answer["id"] = cmd["id"];
  answer["ok"] = true;
  try {
    if (!cmd.is_object()) throw CommandError("a command is a JSON object, got " + cmd.dump());
    const std::string name = requireString(cmd, "cmd");
    const Command* found = nullptr;
    for (const Command& c : kCommands)
      if (name == c.name) found = &c;
    if (!found) {
      auto added = ctx_.commands().find(name);
      if (added == ctx_.commands().end()) {
        std::string names = commandNames(kCommands);
        for (const auto& [extra, handler] : ctx_.commands()) names += ", " + extra;
        throw CommandError("unknown command '" + name + "'; commands: " + names);
      }
      // Context handlers report a refusal as a returned text, where the built-in ones throw.
      // Rethrowing it here sends both through the same catch.
      const std::string error = added->second(cmd, answer);
      if (!error.empty()) throw CommandError(error);
    } else {
      (this->*found->handler)(cmd, answer);
    }
  } catch (const CommandError& e) {
    answer["ok"] = false;
    answer["error"] = e.what();
  } catch (const std::exception& e) {
    // Game code threw: the session survives and says so.
    answer["ok"] = false;
    answer["error"] = std::string("the game threw: ") + e.what();
  }
  // Tests the answer itself, not whether something was thrown, so a context handler that sets "ok"
  // to false is cut down in the same way.
  if (!answer["ok"].get<bool>()) {
    // A failed command answers only id, ok and error.
    Json failed = Json::object();
    if (answer.contains("id")) failed["id"] = answer["id"];
    failed["ok"] = false;
    failed["error"] = answer["error"];
    return failed;
  }
  return answer;
}

void Session::frame() {
  // Asked before the frame, so an interrupt never leaves one half run. Frames already run stay
  // run, though the error answer does not count them.
  if (interrupted_ && interrupted_()) throw CommandError("interrupted: the game is quitting");
  engine_.frame(dt_);
}

std::int64_t Session::runFrames(std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) frame();
  return n;
}

// ---------------------------------------------------------------- time

void Session::advance(const Json& cmd, Json& answer) {
  const double seconds = requireNumber(cmd, "seconds");
  // The negated comparison also refuses NaN, for which every ordered comparison is false.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) throw CommandError("\"seconds\" must be 0 or more");
  // Must precede the cast below: converting a double too large for int64 is undefined.
  if (seconds / dt_ > kMaxFrames)
    throw CommandError("\"seconds\" is more than " + std::to_string(kMaxFrames) + " frames");
  // Frames of the fixed dt until that much unscaled time has passed (a rounding hair is forgiven,
  // so 1 s at 1/60 s is 60 frames, not 61).
  const auto n = static_cast<std::int64_t>(std::ceil(seconds / dt_ - 1e-6));
  answer["frames"] = runFrames(std::max<std::int64_t>(0, n));
  answer["time"] = engine_.time().time;
}

// Presents each frame as the game loop does, so the times are those of real frames.
void Session::frames(const Json& cmd, Json& answer) {
  const std::int64_t n = requireInt(cmd, "n");
  if (n < 0 || n > kMaxFrames) throw CommandError("\"n\" must be 0 to " + std::to_string(kMaxFrames));
  FrameTimes times;
  for (std::int64_t i = 0; i < n; ++i) {
    // steady_clock never goes back, so a change of the system time cannot give a negative
    // duration.
    const auto began = std::chrono::steady_clock::now();
    frame();
    // Without a present hook the measured time is that of the frame alone.
    if (ctx_.present) ctx_.present();
    times.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
  }
  answer["frames"] = n;
  answer["time"] = engine_.time().time;
  answer["median_ms"] = times.percentile(0.5);
  answer["p95_ms"] = times.percentile(0.95);
  answer["max_ms"] = times.max();
}

// ---------------------------------------------------------------- state

void Session::get(const Json& cmd, Json& answer) {
  answer["value"] = toJson(requireResult(ctx_.registry().get(requireString(cmd, "path"))));
}

void Session::set(const Json& cmd, Json& answer) {
  const std::string path = requireString(cmd, "path");
  // operator[] on a const Json needs the key to exist, so this check must come first. An explicit
  // null counts as present and goes on to fromJson.
  if (!cmd.contains("value")) throw CommandError("missing \"value\"");
  requireResult(ctx_.registry().set(path, fromJson(cmd["value"], path)));
  (void)answer;
}

void Session::call(const Json& cmd, Json& answer) {
  const std::string target = requireString(cmd, "target");
  const std::string method = requireString(cmd, "method");
  // The arguments are converted before the registry is called, so a bad one is refused without the
  // method having run.
  answer["value"] = toJson(requireResult(ctx_.registry().call(target, method, argsOf(cmd))));
}

void Session::list(const Json& cmd, Json& answer) {
  const std::string what = requireString(cmd, "what");
  if (what == "nodes") return listNodes(cmd, answer);
  std::vector<Registry::Entry> entries;
  if (what == "fields")
    entries = ctx_.registry().fields();
  else if (what == "methods")
    entries = ctx_.registry().methods();
  else
    throw CommandError("\"what\" must be fields, methods or nodes, got '" + what + "'");
  // Two parallel arrays: names[i] belongs with types[i], so both must be filled in the same loop.
  Json names = Json::array();
  Json types = Json::array();
  for (const auto& e : entries) {
    names.push_back(e.name);
    types.push_back(e.type);
  }
  answer["names"] = std::move(names);
  answer[what == "fields" ? "types" : "signatures"] = std::move(types);
}

// ---------------------------------------------------------------- logs

void Session::messages(const Json&, Json& answer) {
  Json out = Json::array();
  for (const Message& m : ctx_.messages().takeNew()) out.push_back({{"text", m.text}, {"time", m.time}});
  answer["messages"] = std::move(out);
}

void Session::events(const Json& cmd, Json& answer) {
  const std::int64_t since = optionalInt(cmd, "since").value_or(0);
  Json out = Json::array();
  for (const LoggedEvent& e : ctx_.events().since(since)) {
    Json params = Json::object();
    for (const auto& [key, value] : e.params) params[key] = toJson(value);
    out.push_back({{"index", e.index}, {"name", e.name}, {"params", std::move(params)}, {"time", e.time}});
  }
  answer["events"] = std::move(out);
  // No frame runs between building the list and reading this index, so both describe the same
  // state of the log.
  answer["next"] = ctx_.events().nextIndex();
}

// ---------------------------------------------------------------- prefs

void Session::prefs(const Json& cmd, Json& answer) {
  const std::string op = requireString(cmd, "op");
  const std::string key = requireString(cmd, "key");
  Prefs& prefs = engine_.prefs();
  // has and delete are settled first because they need no "type".
  if (op == "has") {
    answer["value"] = prefs.hasKey(key);
    return;
  }
  if (op == "delete") {
    prefs.deleteKey(key);
    answer["value"] = nullptr;
    return;
  }
  if (op != "get" && op != "set") throw CommandError("\"op\" must be get, set, has or delete, got '" + op + "'");
  std::string type = optionalString(cmd, "type").value_or("");
  // A null "value" is treated as if it were missing.
  const bool hasValue = cmd.contains("value") && !cmd["value"].is_null();
  if (type.empty() && op == "set" && hasValue) {
    // Only set can infer the type: 2 gives int, 2.0 gives float. Any other kind, such as true,
    // also lands on float and is left to requireNumber to judge. A get must name its type.
    type = cmd["value"].is_string() ? "string" : cmd["value"].is_number_integer() ? "int" : "float";
  }
  if (type != "int" && type != "float" && type != "string") {
    throw CommandError("\"type\" must be int, float or string, got '" + type + "'");
  }
  if (op == "set" && !hasValue) throw CommandError("missing \"value\"");
  // get: "value" is the default returned when the key is missing or damaged.
  if (type == "int") {
    const std::int64_t v = hasValue ? requireInt(cmd, "value") : 0;
    // Checked before the cast to int, which would change the number: 2147483647 passes, 2147483648
    // is refused.
    if (v < INT32_MIN || v > INT32_MAX)
      throw CommandError("\"value\" " + std::to_string(v) + " is beyond the int range of prefs");
    if (op == "set") prefs.setInt(key, static_cast<int>(v));
    // Reading back after a set answers with what prefs now holds for the key, not with an echo of
    // the request.
    answer["value"] = prefs.getInt(key, static_cast<int>(v));
  } else if (type == "float") {
    const double v = hasValue ? requireNumber(cmd, "value") : 0.0;
    // Narrowed to float, so 0.1 is handed over as roughly 0.1000000015.
    if (op == "set") prefs.setFloat(key, static_cast<float>(v));
    answer["value"] = prefs.getFloat(key, static_cast<float>(v));
  } else {
    const std::string v = hasValue ? requireString(cmd, "value") : std::string();
    if (op == "set") prefs.setString(key, v);
    answer["value"] = prefs.getString(key, v);
  }
}

// ---------------------------------------------------------------- app

void Session::screenshot(const Json& cmd, Json& answer) {
  const std::string name = requireString(cmd, "file");
  // The name is judged before the run's abilities, so a bad name gets the same error in a headless
  // run.
  if (const std::string why = screenshotNameError(name); !why.empty()) throw CommandError(why);
  if (!ctx_.screenshot) throw CommandError("screenshot needs --offscreen or a window (this run is headless)");
  if (ctx_.screenshotDir.empty()) throw CommandError("screenshot has no screenshots folder in this run");
  const std::string path = ctx_.screenshotDir + "/" + name;
  std::error_code ec;
  // A folder that already exists is not an error here. The error_code overload reports failure
  // through ec, so the message can name the folder.
  std::filesystem::create_directories(ctx_.screenshotDir, ec);
  if (ec) throw CommandError("Failed to create folder '" + ctx_.screenshotDir + "': " + ec.message());
  std::string error;
  if (!ctx_.screenshot(path, &error))
    throw CommandError(error.empty() ? "Failed to write screenshot '" + path + "'" : error);
  answer["file"] = name;
  answer["path"] = path;
}

void Session::hello(const Json&, Json& answer) {
  answer["protocol"] = kProtocolVersion;
  answer["version"] = GR_VERSION;
  Json names = Json::array();
  for (const Command& c : kCommands) names.push_back(c.name);
  // Includes the context's handlers, so a client learns what this run accepts beyond the built-in
  // commands.
  for (const auto& [extra, handler] : ctx_.commands()) names.push_back(extra);
  answer["commands"] = std::move(names);
}

void Session::clock(const Json& cmd, Json& answer) {
  DeviceClock& clock = engine_.deviceClock();
  // Without "offset" the command only reads the clock.
  if (const auto offset = optionalNumber(cmd, "offset")) {
    if (!(std::abs(*offset) <= DeviceClock::kMaxOffset)) {
      const std::string limit = std::to_string(static_cast<std::int64_t>(DeviceClock::kMaxOffset));
      throw CommandError("\"offset\" must be within a century (" + limit + " s) either way");
    }
    // Set before the reads below, so the answer shows the clock with the new offset applied.
    clock.setOffset(*offset);
  }
  answer["unix"] = clock.unixSeconds();
  answer["unixTime"] = clock.unixTime();
  answer["offset"] = clock.offset();
}

// Only a flag: handle() does not look at it and would still answer further lines.
void Session::quit(const Json&, Json&) { quit_ = true; }

}  // namespace gr::automation
