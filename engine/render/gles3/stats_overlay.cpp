/*
 * Times the gap between successive draws, keeps the latest in a ring, and shows them as coloured
 * bars plus a line of text. draw() records a sample first, then, if visible, has drawBars() build
 * the strip as triangles and passes summary() to the text sink. Both read the same ring, where
 * next_ is the slot to be written next and so the oldest sample.
 */
#include "engine/render/gles3/stats_overlay.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/frame_data.h"
#include "engine/render/gles3/gl_program.h"
#include "engine/render/gles3/gl_shaders.h"
#include "engine/render/renderer.h"

namespace gr {

namespace {
constexpr size_t kFrames = 120;
// Bars and strip are measured in pixels: 120 bars of 2 make it 240 wide.
constexpr float kBarWidth = 2.0f, kMaxMs = 50.0f, kHeight = 60.0f, kMargin = 10.0f;
}  // namespace

StatsOverlay::StatsOverlay(const Renderer& renderer) : renderer_(renderer), frames_(kFrames, 0.0f) {}

StatsOverlay::~StatsOverlay() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::string StatsOverlay::summary() const {
  // The newest sample sits just before next_. Adding kFrames first keeps the unsigned sum from
  // wrapping: next_ 0 gives slot 119.
  const float last = frames_[(next_ + kFrames - 1) % kFrames];
  float sum = 0.0f;
  int n = 0;
  // Slots still at zero have not been filled yet, and counting them would pull the mean down
  // during the first 120 frames.
  for (float f : frames_)
    if (f > 0.0f) {
      sum += f;
      ++n;
    }
  const float mean = n ? sum / static_cast<float>(n) : 0.0f;
  const RenderStats s = renderer_.stats();
  char line[160];
  // The rate comes from the mean, so it stays steady, while the milliseconds are the last frame's
  // alone: a mean of 20 ms reads 50 fps.
  std::snprintf(line, sizeof(line), "%.0f fps  %.1f ms  %d draws  %.1fk tris", mean > 0.0f ? 1000.0f / mean : 0.0f,
                static_cast<double>(last), s.drawCalls, static_cast<double>(s.triangles) / 1000.0);
  return line;
}

void StatsOverlay::draw(Scene&, const OverlayContext& context) {
  const auto now = std::chrono::steady_clock::now();
  // The first draw has no earlier time to measure from, so it only stores its own.
  if (last_.time_since_epoch().count() != 0) {
    frames_[next_] = std::chrono::duration<float, std::milli>(now - last_).count();
    next_ = (next_ + 1) % kFrames;
  }
  last_ = now;
  // Sampling comes before this test, so the history is already there when a hidden overlay is
  // switched on.
  if (!visible_) return;
  drawBars(context.drawable);
  if (textSink)
    textSink({kMargin, static_cast<float>(context.drawable.y) - kHeight - kMargin - 22.0f}, summary(), 18.0f);
}

void StatsOverlay::drawBars(glm::ivec2 drawable) {
  if (!program_) {
    program_ = std::make_unique<GlProgram>();
    std::string error;
    if (!program_->build("stats", shaders::kColorVertex, shaders::kColorFragment, &error)) {
      log::warning("render", error);
      visible_ = false;
      return;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The colour is read straight after the position, so LineVertex must keep its vec3 first and
    // its vec4 next to it.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
  }
  std::vector<LineVertex> v;
  const float top = static_cast<float>(drawable.y) - kMargin, bottom = top - kHeight;
  auto rect = [&](float x0, float y0, float x1, float y1, glm::vec4 c) {
    const LineVertex a{{x0, y0, 0}, c}, b{{x1, y0, 0}, c}, d{{x1, y1, 0}, c}, e{{x0, y1, 0}, c};
    v.insert(v.end(), {a, b, d, a, d, e});
  };
  rect(kMargin - 4, bottom - 4, kMargin + kBarWidth * kFrames + 4, top + 4, {0.05f, 0.06f, 0.1f, 0.6f});
  // 16.7 of 50 ms puts the line about 20 pixels above the bottom of the 60 pixel strip.
  const float budget = bottom + kHeight * (16.7f / kMaxMs);
  for (size_t i = 0; i < kFrames; ++i) {
    // Reading from next_ onwards puts the oldest frame at the left and the newest at the right.
    const float ms = frames_[(next_ + i) % kFrames];
    const glm::vec4 c = ms < 16.7f   ? glm::vec4(0.3f, 0.9f, 0.4f, 0.9f)
                        : ms < 33.3f ? glm::vec4(1.0f, 0.75f, 0.2f, 0.9f)
                                     : glm::vec4(1.0f, 0.3f, 0.3f, 0.9f);
    const float x = kMargin + kBarWidth * static_cast<float>(i);
    // Half a pixel is left as a gap between bars. A 25 ms frame stands 30 pixels high, and
    // anything over 50 ms stops at the full 60.
    rect(x, bottom, x + kBarWidth - 0.5f, bottom + kHeight * std::min(ms / kMaxMs, 1.0f), c);
  }
  rect(kMargin, budget, kMargin + kBarWidth * kFrames, budget + 1.0f, {1, 1, 1, 0.7f});  // the 60 fps line
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(drawable.x), 0.0f, static_cast<float>(drawable.y));
  program_->use();
  glUniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(ortho));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(LineVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  glBindVertexArray(0);
}

}  // namespace gr
