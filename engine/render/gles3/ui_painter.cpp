/*
 * Draws one UI frame with GL from queued labels and the scene's canvases. init() needs a current
 * context and shutdown() must run while it is still current; in between, drawTextAt() queues
 * labels for the next draw(). draw() first builds all quads on the CPU, which also bakes glyphs
 * into the atlas, then uploads the atlas and submits the quads. Labels are built before the
 * canvases and so lie under them. Buffers are kept between frames and only grow.
 */
#include "engine/render/gles3/ui_painter.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/gles3/ui_canvas_builder.h"
#include "engine/render/gles3/ui_text_mesher.h"
#include "engine/scene/scene.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/event_system.h"

namespace gr {

namespace {

// Describes one field of UiVertex. GL takes the data source from the buffer bound to
// GL_ARRAY_BUFFER at this moment and stores the result in the bound vertex array, so both must be
// bound first.
void attribute(GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized, sizeof(UiVertex), reinterpret_cast<const void*>(offset));
}

}  // namespace

UiPainter::UiPainter() = default;

UiPainter::~UiPainter() {
  // GL objects are released in shutdown(), while the context is still current.
}

bool UiPainter::init(std::string* error) {
  if (ready_) return true;
  font_ = Font::loadDefault(error);
  if (!font_) return false;
  // Every text of the game uses under 500 distinct glyphs and one screen a few dozen, so a
  // 1024 atlas holds them all (a full atlas starts afresh); 2048 cost 6 MB more, CPU and GPU.
  GlyphAtlasConfig atlasConfig;
  atlasConfig.width = atlasConfig.height = 1024;
  // Created in order of dependence: the mesher needs font and atlas, and the builder keeps a
  // reference to the mesher, so text_ must not be replaced while builder_ is in use.
  atlas_ = std::make_unique<GlyphAtlas>(*font_, atlasConfig);
  text_ = std::make_unique<UiTextMesher>(*font_, *atlas_);
  builder_ = std::make_unique<UiCanvasBuilder>(*text_);
  if (!shader_.build(error)) return false;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this index buffer binding, which is why submit() fills the index
  // buffer after binding only vao_. The GL_ARRAY_BUFFER binding is not remembered, so submit()
  // binds vbo_ itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x));
  attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u));
  // Normalized bytes reach the shader as 0..1, so 255 reads as 1.0.
  attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
  attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, line));
  // Reads kind, halfW, halfH and param as one vec4, and the next attribute takes the four floats
  // from outline on. Reordering these fields in UiVertex changes what the shader receives.
  attribute(4, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, kind));
  attribute(5, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, outline));
  glBindVertexArray(0);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->width(), atlas_->height(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlasGeneration_ = atlas_->generation() - 1;  // forces the first full upload

  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "Failed to create UI painter 'gl': GL error " + std::to_string(e);
    // Objects may exist at this point although ready_ is still false, so they are released before
    // reporting failure.
    shutdown();
    return false;
  }
  ready_ = true;
  return true;
}

void UiPainter::shutdown() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (texture_) glDeleteTextures(1, &texture_);
  vao_ = vbo_ = ibo_ = texture_ = 0;
  // The recorded capacities must go with the buffers. Otherwise, after a new init(), submit()
  // would take the fresh buffers for large enough and write into storage that was never allocated.
  vboBytes_ = iboQuads_ = 0;
  shader_.destroy();
  ready_ = false;
}

// Only queues the label, in screen pixels. The next draw() empties the queue whether or not it
// could draw, so a lasting label must be queued again for every frame.
void UiPainter::drawTextAt(glm::vec2 screenPos, const std::string& text, const LabelStyle& style) {
  if (!text.empty()) labels_.push_back({screenPos, text, style});
}

void UiPainter::drawTextAt(glm::vec2 screenPos, const std::string& text, float size, const glm::vec4& color) {
  LabelStyle style;
  style.size = size;
  style.color = color;
  drawTextAt(screenPos, text, style);
}

// Leaves labels_ untouched, because draw() may build the same frame twice.
void UiPainter::buildLabels() {
  for (const Label& label : labels_) {
    UiTextStyle style;
    style.layout.fontSize = label.style.size;
    style.layout.align = label.style.align;
    style.outline = label.style.outlineColor;
    // Caps the outline at a fifth of the font size: at size 20 it is at most 4 wide.
    style.outlineWidth = std::min(label.style.outlineWidth, label.style.size * 0.2f);
    style.bold = label.style.bold;
    // An anchor without size makes the layout's origin relative to the label's position alone.
    const UiRect anchor{label.position, glm::vec2(0.0f)};
    const std::vector<TextRun> runs = parseRichText(label.text, label.style.color);
    if (label.style.background.a > 0.0f) {
      // Lay out first to size the pill, then draw the text over it.
      const TextLayout layout = layoutText(*font_, runs, style.layout);
      const float pad = label.style.size * 0.35f;
      // Layout y grows downwards and screen y upwards, hence the subtractions. At size 20 the pad
      // is 7: a 100 by 24 text with origin (-50, -12) at (200, 300) gets a pill from (143, 284.5),
      // 114 by 31 in size.
      const UiRect pill{
          {label.position.x + layout.origin.x - pad, label.position.y - layout.origin.y - layout.size.y - pad * 0.5f},
          {layout.size.x + 2 * pad, layout.size.y + pad}};
      ShapeStyle s = ShapeStyle::solid(label.style.background);
      s.param = pill.size.y * 0.5f;
      geometry_.shape(UiShape::Box, glm::mat3(1.0f), pill, s);
    }
    text_->draw(geometry_, glm::mat3(1.0f), anchor, runs, style, nullptr);
  }
}

void UiPainter::buildFrame(Scene& scene, glm::vec2 screen) {
  // Starting from an empty list makes a second build in the same frame replace the first one.
  geometry_.clear();
  buildLabels();
  // Layout follows the UI's screen size; keep it on the size being drawn.
  EventSystem& ui = scene.engine().ui();
  if (ui.screenSize() != screen) ui.setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  builder_->build(scene, geometry_);
}

void UiPainter::draw(Scene& scene, int screenWidth, int screenHeight) {
  if (!ready_ || screenWidth <= 0 || screenHeight <= 0) {
    // Labels are dropped even when nothing can be drawn; otherwise the queue would keep growing
    // while the window has no size.
    labels_.clear();
    return;
  }
  const glm::vec2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  // Reset before building, so the flag tells about this frame only.
  text_->clearOverflow();
  buildFrame(scene, screen);
  if (text_->overflowed()) {
    // The atlas is full of glyphs from earlier screens: start it afresh and bake this one.
    atlas_->clear();
    text_->clearOverflow();
    // The whole frame is rebuilt, since quads from the first attempt hold texture coordinates of
    // the atlas as it was before the clear.
    buildFrame(scene, screen);
    // Warned once per painter, not per frame; the frame is still drawn with what was built.
    if (text_->overflowed() && !warnedFull_) {
      warnedFull_ = true;
      log::warning("ui", "Failed to bake glyphs 'atlas': one frame shows more glyphs than the atlas holds");
    }
  }
  text_->endFrame();
  labels_.clear();
  // Uploaded after building, which may have baked new glyphs, and before submit() samples the
  // texture.
  uploadAtlas();
  submit(screen);
}

void UiPainter::uploadAtlas() {
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are packed without padding. Under GL's default alignment of 4, a 37-byte row would be
  // read as 40 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A changed generation means the texture as a whole is out of date. The pending dirty rect is
  // taken and discarded because the full upload covers it.
  if (atlas_->generation() != atlasGeneration_) {
    atlasGeneration_ = atlas_->generation();
    (void)atlas_->takeDirty();
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_->width(), atlas_->height(), GL_RED, GL_UNSIGNED_BYTE,
                    atlas_->pixels().data());
    return;
  }
  const auto dirty = atlas_->takeDirty();
  if (!dirty || dirty->width <= 0 || dirty->height <= 0) return;
  // The rows of the dirty rect lie a full atlas width apart in memory. In a 1024-wide atlas, a
  // rect at (8, 2) starts at byte 2 * 1024 + 8 = 2056.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas_->width());
  const uint8_t* first = atlas_->pixels().data() + static_cast<size_t>(dirty->y) * atlas_->width() + dirty->x;
  glTexSubImage2D(GL_TEXTURE_2D, 0, dirty->x, dirty->y, dirty->width, dirty->height, GL_RED, GL_UNSIGNED_BYTE, first);
  // Back to GL's default, so later uploads in this context read their own rows correctly.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Quads in painter order, each run of one shader variant in one call: the order (and so the
// layering) is the same as one call for all of them.
void UiPainter::drawRuns(size_t firstQuad, size_t quadCount) {
  const std::vector<UiVertex>& vertices = geometry_.vertices();
  size_t runStart = firstQuad;
  auto variantOf = [&](size_t quad) {
    // One vertex is enough to choose the variant, as push() gives all four corners of a quad the
    // same kind and style values.
    return singleShader_ ? UiShader::Variant::Any : UiShader::variantOf(vertices[quad * 4]);
  };
  UiShader::Variant runVariant = variantOf(firstQuad);
  // Runs one step past the last quad to flush the final run. Variants A, A, B from quad 0 give 12
  // indices at byte 0, then 6 indices at byte 2 * 6 * 4 = 48. The range must hold at least one
  // quad; submit() skips empty segments.
  for (size_t q = firstQuad + 1; q <= firstQuad + quadCount; ++q) {
    const bool end = q == firstQuad + quadCount;
    const UiShader::Variant v = end ? runVariant : variantOf(q);
    if (!end && v == runVariant) continue;
    glUseProgram(shader_.program(runVariant));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((q - runStart) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(runStart * 6 * sizeof(uint32_t)));
    ++stats_.drawCalls;
    runStart = q;
    runVariant = v;
  }
}

void UiPainter::submit(glm::vec2 screen) {
  // Reset before the early return, so an empty frame reports zero draw calls instead of the
  // previous frame's.
  stats_ = {};
  stats_.quads = geometry_.quadCount();
  stats_.glyphsInAtlas = atlas_->glyphCount();
  if (geometry_.quadCount() == 0) return;

  glBindVertexArray(vao_);
  const size_t bytes = geometry_.vertices().size() * sizeof(UiVertex);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (bytes > vboBytes_) {
    // At least doubles, so a slowly growing UI reallocates rarely: with room for 1000 bytes, a
    // need of 1100 allocates 2000.
    vboBytes_ = std::max(bytes, vboBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), geometry_.vertices().data());
  if (geometry_.quadCount() > iboQuads_) {
    iboQuads_ = std::max<size_t>(geometry_.quadCount(), iboQuads_ * 2);
    indices_.resize(iboQuads_ * 6);
    // The indices depend only on the quad's number, so they are rewritten only when the buffer
    // grows. Quad 1 gets 4, 5, 6 and 4, 6, 7, two triangles sharing the diagonal from bottom-left
    // to top-right.
    for (size_t q = 0; q < iboQuads_; ++q) {
      const auto v = static_cast<uint32_t>(q * 4);
      const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
  }

  // Uniforms belong to a program, so every variant needs its own copy before drawRuns() switches
  // between them.
  for (int i = 0; i < UiShader::kVariantCount; ++i) {
    const auto v = static_cast<UiShader::Variant>(i);
    glUseProgram(shader_.program(v));
    glUniform2f(shader_.screenLocation(v), screen.x, screen.y);
    glUniform2f(shader_.atlasSizeLocation(v), static_cast<float>(atlas_->width()),
                static_cast<float>(atlas_->height()));
    glUniform1i(shader_.atlasLocation(v), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // This blend expects colour already multiplied by alpha, while UiVertex holds straight alpha, so
  // the multiplication has to happen in the shader.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiSegment& seg : geometry_.segments()) {
    if (seg.quadCount == 0) continue;
    if (seg.clip) {
      // An empty clip hides the whole segment, and glScissor rejects negative sizes.
      if (seg.clip->width <= 0 || seg.clip->height <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(seg.clip->x, seg.clip->y, seg.clip->width, seg.clip->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    drawRuns(seg.firstQuad, seg.quadCount);
  }
  // The scissor would also cut later drawing and clears in this context. Depth test and culling
  // stay off and blending stays on after the return.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace gr
