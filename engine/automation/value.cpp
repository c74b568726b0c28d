/*
 * Words a Value for messages: typeName() gives its kind, describe() its content, calling itself
 * for array items.
 */
#include "engine/automation/value.h"

#include <cstdio>

namespace gr {

const char* Value::typeName() const {
  // Indexed by the variant's alternative, so the order must match v_ in value.h; a double reads as
  // "float".
  static constexpr const char* kNames[] = {"null", "bool", "int", "float", "string", "array"};
  return kNames[v_.index()];
}

std::string Value::describe() const {
  constexpr size_t kMaxText = 40;
  if (isNull()) return "null";
  if (isBool()) return asBool() ? "true" : "false";
  if (isInt()) return std::to_string(asInt());
  if (isDouble()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", asDouble());
    return buf;
  }
  if (isString()) {
    const std::string& s = asString();
    return '"' + (s.size() > kMaxText ? s.substr(0, kMaxText) + "..." : s) + '"';
  }
  std::string out = "[";
  for (const Value& v : asArray()) {
    if (out.size() > 1) out += ", ";
    if (out.size() > kMaxText) return out + "...]";
    out += v.describe();
  }
  return out + "]";
}

}  // namespace gr
