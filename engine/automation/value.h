#pragma once
// Value: what the automation protocol carries into and out of game code (a JSON value without
// objects). Kept small so that game headers registering members never include a JSON library.
// - Integers are 64-bit and exact; a double never silently becomes an int.
// - Enums travel as their integer value (registry.h converts them).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace gr {

class Value {
 public:
  using Array = std::vector<Value>;

  Value() = default;  // null
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Value(T i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}

  bool isNull() const { return v_.index() == 0; }
  bool isBool() const { return v_.index() == 1; }
  bool isInt() const { return v_.index() == 2; }
  bool isDouble() const { return v_.index() == 3; }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return v_.index() == 4; }
  bool isArray() const { return v_.index() == 5; }

  // Accessors assume the matching is*() holds; asDouble() also reads an int.
  bool asBool() const { return std::get<bool>(v_); }
  std::int64_t asInt() const { return std::get<std::int64_t>(v_); }
  double asDouble() const { return isInt() ? static_cast<double>(asInt()) : std::get<double>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }
  const Array& asArray() const { return std::get<Array>(v_); }

  // "null", "bool", "int", "float", "string", "array": the words of error messages.
  const char* typeName() const;
  // Compact JSON-like text for messages ("\"abc\"", "[1, 2]"); long texts are cut.
  std::string describe() const;

  bool operator==(const Value& other) const { return v_ == other.v_; }

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array> v_;
};

}  // namespace gr
