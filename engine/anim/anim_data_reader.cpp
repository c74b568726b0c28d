/*
 * Looks up one key of a JSON object, checks its type and hands the value out, turning a mismatch
 * into an error line in the caller's vector. The typed readers all go through member(), which
 * itself reports a parent that is not an object and a required key that is absent, so the readers
 * add errors just for wrong types. Success is told by the return value, and `out` is written after
 * the last check, so a failed read leaves it unchanged.
 */
#include "engine/anim/anim_data_reader.h"

#include <cmath>

namespace gr {

using nlohmann::json;

void AnimDataReader::error(const std::string& field, const std::string& reason) {
  // errors_ is the caller's vector and may already hold messages from elsewhere; count_ counts
  // this reader's alone.
  ++count_;
  errors_.push_back("Failed to load " + what_ + " '" + source_ + "': " + (field.empty() ? "" : field + ": ") +
                    reason);
}

std::string AnimDataReader::field(const std::string& path, const char* key) {
  return path.empty() ? std::string(key) : path + "." + key;
}

const json* AnimDataReader::member(const json& obj, const std::string& path, const char* key, bool required) {
  if (!obj.is_object()) {
    error(path, "expected an object");
    return nullptr;
  }
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) error(field(path, key), "missing");
    return nullptr;
  }
  return &*it;
}

bool AnimDataReader::string(const json& obj, const std::string& path, const char* key, std::string& out,
                            bool required) {
  const json* v = member(obj, path, key, required);
  // Null means absent or already reported; just an optional key absent from a real object counts
  // as success.
  if (!v) return !required && obj.is_object();
  if (!v->is_string()) {
    error(field(path, key), "expected a string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool AnimDataReader::number(const json& obj, const std::string& path, const char* key, float& out,
                            bool required) {
  const json* v = member(obj, path, key, required);
  if (!v) return !required && obj.is_object();
  // is_number() has to come first, because get<double>() throws on other types.
  if (!v->is_number() || !std::isfinite(v->get<double>())) {
    error(field(path, key), "expected a number");
    return false;
  }
  out = v->get<float>();
  return true;
}

bool AnimDataReader::integer(const json& obj, const std::string& path, const char* key, int& out,
                             bool required) {
  const json* v = member(obj, path, key, required);
  if (!v) return !required && obj.is_object();
  // A value written 3.0 parses as a float and is refused here.
  if (!v->is_number_integer()) {
    error(field(path, key), "expected an integer");
    return false;
  }
  out = v->get<int>();
  return true;
}

bool AnimDataReader::boolean(const json& obj, const std::string& path, const char* key, bool& out,
                             bool required) {
  const json* v = member(obj, path, key, required);
  if (!v) return !required && obj.is_object();
  if (!v->is_boolean()) {
    error(field(path, key), "expected true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

const json* AnimDataReader::array(const json& obj, const std::string& path, const char* key, bool required) {
  const json* v = member(obj, path, key, required);
  if (v && !v->is_array()) {
    error(field(path, key), "expected an array");
    return nullptr;
  }
  return v;
}

const json* AnimDataReader::object(const json& obj, const std::string& path, const char* key, bool required) {
  const json* v = member(obj, path, key, required);
  if (v && !v->is_object()) {
    error(field(path, key), "expected an object");
    return nullptr;
  }
  return v;
}

}  // namespace gr
