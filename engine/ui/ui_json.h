#pragma once
// UiJson: reads a UI component's fields from its scene-file entry. Include from .cpp files only
// (nlohmann/json is heavy).
// - A missing field keeps the component's default.
// - A field of the wrong type keeps its default too and is remembered; finish() throws a
//   ContentFieldError naming every bad field ("size: expected [x, y], got string"), which the
//   scene loader reports with the file and the component's path.
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/content_fields.h"
#include "engine/ui/node_link.h"

namespace gr {

class UiJson {
 public:
  explicit UiJson(const nlohmann::json& data) : data_(data), fields_(data) {}
  ~UiJson() = default;

  void read(const char* key, float& out);
  void read(const char* key, int& out);
  void read(const char* key, bool& out);
  void read(const char* key, std::string& out);
  void read(const char* key, glm::vec2& out);  // [x, y] or one number for both
  void read(const char* key, NodeLink& out);   // a path string
  // "#RRGGBB", "#RRGGBBAA", a colour name, or [r, g, b] / [r, g, b, a] in 0..1.
  void readColor(const char* key, glm::vec4& out);
  template <class E>
  void readEnum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    std::string s;
    if (!readString(key, s)) return;
    for (const auto& [name, value] : names)
      if (s == name) {
        out = value;
        return;
      }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    fail(key, "'" + s + "' is not one of " + known);
  }
  // Throws ContentFieldError listing the bad fields, if any.
  void finish() const;

  const nlohmann::json& data() const { return data_; }
  void fail(const char* key, const std::string& why);
  void wrongType(std::string_view key, const char* expected, const nlohmann::json& value) {
    fields_.wrongType(key, expected, value);
  }

 private:
  const nlohmann::json* field(const char* key) const;
  bool readString(const char* key, std::string& out);

  const nlohmann::json& data_;
  ContentFields fields_;
};

}  // namespace gr
