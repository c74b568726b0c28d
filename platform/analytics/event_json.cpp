/*
 * Converts events to and from JSON text, and builds and reads the bodies exchanged with the
 * collector. The queue stores what eventToJson gives and checks it with eventFromJson when
 * reading; batchBody then joins the same texts. Text that comes in has its nesting depth checked
 * before it is parsed, and bad input gives nullopt with a reason.
 */
#include "platform/analytics/event_json.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_depth.h"

namespace platform {

using Json = nlohmann::ordered_json;

std::string eventToJson(const AnalyticsEvent& event) {
  Json params = Json::object();
  for (const EventParam& p : event.params) {
    // Assigned by key, so a repeated name keeps its first place and takes the last value: a=1,
    // b=2, a=3 is written as a=3, b=2.
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  Json out = Json::object();
  out["id"] = event.id;
  out["kind"] = toString(event.kind);
  out["name"] = event.name;
  out["params"] = std::move(params);
  out["time"] = event.time;
  // Invalid UTF-8 is written as the replacement character; the default handler would throw here.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<AnalyticsEvent> eventFromJson(std::string_view text, std::string* reason) {
  auto fail = [reason](std::string why) -> std::optional<AnalyticsEvent> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  std::string tooDeep;
  if (!gr::jsonDepthWithin(text, &tooDeep)) return fail(std::move(tooDeep));
  Json j;
  try {
    j = Json::parse(text);
  } catch (const std::exception& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!j.is_object()) return fail("not an object");
  AnalyticsEvent e;
  const auto id = j.find("id"), kind = j.find("kind"), name = j.find("name"), params = j.find("params"),
             time = j.find("time");
  if (id == j.end() || !id->is_string()) return fail("no text \"id\"");
  if (name == j.end() || !name->is_string()) return fail("no text \"name\"");
  if (kind == j.end() || !kind->is_string() || !eventKindFromString(kind->get<std::string>()))
    return fail("bad \"kind\"");
  if (params == j.end() || !params->is_object()) return fail("no object \"params\"");
  if (time == j.end() || !time->is_number()) return fail("no number \"time\"");
  e.id = id->get<std::string>();
  e.name = name->get<std::string>();
  e.kind = *eventKindFromString(kind->get<std::string>());
  e.time = time->get<double>();
  for (const auto& [key, value] : params->items()) {
    // Integers are tested first because is_number is true for them too: 3 stays a whole number,
    // 3.0 becomes a double. A boolean, null, list or object fails the whole event.
    if (value.is_number_integer())
      e.params.push_back({key, value.get<std::int64_t>()});
    else if (value.is_number())
      e.params.push_back({key, value.get<double>()});
    else if (value.is_string())
      e.params.push_back({key, value.get<std::string>()});
    else
      return fail("parameter '" + key + "' is a " + value.type_name());
  }
  return e;
}

// Each text must already be a complete JSON value, since nothing is checked or escaped here. No
// texts give an empty list.
std::string batchBody(const std::vector<std::string>& eventTexts) {
  std::string body = "{\"events\":[";
  for (size_t i = 0; i < eventTexts.size(); ++i) {
    if (i) body += ',';
    body += eventTexts[i];
  }
  body += "]}";
  return body;
}

std::optional<std::vector<std::string>> ackedIds(std::string_view body, std::string* reason) {
  std::string tooDeep;
  if (!gr::jsonDepthWithin(body, &tooDeep)) {
    if (reason) *reason = "the answer is " + tooDeep;
    return std::nullopt;
  }
  try {
    const Json j = Json::parse(body);
    const auto ack = j.is_object() ? j.find("ack") : j.end();
    if (ack == j.end() || !ack->is_array()) {
      if (reason) *reason = "the answer has no \"ack\" list";
      return std::nullopt;
    }
    std::vector<std::string> ids;
    // Entries that are not text are skipped. An empty result still counts as read here; uploadOnce
    // is what treats it as a failure.
    for (const Json& id : *ack)
      if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
  } catch (const std::exception& e) {
    if (reason) *reason = std::string("the answer is not JSON: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace platform
