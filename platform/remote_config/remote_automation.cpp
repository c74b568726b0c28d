/*
 * Lets automation steer and inspect the remote configuration, through one JSON command and through
 * named registry members. Both routes look the service up in the engine's record on each call, so
 * they follow whatever service is there at that moment. The command validates its fields first,
 * then applies them in a fixed order and reports the resulting state. Controls need a
 * LocalRemoteConfig, while the status and keys members work with whichever service is present.
 */
#include "platform/remote_config/remote_automation.h"

#include <nlohmann/json.hpp>

#include "engine/automation/registry.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/services.h"

namespace platform {
namespace {

// Null both when there is no service and when the service is of another type, so callers need one
// test for the two cases.
LocalRemoteConfig* local(gr::Engine& engine) {
  return dynamic_cast<LocalRemoteConfig*>(services(engine).remoteConfig());
}

constexpr const char* kNoService = "no local remote configuration in this run";

// Taken right after the command, so a fetch it just started usually still shows under "in_flight".
// "keys" are the active ones and do not change until the game activates a fetch.
void describe(const LocalRemoteConfig& rc, nlohmann::ordered_json& answer) {
  const FetchInfo info = rc.info();
  answer["state"] = toString(rc.forced());
  answer["status"] = toString(info.status);
  answer["reason"] = toString(info.reason);
  answer["keys"] = rc.keys();
  answer["held"] = rc.held();
  answer["in_flight"] = rc.fetchesInFlight();
  answer["fetches"] = rc.fetchCount();
}

}  // namespace

std::string handleRemoteCommand(gr::Engine& engine, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer) {
  LocalRemoteConfig* rc = local(engine);
  if (!rc) return kNoService;
  // Check every field before acting, so a bad command changes nothing.
  std::optional<ForcedFetch> state;
  if (auto it = cmd.find("state"); it != cmd.end()) {
    if (!it->is_string() || !(state = forcedFetchFromString(it->get<std::string>()))) {
      return "\"state\" must be success, pending, failure, throttled or auto, got " + it->dump();
    }
  }
  // Both forms end up as JSON text. A string is not parsed here; if it is malformed, the command
  // succeeds and the next fetch fails.
  std::optional<std::string> document;
  if (auto it = cmd.find("document"); it != cmd.end()) {
    if (it->is_object())
      document = it->dump();
    else if (it->is_string())
      document = it->get<std::string>();
    else
      return "\"document\" must be an object or a text holding one, got " + it->dump();
  }
  // Leaves out empty when the field is absent, so "not given" differs from false. An explicit null
  // is not a boolean and is refused.
  auto flag = [&cmd](const char* name, std::optional<bool>& out) -> std::string {
    auto it = cmd.find(name);
    if (it == cmd.end()) return {};
    if (!it->is_boolean()) return std::string("\"") + name + "\" must be true or false, got " + it->dump();
    out = it->get<bool>();
    return {};
  };
  std::optional<bool> hold, fetch;
  if (std::string e = flag("hold", hold); !e.empty()) return e;
  if (std::string e = flag("fetch", fetch); !e.empty()) return e;

  // The order matters: state, document and hold are in place before the fetch starts. With "hold"
  // true and "fetch" true, the new fetch reads the new document and then waits.
  if (state) rc->force(*state);
  if (document) rc->setDocument(std::move(*document));
  if (hold) rc->hold(*hold);
  // An empty callback is fine, since finish() tests it before calling. "fetch" set to false does
  // the same as leaving it out.
  if (fetch.value_or(false)) rc->fetch(0.0, {});
  describe(*rc, answer);
  return {};
}

// The handlers keep a reference to the engine, so it must outlive their use by the registry.
void registerRemoteConfigAutomation(gr::automation::Registry& registry, gr::Engine& engine) {
  using gr::automation::Result;
  auto group = registry.group("RemoteConfig");
  // Registered with raw arguments, so a wrong count, a wrong type or an unknown state each get
  // their own error text.
  registry.addMethod("RemoteConfig.force",
                     {[&engine](const std::vector<gr::Value>& args) {
                        if (args.size() != 1 || !args[0].isString()) {
                          return Result::fail(
                              "RemoteConfig.force takes one string: success, pending, failure, "
                              "throttled or auto");
                        }
                        LocalRemoteConfig* rc = local(engine);
                        if (!rc) return Result::fail(kNoService);
                        const auto forced = forcedFetchFromString(args[0].asString());
                        if (!forced) return Result::fail("RemoteConfig.force: unknown state " + args[0].describe());
                        rc->force(*forced);
                        return Result{};
                      },
                      "(string) -> null"});
  // Without a local service this call does nothing, and so does setDocument below.
  group.method("hold", [&engine](bool held) {
    if (LocalRemoteConfig* rc = local(engine)) rc->hold(held);
  });
  group.method("setDocument", [&engine](std::string json) {
    if (LocalRemoteConfig* rc = local(engine)) rc->setDocument(std::move(json));
  });
  // Forcing exists only on the local service, so any other one reads as "none".
  group.field("forced", [&engine] {
    LocalRemoteConfig* rc = local(engine);
    return std::string(rc ? toString(rc->forced()) : "none");
  });
  group.field("status", [&engine] {
    RemoteConfigService* rc = services(engine).remoteConfig();
    return std::string(rc ? toString(rc->info().status) : "none");
  });
  group.field("keys", [&engine] {
    RemoteConfigService* rc = services(engine).remoteConfig();
    return rc ? rc->keys() : std::vector<std::string>{};
  });
}

}  // namespace platform
