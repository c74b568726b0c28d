/*
 * Turns configuration text into a flat list of key and text pairs. The text must pass three checks
 * in order: nesting depth, JSON syntax, and an object at the top. Failing one gives nullopt, with
 * the reason written if the caller passed a pointer for it. After that each member is either
 * turned into text or skipped with a warning.
 */
#include "platform/remote_config/remote_document.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace platform {

std::optional<RemoteDocument> parseRemoteDocument(std::string_view text, const std::string& source,
                                                  std::string* reason) {
  using Json = nlohmann::ordered_json;
  // Refused before parsing: every later step (the copy, dump() of an object member) recurses
  // once per level, and only a bounded depth keeps that off the stack's end.
  std::string tooDeep;
  if (!gr::jsonDepthWithin(text, &tooDeep)) {
    if (reason) *reason = "the document is " + tooDeep;
    return std::nullopt;
  }
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const std::exception& e) {
    if (reason) *reason = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
  if (!doc.is_object()) {
    if (reason) *reason = std::string("the document is a JSON ") + doc.type_name() + ", not an object of keys";
    return std::nullopt;
  }
  RemoteDocument out;
  for (const auto& [key, value] : doc.items()) {
    std::string textValue;
    // Strings are taken with get because dump() would keep the quotes and escapes. Numbers and
    // objects go through dump(), so 30 becomes the text 30 and an object its compact JSON.
    if (value.is_string())
      textValue = value.get<std::string>();
    else if (value.is_boolean())
      textValue = value.get<bool>() ? "true" : "false";
    else if (value.is_number() || value.is_object())
      textValue = value.dump();
    else {
      gr::log::warning("remote", "Failed to read remote value '" + key + "' from '" + source + "': a " +
                                     value.type_name() + " is not a string, number or boolean; the default stays");
      continue;
    }
    out.values.emplace_back(key, std::move(textValue));
  }
  return out;
}

}  // namespace platform
