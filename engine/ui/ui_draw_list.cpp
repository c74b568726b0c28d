/*
 * Walks each canvas's node tree and flattens its visible graphics into a list of draw items. Each
 * canvas gets one Walk, shared by its whole tree, and a Context passed by value, so alpha, clip
 * and transform changes reach a node's subtree but not its siblings. Layout must be current before
 * the walk, because rects are read straight from the nodes.
 */
#include "engine/ui/ui_draw_list.h"

#include <utility>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace gr {

namespace {

struct Walk {
  std::vector<UiDrawItem>& out;
  std::vector<std::pair<const Graphic*, glm::vec4>> tints;  // from selectables met so far
  float scale = 1.0f;
  int sortOrder = 0;
};

struct Context {
  UiSpace space;
  float alpha = 1.0f;
  bool clipped = false;
  UiRect clip;
  const Node* mask = nullptr;
};

// Keeps p fixed: with p.x = 10 and k = 0.9 the shift is 1, so 10 stays 10 and 20 becomes 19.
glm::mat3 scaleAbout(glm::vec2 p, float k) {
  glm::mat3 m(1.0f);
  m[0][0] = m[1][1] = k;
  m[2] = glm::vec3(p * (1.0f - k), 1.0f);
  return m;
}

// The first match wins when several selectables target one graphic; a graphic targeted by none met
// so far gets white, which changes nothing.
glm::vec4 tintOf(const Walk& w, const Graphic* g) {
  for (const auto& [graphic, tint] : w.tints)
    if (graphic == g) return tint;
  return glm::vec4(1.0f);
}

void visit(Walk& w, const Node& node, Context ctx) {
  if (!node.activeInHierarchy() || node.destroyed()) return;
  if (auto* group = node.getComponent<CanvasGroup>()) ctx.alpha *= group->alpha;
  if (ctx.alpha <= 0.0f) return;
  // Runs before the graphics loop, so a selectable's tint and press scale already apply to
  // graphics on its own node. A target visited earlier in the walk would get no tint.
  for (const auto& c : node.components())
    if (auto* s = dynamic_cast<const Selectable*>(c.get())) {
      if (const Graphic* g = s->graphic()) w.tints.emplace_back(g, s->tint());
      if (const float k = s->feedbackScale(); k != 1.0f) {
        const glm::vec2 pivot = node.rect ? node.rect->pivot : glm::vec2(0.5f);
        ctx.space.toCanvas = ctx.space.toCanvas * scaleAbout(ctx.space.rect.min + ctx.space.rect.size * pivot, k);
      }
    }
  const Mask* mask = node.getComponent<Mask>();
  for (const auto& c : node.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || !g->enabled || (mask && !mask->showMaskGraphic)) continue;
    UiDrawItem item;
    item.node = &node;
    item.graphic = g;
    item.image = dynamic_cast<const Image*>(g);
    item.text = dynamic_cast<const Text*>(g);
    item.rect = ctx.space.rect;
    glm::mat3 toScreen(1.0f);
    toScreen[0][0] = toScreen[1][1] = w.scale;
    item.toScreen = toScreen * ctx.space.toCanvas;
    item.tint = tintOf(w, g);
    item.groupAlpha = ctx.alpha;
    item.color = g->color * item.tint;
    item.color.a *= ctx.alpha;
    item.canvasScale = w.scale;
    item.clipped = ctx.clipped;
    item.clip = ctx.clip;
    item.mask = ctx.mask;
    item.sortOrder = w.sortOrder;
    // A see-through image may still draw its outline.
    const bool outlined = item.image && item.image->outlineWidth > 0.0f && item.image->outlineColor.a > 0.0f;
    // Text stays even at zero colour alpha, because its tags can supply visible colours.
    if (item.color.a > 0.0f || item.text || (outlined && ctx.alpha > 0.0f)) w.out.push_back(item);
  }
  // Set after this node's own items are pushed, so a mask clips its children but not its own
  // graphic.
  if (mask || node.getComponent<RectMask>()) {
    const UiRect bounds = transformBounds(ctx.space.toCanvas, ctx.space.rect);
    const UiRect screen{bounds.min * w.scale, bounds.size * w.scale};
    ctx.clip = ctx.clipped ? ctx.clip.intersect(screen) : screen;
    ctx.clipped = true;
    ctx.mask = &node;
  }
  for (const Node* child : node.children()) {
    Context next = ctx;
    next.space = childSpace(*child, ctx.space);
    visit(w, *child, next);
  }
}

}  // namespace

void collectUiDrawList(EventSystem& ui, std::vector<UiDrawItem>& out) {
  out.clear();
  ui.updateLayout();
  for (Canvas* canvas : ui.canvases()) {
    Walk w{out, {}, canvas->scaleFor(ui.screenSize()), canvas->sortOrder};
    Context ctx;
    ctx.space = canvasRootSpace(canvas->sizeFor(ui.screenSize()));
    visit(w, canvas->node(), ctx);
  }
}

}  // namespace gr
