/*
 * Reads single fields out of parsed animation JSON and turns whatever goes wrong into error lines
 * that name the file and the field. The string, number, integer and boolean reads share typed(),
 * which looks the key up through member() and leaves the conversion to ContentFields; array() and
 * object() also go through member() but check the kind themselves. Messages land in a list owned
 * by the caller, while count_ counts just the ones this reader added.
 */
#include "engine/anim/anim_data_reader.h"

#include <cmath>

#include "engine/core/content_fields.h"

namespace gr {

using nlohmann::json;

void AnimDataReader::error(const std::string& field, const std::string& reason) {
  ++count_;
  errors_.push_back("Failed to load " + what_ + " '" + source_ + "': " + (field.empty() ? "" : field + ": ") + reason);
}

std::string AnimDataReader::field(const std::string& path, const char* key) { return ContentFields::join(path, key); }

const json* AnimDataReader::member(const json& obj, const std::string& path, const char* key, bool required) {
  if (!obj.is_object()) {
    error(path, std::string("expected object, got ") + ContentFields::typeName(obj));
    return nullptr;
  }
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) error(field(path, key), "missing");
    return nullptr;
  }
  return &*it;
}

template <class T>
bool AnimDataReader::typed(const json& obj, const std::string& path, const char* key, T& out, bool required) {
  const json* v = member(obj, path, key, required);
  // A missing optional field counts as success, but a parent that is not an object fails even
  // then, since member() has already reported it.
  if (!v) return !required && obj.is_object();
  ContentFields fields(obj, path);
  const bool ok = fields.read(key, out);
  for (const FieldProblem& p : fields.problems()) error(p.path, p.reason);
  // Covers a read that failed without listing a problem, so that false still comes with an error
  // line.
  if (!ok && fields.ok()) error(field(path, key), "is null");
  return ok;
}

bool AnimDataReader::string(const json& obj, const std::string& path, const char* key, std::string& out,
                            bool required) {
  return typed(obj, path, key, out, required);
}

bool AnimDataReader::number(const json& obj, const std::string& path, const char* key, float& out, bool required) {
  return typed(obj, path, key, out, required);
}

bool AnimDataReader::integer(const json& obj, const std::string& path, const char* key, int& out, bool required) {
  return typed(obj, path, key, out, required);
}

bool AnimDataReader::boolean(const json& obj, const std::string& path, const char* key, bool& out, bool required) {
  return typed(obj, path, key, out, required);
}

const json* AnimDataReader::array(const json& obj, const std::string& path, const char* key, bool required) {
  const json* v = member(obj, path, key, required);
  // A key that is present with the wrong kind is an error even when optional, and an explicit null
  // counts as present.
  if (v && !v->is_array()) {
    error(field(path, key), std::string("expected array, got ") + ContentFields::typeName(*v));
    return nullptr;
  }
  return v;
}

const json* AnimDataReader::object(const json& obj, const std::string& path, const char* key, bool required) {
  const json* v = member(obj, path, key, required);
  if (v && !v->is_object()) {
    error(field(path, key), std::string("expected object, got ") + ContentFields::typeName(*v));
    return nullptr;
  }
  return v;
}

}  // namespace gr
