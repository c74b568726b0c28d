#pragma once
// FieldReader: reads a render component's scene-file entry. Colours are [r, g, b(, a)] in 0..1
// or any colour text the UI reads ("#RRGGBB[AA]", "#RGB", "white"). A field of the wrong shape
// keeps its default; finish() then throws a ContentFieldError naming every bad field ("shininess:
// expected number, got string"), which the scene loader reports with the file and the
// component's path, so a single typo never drops the rest of the component.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/content_fields.h"

namespace gr {

class FieldReader {
 public:
  explicit FieldReader(const nlohmann::json& data) : data_(data), fields_(data) {}

  glm::vec4 color(const char* key, const glm::vec4& fallback);
  glm::vec3 color3(const char* key, const glm::vec3& fallback);
  glm::vec3 vec3(const char* key, const glm::vec3& fallback);
  float number(const char* key, float fallback);
  int integer(const char* key, int fallback);
  bool flag(const char* key, bool fallback);
  std::string text(const char* key, const std::string& fallback);
  std::vector<glm::vec3> points(const char* key);
  bool has(const char* key) const;

  void finish() const;  // throws ContentFieldError when any field was malformed

 private:
  const nlohmann::json* field(const char* key) const;
  void bad(const char* key, const char* expected, const nlohmann::json& value);

  const nlohmann::json& data_;
  ContentFields fields_;
};

}  // namespace gr
