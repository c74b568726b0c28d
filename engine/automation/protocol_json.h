#pragma once
// Reading command fields and converting values for the protocol's .cpp files (not for game code:
// it includes nlohmann/json).
// - Field readers throw CommandError with a message naming the field; Session::handle turns it
//   into the error answer.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/automation/value.h"

namespace gr::automation {

using Json = nlohmann::ordered_json;

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Json toJson(const Value& value);
// Objects are refused; integers beyond int64 are refused rather than rounded.
Value fromJson(const Json& json, const std::string& what);

std::string requireString(const Json& cmd, const char* field);
std::optional<std::string> optionalString(const Json& cmd, const char* field);
double requireNumber(const Json& cmd, const char* field);
std::optional<double> optionalNumber(const Json& cmd, const char* field);
std::int64_t requireInt(const Json& cmd, const char* field);
std::optional<std::int64_t> optionalInt(const Json& cmd, const char* field);
bool requireBool(const Json& cmd, const char* field);

}  // namespace gr::automation
