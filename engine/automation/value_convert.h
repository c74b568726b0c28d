/*
 * Converts between Value and C++ types through one Convert specialization per kind of type, picked
 * at compile time. A from() checks the kind of value first, then its range, and a scalar is
 * written to out only once it is accepted. A false return with why untouched means the wrong kind,
 * while a filled why means the kind fitted but the content did not. mismatchText joins both into
 * one message. Signature and DropFirst recover a callable's parameter types as a tuple.
 */
#pragma once
// Conversions between gr::Value and the C++ types game members use, for registry.h.
// - bool <- bool only; integers <- an int in range (or a float with an integral value);
//   float/double <- a number the type holds (never infinity); std::string <- string;
//   enums <- int; std::vector<T> <- array.
// - A mismatch is refused, never guessed: the caller names the parameter and the expected type.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/automation/value.h"

namespace gr::automation {

template <class T>
struct Convert {
  // The condition depends on T, so it fires only when an unsupported type is actually used; a
  // plain false could stop every build that includes this header.
  static_assert(sizeof(T) == 0, "no automation conversion for this type: register a lambda that converts it");
};

template <>
struct Convert<bool> {
  static std::string name() { return "bool"; }
  static Value to(bool b) { return b; }
  static bool from(const Value& v, bool& out, std::string*) {
    if (!v.isBool()) return false;
    out = v.asBool();
    return true;
  }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct Convert<T> {
  static std::string name() {
    if constexpr (std::same_as<T, std::int64_t>)
      return "int64";
    else if constexpr (std::same_as<T, int>)
      return "int";
    else
      return std::is_signed_v<T> ? "int" + std::to_string(8 * sizeof(T)) : "uint" + std::to_string(8 * sizeof(T));
  }
  static Value to(T i) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      // Value holds signed 64-bit integers, so a larger unsigned one goes out as a double, which
      // may round: 2^64-1 becomes 18446744073709551616.
      if (i > static_cast<T>(std::numeric_limits<std::int64_t>::max())) return static_cast<double>(i);
    }
    return static_cast<std::int64_t>(i);
  }
  static bool from(const Value& v, T& out, std::string* why) {
    std::int64_t i = 0;
    if (v.isInt()) {
      i = v.asInt();
    } else if (v.isDouble() && std::isfinite(v.asDouble()) && std::trunc(v.asDouble()) == v.asDouble() &&
               std::abs(v.asDouble()) < 9.2e18) {
      // The bound in the test sits just below 2^63 (about 9.223e18), because casting a double
      // outside the int64 range is undefined. So 3.0 gives 3, while 3.5 and 1e19 are refused with
      // why left alone.
      i = static_cast<std::int64_t>(v.asDouble());
    } else {
      return false;
    }
    if (!inRange(i)) {
      if (why) *why = "out of range for " + name();
      return false;
    }
    out = static_cast<T>(i);
    return true;
  }
  static bool inRange(std::int64_t i) {
    if constexpr (std::is_signed_v<T>) {
      return i >= std::int64_t{std::numeric_limits<T>::min()} && i <= std::int64_t{std::numeric_limits<T>::max()};
    } else {
      // The sign is tested first: cast to unsigned, -1 would become 2^64-1 and pass for uint64.
      return i >= 0 && static_cast<std::uint64_t>(i) <= std::uint64_t{std::numeric_limits<T>::max()};
    }
  }
};

template <std::floating_point T>
struct Convert<T> {
  static std::string name() { return std::same_as<T, float> ? "float" : "double"; }
  static Value to(T d) { return static_cast<double>(d); }
  static bool from(const Value& v, T& out, std::string* why) {
    if (!v.isNumber()) return false;
    const double d = v.asDouble();
    // The limit is compared as double before narrowing: 1e39 is finite as a double but above
    // float's maximum of about 3.4e38.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      if (why) *why = "out of range for " + name();  // it would turn into infinity
      return false;
    }
    out = static_cast<T>(d);
    return true;
  }
};

template <>
struct Convert<std::string> {
  static std::string name() { return "string"; }
  static Value to(const std::string& s) { return s; }
  static bool from(const Value& v, std::string& out, std::string*) {
    if (!v.isString()) return false;
    out = v.asString();
    return true;
  }
};

template <>
struct Convert<const char*> {
  static std::string name() { return "string"; }
  // Only to() exists, so this type can be returned but not read from a Value. A null pointer
  // becomes a null Value, because building a std::string from it is undefined.
  static Value to(const char* s) { return s ? Value(s) : Value(); }
};

template <class T>
requires std::is_enum_v<T>
struct Convert<T> {
  using Under = std::underlying_type_t<T>;
  static std::string name() { return "int (enum)"; }
  static Value to(T e) { return static_cast<Under>(e); }
  static bool from(const Value& v, T& out, std::string* why) {
    Under u{};
    // The range check is that of the underlying type; a number that matches no enumerator is still
    // accepted.
    if (!Convert<Under>::from(v, u, why)) return false;
    out = static_cast<T>(u);
    return true;
  }
};

template <class T>
struct Convert<std::vector<T>> {
  static std::string name() { return "array of " + Convert<T>::name(); }
  static Value to(const std::vector<T>& list) {
    Value::Array out;
    out.reserve(list.size());
    for (const T& item : list) out.push_back(Convert<T>::to(item));
    return out;
  }
  static bool from(const Value& v, std::vector<T>& out, std::string* why) {
    if (!v.isArray()) return false;
    // Items are appended as they convert, so after a failure out has lost its old content and
    // holds only those before the bad one.
    out.clear();
    out.reserve(v.asArray().size());
    for (size_t i = 0; i < v.asArray().size(); ++i) {
      T item{};
      std::string inner;
      if (!Convert<T>::from(v.asArray()[i], item, &inner)) {
        if (why) {
          *why = "item " + std::to_string(i) + " is " + v.asArray()[i].typeName() + ' ' + v.asArray()[i].describe();
          // [1, 300] read as uint8 items gives "item 1 is int 300 (out of range for uint8)"; for
          // an item of the wrong kind inner stays empty and no brackets are added.
          if (!inner.empty()) *why += " (" + inner + ')';
        }
        return false;
      }
      out.push_back(std::move(item));
    }
    return true;
  }
};

template <>
struct Convert<Value> {
  static std::string name() { return "any"; }
  static Value to(const Value& v) { return v; }
  static bool from(const Value& v, Value& out, std::string*) {
    out = v;
    return true;
  }
};

// "expects int, got string \"abc\"" (with the reason when the type fitted but the value did not).
template <class T>
std::string mismatchText(const Value& got, const std::string& why) {
  std::string text = "expects " + Convert<T>::name() + ", got " + got.typeName();
  if (!got.isNull()) text += ' ' + got.describe();
  if (!why.empty()) text += " (" + why + ')';
  return text;
}

// Parameter and return types of lambdas, function pointers and member function pointers.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};

// The specializations below strip the class, const and noexcept and inherit from this one.
// Arguments are decayed so that a const std::string& parameter becomes a std::string the tuple can
// own; Return keeps its reference.
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Return = R;
  using Args = std::tuple<std::decay_t<A>...>;
  static constexpr size_t arity = sizeof...(A);
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (*)(A...)> {};

// Drops the leading `T&` of a controller lambda's parameters: fn(T&, int) -> (int).
template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
  using type = std::tuple<Rest...>;
};

}  // namespace gr::automation
