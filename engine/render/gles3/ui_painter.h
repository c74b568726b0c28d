#pragma once
// UiPainter: draws the UI (every active Canvas) and world-space labels with one shader, one
// vertex buffer per frame and the glyph atlas as the only texture: one draw call per clip
// rectangle and run of quads of one shader variant (ui_shader.h), a few dozen for a HUD.
// Use (the 3D renderer, at the end of its frame, GL context current):
//   painter.init(&error);                          // once: font, atlas, shader, buffers
//   painter.drawTextAt({x, y}, "+5", style);       // any number of labels, during the frame
//   painter.draw(scene, width, height);            // labels first (under the UI), then canvases
// - Screen coordinates are pixels from the bottom-left corner (GL window coordinates).
// - draw() leaves blending on (premultiplied), depth test, culling and scissor off, and
//   binds its own program, vertex array and texture unit 0.
// - What each sprite id and fill draws: ui_canvas_builder.h; the icons: ui_icons.h.
#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gles3/ui_geometry.h"
#include "engine/render/gles3/ui_shader.h"
#include "engine/ui/text.h"

namespace gr {

class Scene;
class Font;
class GlyphAtlas;
class UiTextMesher;
class UiCanvasBuilder;

struct LabelStyle {
  float size = 24.0f;  // em size, screen pixels
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.0f};         // alpha 0: none
  float outlineWidth = 0.0f;            // screen pixels (at most a fifth of the size)
  glm::vec4 background{0.0f};           // alpha 0: none; else a pill behind the text
  TextAlign align = TextAlign::Center;  // about the anchor point
  bool bold = false;
};

struct UiPainterStats {
  size_t quads = 0;
  size_t drawCalls = 0;
  size_t glyphsInAtlas = 0;
};

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Loads the CJK font and creates the GL objects. False with the reason in `error` (a missing
  // font names the Debian package fonts-wqy-microhei).
  bool init(std::string* error);
  bool ready() const { return ready_; }

  // Queues a label (colour tags of Text are honoured) for the next draw().
  void drawTextAt(glm::vec2 screenPos, const std::string& text, const LabelStyle& style);
  void drawTextAt(glm::vec2 screenPos, const std::string& text, float size, const glm::vec4& color);
  // Draws the queued labels, then every active canvas of `scene`; clears the queue.
  void draw(Scene& scene, int screenWidth, int screenHeight);
  // Frees the GL objects (call with the context current, before it goes).
  void shutdown();

  // Draws every quad with the shader of all shapes (tests hold the cheaper variants to it).
  void setSingleShader(bool single) { singleShader_ = single; }

  const UiPainterStats& stats() const { return stats_; }
  const UiGeometry& lastGeometry() const { return geometry_; }
  const Font* font() const { return font_.get(); }

 private:
  struct Label {
    glm::vec2 position;
    std::string text;
    LabelStyle style;
  };
  void buildFrame(Scene& scene, glm::vec2 screen);
  void buildLabels();
  void uploadAtlas();
  void submit(glm::vec2 screen);
  void drawRuns(size_t firstQuad, size_t quadCount);

  std::unique_ptr<Font> font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<UiTextMesher> text_;
  std::unique_ptr<UiCanvasBuilder> builder_;
  UiShader shader_;
  UiGeometry geometry_;
  std::vector<Label> labels_;
  std::vector<uint32_t> indices_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0;
  size_t vboBytes_ = 0, iboQuads_ = 0;
  uint32_t atlasGeneration_ = 0;
  bool ready_ = false;
  bool warnedFull_ = false;
  bool singleShader_ = false;
  UiPainterStats stats_;
};

}  // namespace gr
