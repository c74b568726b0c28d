#pragma once
// Placeholder: clip and state-graph data read from content/anim/.
#include <string>
namespace gr {
class AnimationLibrary {
 public:
  explicit AnimationLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

 private:
  std::string contentDir_;
};
}  // namespace gr
