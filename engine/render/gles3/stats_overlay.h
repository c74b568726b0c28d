#pragma once
// StatsOverlay: the F3 frame-time overlay. A strip of bars in the top-left corner, one per
// recent frame (green under 16.7 ms, amber under 33 ms, red above), and a line of numbers
// (fps, frame ms, draw calls, triangles) handed to a text sink, normally the UI painter:
//   auto stats = std::make_unique<StatsOverlay>(renderer);
//   stats->textSink = [&painter](glm::vec2 at, const std::string& s, float px) {
//     painter.drawTextAt(at, s, px, glm::vec4(1.0f)); };
//   window->onToggleStats = [s = stats.get()] { s->toggle(); };
//   renderer.addOverlay(std::move(stats));   // before the UI pass, so the text lands this frame
// Frame time is the wall time between two draws of the overlay.
#include <chrono>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gles3/overlay_pass.h"

namespace gr {

class Renderer;
class GlProgram;

class StatsOverlay final : public OverlayPass {
 public:
  explicit StatsOverlay(const Renderer& renderer);
  ~StatsOverlay() override;

  void toggle() { visible_ = !visible_; }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  // Bottom-left origin, pixel size of the text.
  std::function<void(glm::vec2 position, const std::string& text, float pixels)> textSink;

  void draw(Scene& scene, const OverlayContext& context) override;
  // The summary line the sink receives ("60 fps  16.4 ms  35 draws  41k tris").
  std::string summary() const;

 private:
  void drawBars(glm::ivec2 drawable);

  const Renderer& renderer_;
  bool visible_ = false;
  std::vector<float> frames_;  // ms, ring buffer
  size_t next_ = 0;
  std::chrono::steady_clock::time_point last_{};
  std::unique_ptr<GlProgram> program_;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace gr
