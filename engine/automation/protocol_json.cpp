/*
 * Converts between JSON and the engine's Value, and reads typed fields out of a command object.
 * The readers look a field up through member() and refuse a wrong type through wrongType(). For
 * strings, numbers and integers the require form calls the optional one and adds only the error
 * for a missing field. No state is kept between calls.
 */
#include "engine/automation/protocol_json.h"

#include <cmath>
#include <limits>

namespace gr::automation {
namespace {

// An explicit null counts as absent, so {"x":null} reads like a command without x. The result
// points into cmd and is good only while cmd lives unchanged.
const Json* member(const Json& cmd, const char* field) {
  auto it = cmd.find(field);
  return it == cmd.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char* field, const char* expected, const Json& got) {
  throw CommandError(std::string("\"") + field + "\" must be " + expected + ", got " + got.dump());
}

}  // namespace

Json toJson(const Value& value) {
  if (value.isNull()) return nullptr;
  if (value.isBool()) return value.asBool();
  if (value.isInt()) return value.asInt();
  if (value.isDouble()) return value.asDouble();
  if (value.isString()) return value.asString();
  Json out = Json::array();
  for (const Value& v : value.asArray()) out.push_back(toJson(v));
  return out;
}

Value fromJson(const Json& json, const std::string& what) {
  switch (json.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return json.get<bool>();
    case Json::value_t::number_integer: return json.get<std::int64_t>();
    // The JSON parser stores non-negative integers as unsigned, so a plain 5 arrives here;
    // 9223372036854775807 still fits, one more is refused.
    case Json::value_t::number_unsigned: {
      const auto u = json.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw CommandError(what + ": " + std::to_string(u) + " is beyond the 64-bit integer range");
      }
      return static_cast<std::int64_t>(u);
    }
    case Json::value_t::number_float: return json.get<double>();
    case Json::value_t::string: return json.get<std::string>();
    case Json::value_t::array: {
      Value::Array out;
      // Nested items keep the same `what`, so an error names the whole value, not the item's
      // index.
      for (const Json& item : json) out.push_back(fromJson(item, what));
      return out;
    }
    default: throw CommandError(what + ": objects are not values (use arrays)");
  }
}

std::optional<std::string> optionalString(const Json& cmd, const char* field) {
  const Json* v = member(cmd, field);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongType(field, "a string", *v);
  return v->get<std::string>();
}

std::string requireString(const Json& cmd, const char* field) {
  auto v = optionalString(cmd, field);
  if (!v) throw CommandError(std::string("missing \"") + field + "\" (a string)");
  return *v;
}

std::optional<double> optionalNumber(const Json& cmd, const char* field) {
  const Json* v = member(cmd, field);
  if (!v) return std::nullopt;
  if (!v->is_number()) wrongType(field, "a number", *v);
  // Integers pass too; beyond 2^53 the double may be rounded.
  return v->get<double>();
}

double requireNumber(const Json& cmd, const char* field) {
  auto v = optionalNumber(cmd, field);
  if (!v) throw CommandError(std::string("missing \"") + field + "\" (a number)");
  return *v;
}

std::optional<std::int64_t> optionalInt(const Json& cmd, const char* field) {
  const Json* v = member(cmd, field);
  if (!v) return std::nullopt;
  // is_number_integer() also holds for unsigned values, so those above INT64_MAX are excluded here
  // and end in wrongType().
  if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX)) {
    return v->get<std::int64_t>();
  }
  // Whole floats are accepted: 3.0 gives 3, 2.5 is refused. The 9e18 bound stays below 2^63,
  // keeping the cast defined, and stops infinity; NaN fails the comparison with itself.
  if (v->is_number_float() && std::trunc(v->get<double>()) == v->get<double>() && std::abs(v->get<double>()) < 9e18) {
    return static_cast<std::int64_t>(v->get<double>());
  }
  wrongType(field, "an integer", *v);
}

std::int64_t requireInt(const Json& cmd, const char* field) {
  auto v = optionalInt(cmd, field);
  if (!v) throw CommandError(std::string("missing \"") + field + "\" (an integer)");
  return *v;
}

bool requireBool(const Json& cmd, const char* field) {
  const Json* v = member(cmd, field);
  if (!v) throw CommandError(std::string("missing \"") + field + "\" (true or false)");
  // Nothing is coerced: 0, 1 and "true" are refused.
  if (!v->is_boolean()) wrongType(field, "true or false", *v);
  return v->get<bool>();
}

}  // namespace gr::automation
