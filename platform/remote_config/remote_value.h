#pragma once
// RemoteValue: one value of the remote configuration, carried as the text the service sent
// (a number as its digits, a boolean as "true"/"false", an object as its JSON text).
// - Readings never throw: a value that does not read as asked logs
//   "Failed to read remote value '<key>': ..." and gives nothing, so the caller's default stays.
// - readLong/readBool assign only a good reading: `value.readLong(common::inter_ad_capping_time)`.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace platform {

class RemoteValue {
 public:
  enum class Source { Static, Remote };  // Static: the key is not in the configuration

  RemoteValue() = default;
  RemoteValue(std::string key, std::string text, Source source = Source::Remote)
      : key_(std::move(key)), text_(std::move(text)), source_(source) {}

  const std::string& key() const { return key_; }
  Source source() const { return source_; }
  const std::string& stringValue() const { return text_; }

  // A whole number ("30", "30.0", " 30 "); "30.5", "abc" and "" read as nothing.
  std::optional<std::int64_t> longValue() const;
  std::optional<double> doubleValue() const;
  // "true"/"1"/"yes"/"on"/"t"/"y" and "false"/"0"/"no"/"off"/"f"/"n", any case.
  std::optional<bool> booleanValue() const;

  // Assigns the whole number to an int or float target when it reads and fits; otherwise the
  // target keeps its value (logged with the key). True when assigned.
  template <class T>
  requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)bool readLong(T& target) const {
    const std::optional<std::int64_t> v = longValue();
    if (!v) return false;
    if constexpr (std::is_integral_v<T>) {
      constexpr bool capped = std::numeric_limits<T>::max() <= std::numeric_limits<std::int64_t>::max();
      if (*v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (capped && *v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))) {
        logOutOfRange();
        return false;
      }
    }
    target = static_cast<T>(*v);
    return true;
  }
  // As above, and only a value within [min, max] is assigned; one outside it logs
  // "Failed to read remote value '<key>': '-5' is outside 0..86400; the default stays".
  template <class T>
  requires std::is_arithmetic_v<T> &&
      (!std::is_same_v<T, bool>)bool readLong(T& target, std::int64_t min, std::int64_t max) const {
    const std::optional<std::int64_t> v = longValue();
    if (!v) return false;
    if (*v < min || *v > max) {
      logOutside(min, max);
      return false;
    }
    T within = target;
    if (!readLong(within)) return false;
    target = within;
    return true;
  }
  bool readBool(bool& target) const;

 private:
  void logOutOfRange() const;
  void logOutside(std::int64_t min, std::int64_t max) const;

  std::string key_;
  std::string text_;
  Source source_ = Source::Static;
};

}  // namespace platform
