/*
 * Turns the fields of one JSON object into typed values, giving the caller's fallback, or an empty
 * list, for what is absent or malformed. The typed getters look a key up through field() and check
 * its shape; a mismatch is recorded in fields_ and reading carries on. finish() therefore belongs
 * after the last read.
 */
#include "engine/render/field_reader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/ui/html_color.h"

namespace gr {

using nlohmann::json;

namespace {

// Elements are written as they are checked, so `out` may be partly filled on false; callers use it
// only after true.
bool numbers(const json& v, float* out, size_t count) {
  if (!v.is_array() || v.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

}  // namespace

const json* FieldReader::field(const char* key) const {
  if (!data_.is_object()) return nullptr;
  // A key holding JSON null is still found, so the getters record a wrong type instead of treating
  // it as absent.
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

bool FieldReader::has(const char* key) const { return field(key) != nullptr; }

void FieldReader::bad(const char* key, const char* expected, const json& value) {
  fields_.wrongType(key, expected, value);
}

void FieldReader::finish() const { fields_.finish(); }

glm::vec4 FieldReader::color(const char* key, const glm::vec4& fallback) {
  const json* v = field(key);
  if (!v) return fallback;
  if (v->is_string())
    if (auto parsed = parseHtmlColor(v->get<std::string>())) return *parsed;
  float c[4] = {0, 0, 0, 1};
  // The length is checked before anything is written, so [1, 0.5, 0] fails the count of 4
  // untouched and keeps the alpha of 1 set above.
  if (numbers(*v, c, 4) || numbers(*v, c, 3)) return {c[0], c[1], c[2], c[3]};
  bad(key, "a colour [r, g, b(, a)] or \"#RRGGBB\"", *v);
  return fallback;
}

glm::vec3 FieldReader::color3(const char* key, const glm::vec3& fallback) {
  return glm::vec3(color(key, glm::vec4(fallback, 1.0f)));
}

glm::vec3 FieldReader::vec3(const char* key, const glm::vec3& fallback) {
  const json* v = field(key);
  if (!v) return fallback;
  float c[3];
  if (numbers(*v, c, 3)) return {c[0], c[1], c[2]};
  bad(key, "[x, y, z]", *v);
  return fallback;
}

std::vector<glm::vec3> FieldReader::points(const char* key) {
  std::vector<glm::vec3> out;
  const json* v = field(key);
  if (!v) return out;
  if (!v->is_array()) {
    bad(key, "a list of [x, y, z]", *v);
    return out;
  }
  for (const json& p : *v) {
    float c[3];
    if (!numbers(p, c, 3)) {
      // Each earlier point was pushed, so out.size() is the index of p: a bad third entry is
      // recorded as index 2 and the whole list is dropped.
      fields_.wrongType(ContentFields::index(key, out.size()), "[x, y, z]", p);
      return {};
    }
    out.push_back({c[0], c[1], c[2]});
  }
  return out;
}

float FieldReader::number(const char* key, float fallback) {
  const json* v = field(key);
  if (!v) return fallback;
  if (v->is_number()) return v->get<float>();
  bad(key, "number", *v);
  return fallback;
}

int FieldReader::integer(const char* key, int fallback) {
  const json* v = field(key);
  if (!v) return fallback;
  // A float is refused even when its value is whole: 3 is read, 3.0 is recorded as a mismatch.
  if (v->is_number_integer()) return v->get<int>();
  bad(key, "whole number", *v);
  return fallback;
}

bool FieldReader::flag(const char* key, bool fallback) {
  const json* v = field(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  bad(key, "boolean", *v);
  return fallback;
}

std::string FieldReader::text(const char* key, const std::string& fallback) {
  const json* v = field(key);
  if (!v) return fallback;
  if (v->is_string()) return v->get<std::string>();
  bad(key, "string", *v);
  return fallback;
}

}  // namespace gr
