/*
 * Lays out the UI, finds the node under a pointer and delivers touches to the handlers there.
 * processInput first hands Input the screen and scale, then dispatches each pending UI event, then
 * runs the joysticks. Every hit test calls updateLayout first, so it sees current rects, and walks
 * the root canvases from front to back. A press remembers its handlers per touch id, and later
 * moves and the release go to those and not to whatever lies underneath. Canvases, layout groups,
 * drivers and joysticks are held as raw pointers, so they must unregister before they die.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/virtual_joystick.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_driver.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_layout.h"

namespace gr {

namespace {

bool clips(const Node& n) { return n.getComponent<Mask>() || n.getComponent<RectMask>(); }

bool isTarget(const Node& n) {
  for (const auto& c : n.components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled && g->raycastTarget) return true;
  return false;
}

// Depth-first search for the topmost target at `p`, given in canvas units. Children are tried last
// to first and before the node itself, since later ones lie on top. A point outside the node still
// reaches its children, which may stick out, unless the node clips them.
Node* hitNode(Node& node, const UiSpace& space, glm::vec2 p) {
  if (!node.activeInHierarchy() || node.destroyed()) return nullptr;
  if (auto* g = node.getComponent<CanvasGroup>(); g && !g->blocksRaycasts) return nullptr;
  // A zero scale makes the matrix singular, and the inverse below would yield no usable point.
  if (std::abs(glm::determinant(space.toCanvas)) < 1e-12f) return nullptr;  // squashed to nothing
  const bool inside = space.rect.contains(transformPoint(glm::inverse(space.toCanvas), p));
  if (!inside && clips(node)) return nullptr;
  const auto& kids = node.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Node* hit = hitNode(**it, childSpace(**it, space), p)) return hit;
  return inside && isTarget(node) ? &node : nullptr;
}

// Active and not nested in another canvas (a nested one is part of the outer canvas).
bool isRootCanvas(const Canvas& c) {
  const Node& n = c.node();
  return n.activeInHierarchy() && !n.destroyed() && canvasOf(n) == &c;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  Input& input = engine_.input();
  input.attachClock(&engine_.time());
  // Lets Input ask whether a point belongs to the UI. The closure holds `this`, so the destructor
  // must clear it.
  input.setUiClaim([this](int, glm::vec2 screen) { return raycast(screen) != nullptr; });
  syncInput();
}

EventSystem::~EventSystem() {
  Input& input = engine_.input();
  input.setUiClaim(nullptr);
  input.attachClock(nullptr);
}

// ---------------------------------------------------------------- screen and canvases

void EventSystem::setScreenSize(int width, int height) {
  const glm::vec2 screen = glm::max(glm::vec2(static_cast<float>(width), static_cast<float>(height)), glm::vec2(1.0f));
  // A new size changes the layout of canvases, so cached spaces are voided, but only on a real
  // change.
  if (screen != screen_) ++layoutEpoch_;
  screen_ = screen;
  syncInput();
}

float EventSystem::referenceScale() const {
  // The first of canvases() without building the list: it runs every frame.
  const Canvas* first = nullptr;
  for (const Canvas* c : rootCanvases())
    if (!first || c->sortOrder < first->sortOrder) first = c;
  if (first) return first->scaleFor(screen_);
  // With no root canvas, a default one supplies the scale, so input still has a sensible unit.
  return Canvas().scaleFor(screen_);
}

void EventSystem::syncInput() { engine_.input().setScreen(screen_, referenceScale()); }

void EventSystem::registerCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
  rootsStale_ = true;
  ++layoutEpoch_;  // the nodes below may have a new outermost canvas
}

void EventSystem::unregisterCanvas(Canvas* canvas) {
  std::erase(canvases_, canvas);
  rootsStale_ = true;
  ++layoutEpoch_;
}

const std::vector<Canvas*>& EventSystem::rootCanvases() const {
  if (canvases_.empty()) {  // also while the engine builds its scene
    roots_.clear();
    return roots_;
  }
  // Activity, parents, destroys and added components all move the structure version.
  const uint64_t version = engine_.scene().structureVersion();
  // The list is rebuilt only after a registration change or a new structure version. Callers get a
  // reference to the cached member, which a later call may refill.
  if (!rootsStale_ && version == rootsVersion_) return roots_;
  roots_.clear();
  for (Canvas* c : canvases_)
    if (isRootCanvas(*c)) roots_.push_back(c);
  rootsVersion_ = version;
  rootsStale_ = false;
  return roots_;
}

std::vector<Canvas*> EventSystem::canvases() const {
  std::vector<Canvas*> out = rootCanvases();
  // Stable, so canvases with equal sortOrder keep their order from rootCanvases().
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void EventSystem::updateLayout() {
  const Scene& scene = engine_.scene();
  const int64_t frame = engine_.time().frameCount;
  if (frame != laidOutFrame_) checkCanvasSizes();
  // Repeated calls within a frame, such as one per hit test, cost little: the pass is skipped
  // unless the frame, layout version, screen size or a layout group has changed.
  if (frame == laidOutFrame_ && scene.layoutVersion() == laidOutVersion_ && screen_ == laidOutScreen_ &&
      std::none_of(groups_.begin(), groups_.end(), [](const LayoutGroup* g) { return g->changedSinceLayout(); }))
    return;
  // Run twice because parents go first: in the second pass they can take in what deeper drivers
  // wrote during the first.
  runDrivers();
  runDrivers();
  // The drivers' own rect writes are part of this pass.
  laidOutFrame_ = frame;
  laidOutVersion_ = scene.layoutVersion();
  laidOutScreen_ = screen_;
  for (LayoutGroup* g : groups_) g->noteLaidOut();
}

// A canvas's fields are plain data: a changed size voids every cached space once a frame.
void EventSystem::checkCanvasSizes() {
  for (Canvas* c : rootCanvases())
    if (const auto space = laidOutSpaceOf(c->node()); space && space->rect.size != c->sizeFor(screen_)) {
      // One mismatch is enough, as the new epoch voids the spaces of all canvases.
      ++layoutEpoch_;
      return;
    }
}

void EventSystem::runDrivers() {
  // Parents first; a driver may add, move or drop nodes: walk a copy, and skip one unregistered
  // meanwhile. A gym has a dozen drivers among a thousand nodes.
  std::vector<std::pair<int, Driver>> list;
  list.reserve(drivers_.size());
  for (const Driver& d : drivers_) {
    int depth = 0;
    for (const Node* n = d.node; n; n = n->parent()) ++depth;
    list.push_back({depth, d});
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, d] : list) {
    if (!d.node->activeInHierarchy() || d.node->destroyed()) continue;
    if (std::none_of(drivers_.begin(), drivers_.end(), [&](const Driver& x) { return x.driver == d.driver; })) continue;
    if (const auto space = laidOutSpaceOf(*d.node)) d.driver->applyLayout(*d.node, space->rect);
  }
}

// ---------------------------------------------------------------- hit-testing

Node* EventSystem::raycast(glm::vec2 screenPoint) {
  updateLayout();
  const auto list = canvases();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Canvas* c = *it;
    const float scale = c->scaleFor(screen_);
    // The hit test works in reference pixels: at scale 0.5, screen x 480 becomes 960.
    if (Node* hit = hitNode(c->node(), canvasRootSpace(c->sizeFor(screen_)), screenPoint / scale)) return hit;
  }
  return nullptr;
}

bool EventSystem::pointerOverUI(int touchId) const { return engine_.input().isUiTouch(touchId); }

// ---------------------------------------------------------------- dispatch

EventSystem::HandlerRef EventSystem::pressHandlerAt(Node* hit) const {
  // The nearest ancestor that takes presses wins, so a press on a label inside a button reaches
  // the button. The life token goes along so the reference can later tell whether the handler
  // still exists.
  for (Node* n = hit; n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->handlesPress()) return {h, h->lifeToken(), n};
  return {};
}

// Searched apart from the press handler, so a press can belong to an inner node while its drag
// belongs to one further up.
EventSystem::HandlerRef EventSystem::dragHandlerAt(Node* hit) const {
  for (Node* n = hit; n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->handlesDrag()) return {h, h->lifeToken(), n};
  return {};
}

void EventSystem::pointerDown(const TouchEvent& e) {
  Pointer p;
  p.pressPosition = p.lastPosition = e.position;
  Node* hit = raycast(e.position);
  p.press = pressHandlerAt(hit);
  p.drag = dragHandlerAt(hit);
  // Stored before the handler is called. A second Began with the same id replaces the earlier
  // press.
  Pointer& stored = pointers_[e.id] = p;
  if (PointerHandler* h = stored.press.get())
    h->onPointerDown(PointerEvent{e.id, e.position, glm::vec2(0.0f), e.position, hit});
}

void EventSystem::pointerMove(const TouchEvent& e, Pointer& p) {
  const glm::vec2 delta = e.position - p.lastPosition;
  p.lastPosition = e.position;
  Node* hit = raycast(e.position);
  const PointerEvent ev{e.id, e.position, delta, p.pressPosition, hit};
  PointerHandler* drag = p.drag.get();
  // A handler that uses the threshold starts dragging only once the pointer is dragThreshold away
  // from where it went down; others start on the first move.
  if (drag && !p.dragging &&
      (!drag->usesDragThreshold() || glm::distance(e.position, p.pressPosition) >= dragThreshold)) {
    p.dragging = true;
    drag->onBeginDrag(ev);
    // Someone else drags: the press is over, and it will not click.
    if (PointerHandler* press = p.press.get(); press && press != drag) {
      press->onPointerUp(ev);
      p.press = {};
      p.eligibleForClick = false;
    }
  }
  // Fetched again because onBeginDrag may have destroyed the handler.
  if (p.dragging)
    if (PointerHandler* d = p.drag.get()) d->onDrag(ev);
  if (PointerHandler* press = p.press.get()) {
    // Compares handlers, not nodes, so moving between children of one button still counts as
    // inside. The handler hears of changes only.
    const bool inside = pressHandlerAt(hit).get() == press;
    if (inside != p.inside) {
      p.inside = inside;
      press->onPressHover(inside);
    }
  }
}

void EventSystem::pointerUp(const TouchEvent& e, Pointer& p) {
  Node* hit = raycast(e.position);
  const PointerEvent ev{e.id, e.position, e.position - p.lastPosition, p.pressPosition, hit};
  if (p.dragging)
    if (PointerHandler* d = p.drag.get()) d->onEndDrag(ev);
  if (PointerHandler* press = p.press.get()) {
    press->onPointerUp(ev);
    // A click needs a touch that ended and was not cancelled, a press no other handler took over
    // by dragging, and a release over the same handler.
    const bool click = e.phase == TouchPhase::Ended && p.eligibleForClick && pressHandlerAt(hit).get() == press;
    // The up may have hidden the node (a panel closing on release): check it still exists.
    if (click && p.press.get() && p.press.node->activeInHierarchy()) press->onPointerClick(ev);
  }
}

void EventSystem::dispatch(const TouchEvent& e) {
  lastPointer_ = e.position;
  if (e.phase == TouchPhase::Began) {
    pointerDown(e);
    return;
  }
  auto it = pointers_.find(e.id);
  if (it == pointers_.end()) return;
  if (isTouchEnd(e.phase)) {
    // Copied and erased before any handler runs, so the touch is already forgotten if a handler
    // causes more dispatching.
    Pointer p = it->second;
    pointers_.erase(it);
    pointerUp(e, p);
  } else {
    Pointer p = it->second;
    pointerMove(e, p);
    // The move worked on a copy, since handlers may alter the map and invalidate `it`. The result
    // is written back only if the touch is still there.
    if (auto again = pointers_.find(e.id); again != pointers_.end()) again->second = p;
  }
}

void EventSystem::processInput() {
  Input& input = engine_.input();
  syncInput();
  for (const TouchEvent& e : input.takeUiEvents()) dispatch(e);
  // Iterates over a copy because a joystick may register or unregister others as it runs; the
  // lookup skips those that have left.
  const std::vector<VirtualJoystick*> sticks = joysticks_;
  for (VirtualJoystick* j : sticks)
    if (std::find(joysticks_.begin(), joysticks_.end(), j) != joysticks_.end()) j->processInput(input);
}

// ---------------------------------------------------------------- layout groups

void EventSystem::registerLayoutGroup(LayoutGroup* group) {
  if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
}

void EventSystem::unregisterLayoutGroup(LayoutGroup* group) { std::erase(groups_, group); }

void EventSystem::registerDriver(LayoutDriver* driver, Node* node) { drivers_.push_back({driver, node}); }

// Removes every entry of this driver, as registerDriver does not check for duplicates.
void EventSystem::unregisterDriver(LayoutDriver* driver) {
  std::erase_if(drivers_, [driver](const Driver& d) { return d.driver == driver; });
}

// ---------------------------------------------------------------- joysticks

void EventSystem::registerJoystick(VirtualJoystick* joystick) {
  if (std::find(joysticks_.begin(), joysticks_.end(), joystick) == joysticks_.end()) joysticks_.push_back(joystick);
}

void EventSystem::unregisterJoystick(VirtualJoystick* joystick) { std::erase(joysticks_, joystick); }

}  // namespace gr
