#pragma once
// Placeholder: the key-value preference store (SQLite backend in sqlite_prefs.h).
#include <string>
namespace gr {
class Prefs {
 public:
  virtual ~Prefs() = default;
};
class MemoryPrefs : public Prefs {};
}  // namespace gr
