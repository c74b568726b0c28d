#pragma once
// ContentFields: typed reads of one JSON object of a content file (scene, prefab, UI layout,
// animation clip or graph, translation table) that knows where the object sits in its file, so
// a bad field is reported by path: "nodes[12].components[3].speed: expected number, got string".
// Include from .cpp files only (nlohmann/json is heavy).
// - A missing (or null) field leaves the output as it was and returns false.
// - A field of the wrong type leaves it too, records one problem and returns false.
// - child()/item() read deeper objects; their problems land in the same list.
// - Nothing throws but finish(), which throws ContentFieldError carrying every problem, for
//   component readers whose caller (the scene loader) adds the file and the component's path.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gr {

struct FieldProblem {
  std::string path;    // "speed", "points[2]"; relative to the reader it was recorded on
  std::string reason;  // "expected number, got string"
  std::string text() const { return path.empty() ? reason : path + ": " + reason; }
};

class ContentFieldError : public std::runtime_error {
 public:
  explicit ContentFieldError(std::vector<FieldProblem> problems);
  const std::vector<FieldProblem>& problems() const { return problems_; }

 private:
  std::vector<FieldProblem> problems_;
};

class ContentFields {
 public:
  explicit ContentFields(const nlohmann::json& data, std::string path = {});

  const nlohmann::json& data() const { return data_; }
  const std::string& path() const { return path_; }
  const nlohmann::json* find(std::string_view key) const;  // nullptr: missing or null
  bool has(std::string_view key) const { return find(key) != nullptr; }

  bool read(std::string_view key, float& out);
  bool read(std::string_view key, double& out);
  bool read(std::string_view key, int& out);  // a whole number
  bool read(std::string_view key, bool& out);
  bool read(std::string_view key, std::string& out);
  bool read(std::string_view key, glm::vec2& out);  // [x, y] or one number for both
  bool read(std::string_view key, glm::vec3& out);  // [x, y, z] or one number for all
  template <class T>
  T get(std::string_view key, T fallback) {
    read(key, fallback);
    return fallback;
  }
  // The member at `key` when it has the type `is` checks, else nullptr (a problem unless missing).
  const nlohmann::json* array(std::string_view key);
  const nlohmann::json* object(std::string_view key);

  // Readers of a member object or of an array element, sharing this reader's problem list.
  ContentFields child(std::string_view key) const;
  ContentFields item(const nlohmann::json& element, size_t index) const;

  // Records "<path>.<key>: <reason>" / "<path>.<key>: expected <what>, got <type of value>".
  void problem(std::string_view key, std::string reason);
  void wrongType(std::string_view key, std::string_view expected, const nlohmann::json& value);

  bool ok() const { return problems_->empty(); }
  const std::vector<FieldProblem>& problems() const { return *problems_; }
  void finish() const;  // throws ContentFieldError when any problem was recorded

  static const char* typeName(const nlohmann::json& value);  // "number", "string", "array", ...
  static std::string join(std::string_view path, std::string_view key);
  static std::string index(std::string_view path, size_t i);

 private:
  ContentFields(const nlohmann::json& data, std::string path, std::shared_ptr<std::vector<FieldProblem>> problems);

  const nlohmann::json& data_;
  std::string path_;
  std::shared_ptr<std::vector<FieldProblem>> problems_;
};

}  // namespace gr
