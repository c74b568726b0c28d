#pragma once
// SoundBank: the synthesized PCM of the catalogue's sounds, made on first request and kept.
// - Thread-safe: a backend may warm it on a worker thread while the game starts.
// - Unknown ids give nullptr (the caller logs; the game carries on silently).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/sound_catalog.h"

namespace gr {

class SoundBank {
 public:
  const PcmBuffer* get(std::string_view id);
  // Synthesizes every sound of `kind` not made yet.
  void warm(SoundKind kind);
  bool ready(std::string_view id) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const PcmBuffer>, std::less<>> sounds_;
};

}  // namespace gr
