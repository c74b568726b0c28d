#include "engine/audio/sound_bank.h"

namespace gr {

const PcmBuffer* SoundBank::get(std::string_view id) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = sounds_.find(id); it != sounds_.end()) return it->second.get();
  }
  const SoundSpec* spec = findSound(id);
  if (!spec) return nullptr;
  // Synthesized outside the lock: a worker warming music must not stall an effect.
  auto pcm = std::make_shared<const PcmBuffer>(synthesize(*spec));
  std::lock_guard lock(mutex_);
  return sounds_.emplace(spec->id, std::move(pcm)).first->second.get();
}

void SoundBank::warm(SoundKind kind) {
  for (const SoundSpec& spec : soundCatalog())
    if (spec.kind == kind) get(spec.id);
}

bool SoundBank::ready(std::string_view id) const {
  std::lock_guard lock(mutex_);
  return sounds_.find(id) != sounds_.end();
}

}  // namespace gr
