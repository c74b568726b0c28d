#pragma once
// AnimDataReader: typed field reads for the animation data files, with one error line per bad
// field: "Failed to load <what> '<source>': <field path>: <reason>", the reason for a wrong type
// being "expected number, got string" (through ContentFields). A bad field is reported and the
// caller drops the entry that holds it; nothing here throws.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gr {

class AnimDataReader {
 public:
  AnimDataReader(std::string what, std::string source, std::vector<std::string>& errors)
      : what_(std::move(what)), source_(std::move(source)), errors_(errors) {}

  void error(const std::string& field, const std::string& reason);
  bool fail(const std::string& field, const std::string& reason) {
    error(field, reason);
    return false;
  }
  size_t errorCount() const { return count_; }

  // Each returns false (with an error) when the field has the wrong type, or is missing while
  // required; a missing optional field leaves `out` as it was and returns true.
  bool string(const nlohmann::json& obj, const std::string& path, const char* key, std::string& out, bool required);
  bool number(const nlohmann::json& obj, const std::string& path, const char* key, float& out, bool required);
  bool integer(const nlohmann::json& obj, const std::string& path, const char* key, int& out, bool required);
  bool boolean(const nlohmann::json& obj, const std::string& path, const char* key, bool& out, bool required);
  // The array or object at `key`, or nullptr (an error unless it is missing and optional).
  const nlohmann::json* array(const nlohmann::json& obj, const std::string& path, const char* key, bool required);
  const nlohmann::json* object(const nlohmann::json& obj, const std::string& path, const char* key, bool required);

  static std::string field(const std::string& path, const char* key);
  static std::string index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

 private:
  template <class T>
  bool typed(const nlohmann::json& obj, const std::string& path, const char* key, T& out, bool required);
  const nlohmann::json* member(const nlohmann::json& obj, const std::string& path, const char* key, bool required);

  std::string what_;
  std::string source_;
  std::vector<std::string>& errors_;
  size_t count_ = 0;
};

}  // namespace gr
