/*
 * Draws the simulated icon ad as a small tree of UI nodes: a root with its own canvas, and below
 * it a clickable disc carrying a glyph and a tag. create() builds the root once, while showIcon()
 * builds a new disc for each ad and hideIcon() destroys it. icon_ is the shared state: it is set
 * while a disc is up and cleared before the owner hears onGone.
 */
#include "platform/audioads/icon_ad_view.h"

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/html_color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace platform {
namespace {

// Anchor and pivot of a corner, and the sign that moves an offset inwards.
struct CornerFrame {
  // Y grows upwards, so {1, 1} is the top right. There, offsets of 10 and 10 times inward {-1, -1}
  // give the position (-10, -10), which lies inside the window.
  glm::vec2 anchor;
  glm::vec2 inward;
};

CornerFrame frameOf(IconAdCorner corner) {
  switch (corner) {
    case IconAdCorner::TopLeft: return {{0, 1}, {1, -1}};
    case IconAdCorner::BottomLeft: return {{0, 0}, {1, 1}};
    case IconAdCorner::BottomRight: return {{1, 0}, {-1, 1}};
    case IconAdCorner::TopRight: break;
  }
  return {{1, 1}, {-1, -1}};
}

gr::Node& child(gr::Node& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  gr::Node& n = parent.createChild(name);
  gr::RectTransform& r = n.rectTransform();
  // The same point serves as anchor and pivot, so position is the distance between that point of
  // the child and the matching point of its parent.
  r.anchorMin = anchor;
  r.anchorMax = anchor;
  r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return n;
}

}  // namespace

IconAdView& IconAdView::create(gr::Scene& scene) {
  gr::Node& root = scene.createNode(kNodeName);
  root.setPersistent(true);
  gr::RectTransform& r = root.rectTransform();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  root.addComponent<gr::Canvas>().sortOrder = kSortOrder;
  return root.addComponent<IconAdView>();
}

void IconAdView::showIcon(const IconAdLayout& layout, const AdCreative& creative, std::function<void()> onClick) {
  hideIcon();
  const CornerFrame f = frameOf(layout.corner);
  const float side = static_cast<float>(layout.size);
  const glm::vec2 offset{static_cast<float>(layout.offsetX), static_cast<float>(layout.offsetY)};
  gr::Node& icon = child(node(), kIconName, f.anchor, f.inward * offset, {side, side});
  icon_ = &icon;
  auto& disc = icon.addComponent<gr::Image>();
  disc.sprite = "circle";
  // A colour that cannot be parsed falls back to a fixed one, so the disc is still drawn.
  disc.color = gr::parseHtmlColor(creative.topColor).value_or(glm::vec4(1.0f, 0.54f, 0.0f, 1.0f));
  disc.gradientTo = gr::parseHtmlColor(creative.bottomColor).value_or(glm::vec4(0.76f, 0.1f, 0.36f, 1.0f));
  disc.outlineColor = glm::vec4(1.0f);
  disc.outlineWidth = 3.0f;
  icon.addComponent<gr::Button>().onClick.addListener([fn = std::move(onClick)] {
    if (fn) fn();
  });

  // The parts scale with the icon: at a side of 80 the glyph is 40 wide and raised by 4.8, and the
  // tag is 44.8 by 20.8 and hangs 6.4 below the disc's lower edge.
  gr::Node& glyph = child(icon, "Glyph", {0.5f, 0.5f}, {0, side * 0.06f}, {side * 0.5f, side * 0.5f});
  auto& g = glyph.addComponent<gr::Image>();
  g.sprite = "icon/gift";
  // The glyph, tag and label ignore the pointer so that a click on them reaches the disc's button.
  g.raycastTarget = false;

  gr::Node& tag = child(icon, "AdLabel", {0.5f, 0.0f}, {0, -side * 0.08f}, {side * 0.56f, side * 0.26f});
  auto& shade = tag.addComponent<gr::Image>();
  shade.sprite = "rounded";
  shade.cornerRadius = side * 0.1f;
  shade.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.6f);
  shade.raycastTarget = false;
  gr::Node& label = tag.createChild("Text");
  label.rectTransform().anchorMin = {0, 0};
  label.rectTransform().anchorMax = {1, 1};
  label.rectTransform().sizeDelta = {0, 0};
  auto& t = label.addComponent<gr::Text>();
  t.text = "广告";
  t.fontSize = side * 0.18f;
  t.bold = true;
  t.color = glm::vec4(1.0f);
  t.raycastTarget = false;
}

void IconAdView::hideIcon() {
  if (!icon_) return;
  icon_->destroy();
  icon_ = nullptr;
}

void IconAdView::onDestroy() {
  icon_ = nullptr;
  if (onGone) onGone();
}

}  // namespace platform
