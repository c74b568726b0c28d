#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/html_color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "platform/ads/local_ad_network.h"

namespace platform {
namespace {

constexpr const char* kAdLabel = "广告";
const glm::vec4 kWhite{1.0f};
const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};

glm::vec4 colorOf(const std::string& text, glm::vec4 fallback) { return gr::parseHtmlColor(text).value_or(fallback); }

// A UI child placed by anchors (reference pixels, y up).
gr::Node& place(gr::Node& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                glm::vec2 position, glm::vec2 size) {
  gr::Node& n = parent.createChild(name);
  gr::RectTransform& r = n.rectTransform();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return n;
}

gr::Node& fill(gr::Node& parent, const char* name) { return place(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}); }

gr::Image& image(gr::Node& n, const char* sprite, glm::vec4 color, glm::vec4 gradientTo = glm::vec4(0.0f)) {
  auto& img = n.addComponent<gr::Image>();
  img.sprite = sprite;
  img.color = color;
  img.gradientTo = gradientTo;
  img.cornerRadius = 18.0f;
  return img;
}

gr::Text& text(gr::Node& n, std::string value, float size, bool bold = false) {
  auto& t = n.addComponent<gr::Text>();
  t.text = std::move(value);
  t.fontSize = size;
  t.bold = bold;
  t.color = kWhite;
  t.outlineColor = glm::vec4(0, 0, 0, 0.6f);
  t.outlineWidth = 2.0f;
  return t;
}

// The small dark "广告" tag every creative carries.
void adTag(gr::Node& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize) {
  gr::Node& tag = place(parent, "AdLabel", anchor, anchor, anchor, position, size);
  image(tag, "rounded", kShade).raycastTarget = false;
  text(fill(tag, "Text"), kAdLabel, fontSize, true);
}

// The caption under a full-screen creative speaks to the player, in the game's language: a
// translated-label component when the game registered one (by its content type name, as
// scene files do), else the Chinese text. The network's name is for the log, not the player.
void caption(gr::Node& card, AdFormat format) {
  const bool rewarded = format == AdFormat::Rewarded;
  gr::Node& n = place(card, "AdNetwork", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -12}, {1000, 50});
  text(n, rewarded ? "看完视频领取奖励" : "感谢你的支持", 30);
  const char* kTranslated = "LanguageChild";
  if (!gr::ComponentRegistry::instance().has(kTranslated)) return;
  std::unique_ptr<gr::Component> label = gr::ComponentRegistry::instance().create(kTranslated);
  label->deserialize(nlohmann::json{{"key", rewarded ? "ad_caption_rewarded" : "ad_caption_thanks"}});
  n.addComponent(std::move(label));
}

bool isFull(AdFormat f) { return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen; }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void AdOverlay::awake() {
  if (!node().parent()) node().setPersistent(true);
}

void AdOverlay::update() {
  const double dt = time().unscaledDeltaTime;
  if (fullScreen_) {
    elapsed_ += dt;
    if (!finished_ && elapsed_ + 1e-9 >= fullScreen_->duration) {
      finished_ = true;
      refreshCountdown();
      if (fullScreen_->onFinished) fullScreen_->onFinished();
    } else if (!finished_) {
      refreshCountdown();
    }
    if (fullScreen_ && finished_ && fullScreen_->autoClose &&
        elapsed_ + 1e-9 >= fullScreen_->duration + kEndCardSeconds)
      endFullScreen(false);
  }
  if (network_) network_->tick(dt);
  guardViews();
}

namespace {

bool overlaps(const gr::UiRect& a, const gr::UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Every node that can be a control: a selectable with a graphic. Whether it is one now
// (shown, interactable, hit-testable) is asked at each use.
void collectControls(gr::Node& n, std::vector<AdOverlay::Control>& out) {
  auto* control = n.getComponent<gr::Selectable>();
  auto* graphic = n.getComponent<gr::Graphic>();
  if (control && graphic) out.push_back({&n, control, graphic});
  for (gr::Node* child : n.children()) collectControls(*child, out);
}

}  // namespace

// The walk over the game's canvases is redone only when the tree changed (nodes made, freed or
// moved, components added) or another set of canvases is shown: the gym has over a thousand
// nodes and a few dozen controls, and the rule runs every frame a banner is wanted. Shown or
// not is asked of each control at use, so a blinking hint does not start the walk again.
std::vector<gr::UiRect> AdOverlay::gameControls() {
  gr::EventSystem& ui = engine().ui();
  ui.updateLayout();
  const gr::Scene& scene = engine().scene();
  const uint64_t tree = scene.treeVersion();
  std::vector<gr::Canvas*> canvases = ui.canvases();
  if (!controlsValid_ || &scene != controlsScene_ || tree != controlsStructure_ || canvases != controlsCanvases_) {
    controls_.clear();
    for (gr::Canvas* canvas : canvases) {
      if (&canvas->node() == &node() || canvas->sortOrder >= kSortOrder) continue;
      collectControls(canvas->node(), controls_);
    }
    controlsScene_ = &scene;
    controlsStructure_ = tree;
    controlsCanvases_ = std::move(canvases);
    controlsValid_ = true;
  }
  std::vector<gr::UiRect> out;
  for (const Control& c : controls_)
    if (c.control->interactable && c.graphic->enabled && c.graphic->raycastTarget && c.node->activeInHierarchy())
      out.push_back(gr::laidOutScreenRectOf(*c.node));  // laid out above, once for all of them
  return out;
}

void AdOverlay::guardViews() {
  // The walk over the game's controls is paid only while some view wants the screen.
  if (std::none_of(views_.begin(), views_.end(), [](const auto& entry) { return entry.second.wanted; })) return;
  const std::vector<gr::UiRect> controls = fullScreen_ ? std::vector<gr::UiRect>{} : gameControls();
  // A collapse reports to the SDK, which may change the views: walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& [id, v] : views_) ids.push_back(id);
  for (int id : ids)
    if (auto it = views_.find(id); it != views_.end()) guardView(it->second, controls);
}

void AdOverlay::guardView(View& v, const std::vector<gr::UiRect>& controls) {
  if (!v.wanted || fullScreen_) {
    v.node->setActive(false);
    return;
  }
  auto covers = [&] {
    const gr::UiRect rect = viewRect(v);
    return std::any_of(controls.begin(), controls.end(), [&](const gr::UiRect& c) { return overlaps(rect, c); });
  };
  if (v.expanded && covers()) {
    v.node->setActive(false);
    if (v.onCollapse) v.onCollapse();  // the SDK answers with setViewExpanded(false)
    if (v.expanded) return;            // it would not: stay off screen until it collapses
  }
  v.node->setActive(!covers());  // switched only when the answer changes: no layout pass each frame
}

// Where the view stands on screen, shown or not. Laid out once per size, screen and state.
gr::UiRect AdOverlay::viewRect(View& v) {
  gr::EventSystem& ui = engine().ui();
  if (!v.rectValid || v.rectScreen != ui.screenSize()) {
    const bool shown = v.node->activeSelf();
    v.node->setActive(true);
    ui.updateLayout();
    v.rect = gr::screenRectOf(*v.node);
    v.node->setActive(shown);
    v.rectScreen = ui.screenSize();
    v.rectValid = true;
  }
  return v.rect;
}

void AdOverlay::onDestroy() {
  if (fullScreen_) engine().setPaused(pausedBefore_);
  fullScreen_.reset();
  views_.clear();
  if (network_) network_->overlayGone(this);
  network_ = nullptr;
}

// ---------------------------------------------------------------- full-screen ad

AdFormat AdOverlay::fullScreenFormat() const { return fullScreen_ ? fullScreen_->format : AdFormat::Interstitial; }

bool AdOverlay::showFullScreen(FullScreen ad) {
  if (fullScreen_ || !isFull(ad.format)) return false;
  fullScreen_ = std::make_unique<FullScreen>(std::move(ad));
  elapsed_ = 0.0;
  finished_ = false;
  pausedBefore_ = engine().paused();
  engine().setPaused(true);
  buildFullScreen();
  refreshCountdown();
  guardViews();  // topmost and alone
  return true;
}

void AdOverlay::buildFullScreen() {
  const FullScreen& ad = *fullScreen_;
  gr::Node& root = fill(node(), "AdFullScreen");
  root.setAsLastSibling();
  fullScreenNode_ = &root;
  image(root, "rect", colorOf(ad.creative.topColor, {1, 0.54f, 0, 1}),
        colorOf(ad.creative.bottomColor, {0.76f, 0.1f, 0.36f, 1}));

  gr::Node& card = place(root, "AdCreative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {1100, 560});
  image(card, "rounded", glm::vec4(1, 1, 1, 0.16f)).outlineColor = glm::vec4(1, 1, 1, 0.5f);
  card.addComponent<gr::Button>().onClick.addListener([this] { clickFullScreen(); });
  text(place(card, "AdTitle", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {1000, 150}), ad.creative.title, 110, true);
  gr::Node& icon = place(card, "AdIcon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {150, 150});
  image(icon, ad.format == AdFormat::Rewarded ? "icon/gift" : "icon/star", kWhite).raycastTarget = false;
  gr::Node& cta = place(card, "AdCallToAction", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 110});
  image(cta, "pill", glm::vec4(0.2f, 0.8f, 0.3f, 1)).raycastTarget = false;
  text(fill(cta, "Text"), "立即下载", 52, true);
  caption(card, ad.format);

  adTag(root, {0, 1}, {40, -40}, {180, 90}, 56);
  countdown_ = &text(place(root, "AdCountdown", {1, 1}, {1, 1}, {1, 1}, {-170, -40}, {560, 90}), "", 48, true);
  countdown_->align = gr::TextAlign::Right;

  gr::Node& close = place(root, "AdCloseButton", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {100, 100});
  image(close, "circle", kShade);
  close.addComponent<gr::Button>().onClick.addListener([this] { pressClose(); });
  image(fill(close, "Icon"), "icon/close", kWhite).raycastTarget = false;
  closeButton_ = &close;
}

void AdOverlay::refreshCountdown() {
  if (!fullScreen_ || !countdown_) return;
  const int left = std::max(0, static_cast<int>(std::ceil(fullScreen_->duration - elapsed_ - 1e-9)));
  const bool rewarded = fullScreen_->format == AdFormat::Rewarded;
  if (finished_)
    countdown_->text = rewarded ? "奖励已获得" : "";
  else
    countdown_->text = rewarded ? std::to_string(left) + " 秒后获得奖励" : std::to_string(left);
  // An interstitial can be closed only once it has run; a rewarded video at any time.
  if (auto* button = closeButton_->getComponent<gr::Button>()) button->interactable = rewarded || finished_;
  closeButton_->setActive(rewarded || finished_);
}

bool AdOverlay::pressClose() {
  if (!fullScreen_) return false;
  if (fullScreen_->format != AdFormat::Rewarded && !finished_) return false;
  endFullScreen(true);
  return true;
}

void AdOverlay::closeFullScreen() {
  if (fullScreen_) endFullScreen(false);
}

void AdOverlay::clickFullScreen() {
  if (fullScreen_ && fullScreen_->onClicked) fullScreen_->onClicked();
}

void AdOverlay::endFullScreen(bool /*pressedByPlayer*/) {
  std::unique_ptr<FullScreen> ad = std::move(fullScreen_);
  const bool finished = finished_;
  retire(fullScreenNode_);
  fullScreenNode_ = nullptr;
  countdown_ = nullptr;
  closeButton_ = nullptr;
  engine().setPaused(pausedBefore_);
  guardViews();  // the views it hid come back
  if (ad && ad->onClosed) ad->onClosed(finished);
}

void AdOverlay::retire(gr::Node* n) {
  if (!n) return;
  n->setName(n->name() + " (closed)");
  n->setActive(false);
  n->destroy();
}

// ---------------------------------------------------------------- banner views

int AdOverlay::createView(const ViewLayout& layout, std::function<void()> onClicked, std::function<void()> onCollapse) {
  const int id = nextView_++;
  View& v = views_[id];
  v.layout = layout;
  v.onClicked = std::move(onClicked);
  v.onCollapse = std::move(onCollapse);
  v.node = &node().createChild(layout.name);
  v.node->setActive(false);
  layoutView(v);
  buildViewContent(id, v);
  return id;
}

void AdOverlay::layoutView(View& v) {
  const glm::vec2 size = v.expanded && v.layout.expandedSize.y > 0.0f ? v.layout.expandedSize : v.layout.size;
  float y = 0.0f;
  switch (v.layout.position) {
    case BannerPosition::TopCenter: y = 1.0f; break;
    case BannerPosition::BottomCenter: y = 0.0f; break;
    case BannerPosition::Centered: y = 0.5f; break;
  }
  gr::RectTransform& r = v.node->rectTransform();
  const bool fullWidth = size.x <= 0.0f;
  r.anchorMin = {fullWidth ? 0.0f : 0.5f, y};
  r.anchorMax = {fullWidth ? 1.0f : 0.5f, y};
  r.pivot = {0.5f, y};
  r.anchoredPosition = {0.0f, 0.0f};
  r.sizeDelta = {fullWidth ? 0.0f : size.x, size.y};
  v.rectValid = false;
}

void AdOverlay::buildViewContent(int id, View& v) {
  gr::Node& n = *v.node;
  image(n, "rect", colorOf(v.layout.creative.topColor, {1, 0.54f, 0, 1}),
        colorOf(v.layout.creative.bottomColor, {0.76f, 0.1f, 0.36f, 1}));
  // Listeners look the view up by id: it may be gone by the time a click lands.
  n.addComponent<gr::Button>().onClick.addListener([this, id] {
    auto it = views_.find(id);
    if (it != views_.end() && it->second.onClicked) it->second.onClicked();
  });
  // Banners size their text by height; a tall view (the MREC) gets a card layout instead.
  const float h = v.layout.size.y;
  const float s = std::min(h, 112.0f);
  adTag(n, {0, 1}, {8, -8}, {s * 0.9f, s * 0.42f}, s * 0.28f);
  const bool tall = h > 200.0f;
  gr::Node& title =
      tall ? place(n, "AdTitle", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -s * 0.6f}, {v.layout.size.x - 40, 110})
           : place(n, "AdTitle", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * s, -8});
  gr::Text& t = text(title, v.layout.creative.title, tall ? 72.0f : s * 0.42f, true);
  t.bestFit = true;
  t.minSize = 16.0f;
  if (tall) {
    gr::Node& icon = place(n, "AdIcon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
    image(icon, "icon/star", kWhite).raycastTarget = false;
    gr::Node& cta = place(n, "AdCallToAction", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {320, 90});
    image(cta, "pill", glm::vec4(0.2f, 0.8f, 0.3f, 1)).raycastTarget = false;
    text(fill(cta, "Text"), "立即下载", 42, true);
  }
  if (!v.layout.caption.empty()) {
    gr::Node& caption = place(n, "AdCaption", {1, 0}, {1, 0}, {1, 0}, {-8, 4}, {s * 2.5f, s * 0.3f});
    text(caption, v.layout.caption, s * 0.22f).align = gr::TextAlign::BottomRight;
  }
  if (v.layout.expandedSize.y > 0.0f) {
    gr::Node& collapse = place(n, "AdCollapseButton", {1, 1}, {1, 1}, {1, 0}, {-8, 0}, {110, 64});
    image(collapse, "rounded", kShade);
    collapse.addComponent<gr::Button>().onClick.addListener([this, id] {
      auto it = views_.find(id);
      if (it != views_.end() && it->second.onCollapse) it->second.onCollapse();
    });
    image(fill(collapse, "Icon"), "icon/arrow_down", kWhite).raycastTarget = false;
    collapse.setActive(false);
  }
}

void AdOverlay::setViewVisible(int id, bool visible) {
  auto it = views_.find(id);
  if (it == views_.end()) return;
  it->second.wanted = visible;
  if (!visible) {
    it->second.node->setActive(false);
    return;
  }
  guardView(it->second, fullScreen_ ? std::vector<gr::UiRect>{} : gameControls());
}

void AdOverlay::setViewCreative(int id, const AdCreative& creative) {
  auto it = views_.find(id);
  if (it == views_.end()) return;
  View& v = it->second;
  v.layout.creative = creative;
  if (auto* img = v.node->getComponent<gr::Image>()) {
    img->color = colorOf(creative.topColor, img->color);
    img->gradientTo = colorOf(creative.bottomColor, img->gradientTo);
  }
  if (gr::Node* title = v.node->find("AdTitle"))
    if (auto* t = title->getComponent<gr::Text>()) t->text = creative.title;
}

void AdOverlay::setViewExpanded(int id, bool expanded) {
  auto it = views_.find(id);
  if (it == views_.end() || it->second.layout.expandedSize.y <= 0.0f) return;
  View& v = it->second;
  v.expanded = expanded;
  layoutView(v);
  if (gr::Node* collapse = v.node->find("AdCollapseButton")) collapse->setActive(expanded);
  // Taken off at once when it would cover a control; the next update collapses it.
  if (expanded && v.node->activeSelf()) {
    engine().ui().updateLayout();
    const gr::UiRect rect = gr::screenRectOf(*v.node);
    for (const gr::UiRect& c : gameControls())
      if (overlaps(rect, c)) {
        v.node->setActive(false);
        break;
      }
  }
}

void AdOverlay::destroyView(int id) {
  auto it = views_.find(id);
  if (it == views_.end()) return;
  retire(it->second.node);
  views_.erase(it);
}

bool AdOverlay::viewVisible(int id) const {
  auto it = views_.find(id);
  return it != views_.end() && it->second.wanted;
}

bool AdOverlay::viewOnScreen(int id) const {
  auto it = views_.find(id);
  return it != views_.end() && it->second.node->activeSelf();
}

bool AdOverlay::viewExpanded(int id) const {
  auto it = views_.find(id);
  return it != views_.end() && it->second.expanded;
}

gr::Node* AdOverlay::viewNode(int id) const {
  auto it = views_.find(id);
  return it == views_.end() ? nullptr : it->second.node;
}

}  // namespace platform
