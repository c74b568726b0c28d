/*
 * Turns raw injected events into the two views that game code reads. The inject calls only stage
 * touches, buttons and axes; beginFrame routes the staged touches through routeOne, which hands
 * each event either to the UI list or to the queues of both readers, and then the advance
 * functions move queued events into what the reads return. The frame and fixed views have separate
 * queues and state, so consuming an edge in one leaves the other untouched. beginFrame must run
 * before injected input can be seen, and endFixedStep must follow each fixed step, or the next
 * step sees the same edges again.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/null_vibration.h"

namespace gr {

Input::Input() : vibration_(std::make_unique<NullVibration>()) {}
Input::~Input() = default;

double Input::now() const { return time_ ? time_->unscaledTime : 0.0; }
bool Input::readingFixed() const { return time_ && time_->inFixedStep; }

void Input::setScreen(glm::vec2 size, float scaleFactor) {
  screenSize_ = size;
  // toReference divides by this factor, so zero or a negative scale falls back to 1.
  scaleFactor_ = scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

void Input::setVibration(std::unique_ptr<Vibration> vibration) {
  // Null installs a NullVibration again, because vibration() dereferences the pointer without a
  // check.
  vibration_ = vibration ? std::move(vibration) : std::make_unique<NullVibration>();
}

// ---------------------------------------------------------------- injection

void Input::injectTouch(int id, TouchPhase phase, float x, float y) {
  if (phase == TouchPhase::Stationary) return;  // carries nothing a view needs
  staged_.push_back(TouchEvent{.id = id, .phase = phase, .position = {x, y}});
}

void Input::injectMouseButton(bool down, float x, float y) {
  mousePosition_ = {x, y};
  // The position above is updated even for a repeated state, but only a real change stages a touch
  // event. After releaseAll has cleared mouseDown_, the late physical release therefore stages
  // nothing.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  injectTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, x, y);
}

void Input::injectMouseMove(float x, float y) {
  mousePosition_ = {x, y};
  if (mouseDown_) injectTouch(0, TouchPhase::Moved, x, y);
}

void Input::injectKey(Key key, bool down) {
  // applyStagedButtons indexes keys_ without a range check, so the two values that are not real
  // keys must be stopped here.
  if (key == Key::Unknown || key == Key::Count) return;
  stagedButtons_.push_back({true, static_cast<int>(key), down});
}

void Input::injectKey(std::string_view name, bool down) {
  const Key key = keyFromName(name);
  if (key == Key::Unknown) {
    log::warning("input", "Failed to inject key '" + std::string(name) + "': unknown key name");
    return;
  }
  injectKey(key, down);
}

void Input::injectGamepadAxis(GamepadAxis axis, float value) {
  const int i = static_cast<int>(axis);
  if (i < 0 || i >= static_cast<int>(GamepadAxis::Count)) return;
  // The staged value is not reset by beginFrame: an axis keeps its last injected value until
  // another one arrives.
  stagedAxes_[i] = std::clamp(value, -1.0f, 1.0f);
}

void Input::injectGamepadButton(GamepadButton button, bool down) {
  const int i = static_cast<int>(button);
  if (i < 0 || i >= static_cast<int>(GamepadButton::Count)) return;
  stagedButtons_.push_back({false, i, down});
}

void Input::setGamepadConnected(bool connected) {
  gamepadConnected_ = connected;
  if (connected) return;
  // A pad that disconnects sends no more events, so its axes are zeroed and a release is staged
  // for each button. Buttons that were held then show a normal up edge after the next beginFrame;
  // for the others the release changes nothing and is skipped in advance.
  std::fill(std::begin(stagedAxes_), std::end(stagedAxes_), 0.0f);
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
    injectGamepadButton(static_cast<GamepadButton>(i), false);
}

void Input::releaseAll() {
  // Touches staged but not yet routed are canceled too: routeOne drops what was never down.
  std::vector<int> down;
  for (const auto& [id, route] : routes_) down.push_back(id);
  for (const auto& e : staged_)
    if (e.phase == TouchPhase::Began) down.push_back(e.id);
  for (int id : down) injectTouch(id, TouchPhase::Canceled, mousePosition_.x, mousePosition_.y);
  mouseDown_ = false;
  // Starts at 1 because index 0 is Key::Unknown. Releases of keys that are not held are discarded
  // later, so no record of held keys is needed here.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) injectKey(static_cast<Key>(i), false);
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
    injectGamepadButton(static_cast<GamepadButton>(i), false);
  std::fill(std::begin(stagedAxes_), std::end(stagedAxes_), 0.0f);
}

// ---------------------------------------------------------------- routing

void Input::routeOne(TouchEvent e) {
  auto it = routes_.find(e.id);
  if (e.phase == TouchPhase::Began) {
    if (it != routes_.end()) {
      // A lost end (focus change, driver quirk): cancel the old touch where it last was.
      TouchEvent cancel = e;
      cancel.phase = TouchPhase::Canceled;
      routeOne(cancel);
    }
    const double t = now();
    // Example with the default limits: a tap ends at 1.1 s, and a touch beginning at 1.3 s, 20
    // pixels away, has 0.2 <= 0.3 and 20 <= 40, so its tapCount is one more than that tap's.
    // Without a clock both times are 0 after the first tap, and distance alone decides.
    const bool again =
        t - lastTapTime_ <= multiTapTime && glm::distance(lastTapPosition_, e.position) <= multiTapDistance;
    Route r;
    r.start = e.position;
    r.startTime = t;
    r.tapCount = again ? lastTapCount_ + 1 : 1;
    // The answer is stored with the route, so later moves and the end go the same way as the
    // Began, even when the finger leaves the UI element.
    r.ui = uiClaim_ && uiClaim_(e.id, e.position);
    // Reassigning the iterator matters: after the cancel above, the old one points to an erased
    // entry.
    it = routes_.emplace(e.id, r).first;
  } else if (it == routes_.end()) {
    return;  // a move or end of a touch that is not down (hover, duplicate end)
  }
  // A copy, not a reference: the entry may be erased below, before route.ui is read.
  const Route route = it->second;
  e.tapCount = route.tapCount;
  e.startPosition = route.start;
  e.startTime = route.startTime;
  if (isTouchEnd(e.phase)) {
    // Only a normal end updates the tap record. A canceled touch neither counts as a tap nor
    // interrupts a running series.
    if (e.phase == TouchPhase::Ended) {
      lastTapTime_ = now();
      lastTapPosition_ = e.position;
      lastTapCount_ = route.tapCount;
    }
    routes_.erase(it);
  }
  if (route.ui) {
    uiEvents_.push_back(e);
  } else {
    queue(frame_, e);
    queue(fixed_, e);
  }
}

void Input::queue(TouchReader& reader, const TouchEvent& e) {
  std::deque<TouchEvent>& q = reader.queued[e.id];
  // Moves carry only the latest position (deltas come from positions), so a reader that waits
  // long for a fixed step (time scale 0) keeps one move, not thousands.
  if (e.phase == TouchPhase::Moved && !q.empty() && q.back().phase == TouchPhase::Moved)
    q.back() = e;
  else
    q.push_back(e);
}

void Input::routeTouches() {
  std::vector<TouchEvent> events;
  // Swapping first means an event injected by the UI claim callback during routing lands in the
  // fresh staged_ list and waits for the next beginFrame, instead of invalidating this loop.
  events.swap(staged_);
  for (const TouchEvent& e : events) routeOne(e);
}

std::vector<TouchEvent> Input::takeUiEvents() {
  std::vector<TouchEvent> out;
  out.swap(uiEvents_);
  return out;
}

bool Input::isUiTouch(int id) const {
  auto it = routes_.find(id);
  return it != routes_.end() && it->second.ui;
}

// ---------------------------------------------------------------- views

void Input::advance(TouchReader& reader, bool keepUnreadEdges) {
  std::vector<Touch>& view = reader.view;
  std::vector<int> kept;  // ids whose unread edge stays in the view
  for (auto it = view.begin(); it != view.end();) {
    if (keepUnreadEdges && isTouchEdge(it->phase)) {
      kept.push_back(it->id);
      ++it;
    } else if (isTouchEnd(it->phase)) {
      it = view.erase(it);
    } else {
      it->phase = TouchPhase::Stationary;
      it->deltaPosition = glm::vec2(0.0f);
      ++it;
    }
  }
  for (auto q = reader.queued.begin(); q != reader.queued.end();) {
    const int id = q->first;
    std::deque<TouchEvent>& events = q->second;
    if (std::find(kept.begin(), kept.end(), id) == kept.end()) {
      auto found = std::find_if(view.begin(), view.end(), [id](const Touch& t) { return t.id == id; });
      Touch* touch = found == view.end() ? nullptr : &*found;
      while (!events.empty()) {
        const TouchEvent e = events.front();
        if (e.phase == TouchPhase::Began && touch) break;  // its previous life must end first
        events.pop_front();
        if (e.phase == TouchPhase::Began) {
          Touch t;
          t.id = id;
          t.phase = TouchPhase::Began;
          t.position = t.startPosition = e.position;
          t.startTime = e.startTime;
          t.tapCount = e.tapCount;
          t.referencePosition = toReference(e.position);
          view.push_back(t);
          break;
        }
        if (!touch) continue;
        // Sums the steps since the view was aged: from x = 10, a move to 14 and an end at 15 give
        // 4 + 1 = 5.
        touch->deltaPosition += e.position - touch->position;
        touch->position = e.position;
        touch->referencePosition = toReference(e.position);
        touch->phase = e.phase;
        if (isTouchEnd(e.phase)) break;
      }
    }
    // Drained queues are erased, so the map does not grow with each new touch id.
    q = events.empty() ? reader.queued.erase(q) : std::next(q);
  }
}

// The key and button counterpart for view v: clears the old edge, then applies queued states until
// one differs from held. A press and release queued together thus show as down in one advance and
// up in the next.
void Input::advance(EdgeTrack& t, int v, bool keepUnreadEdges) {
  if (keepUnreadEdges && (t.down[v] || t.up[v])) return;
  t.down[v] = t.up[v] = false;
  auto& q = t.queued[v];
  while (!q.empty()) {
    const bool d = q.front();
    q.pop_front();
    if (d == t.held[v]) continue;  // key repeat: nothing changes
    t.held[v] = d;
    (d ? t.down : t.up)[v] = true;
    break;
  }
}

void Input::applyStagedButtons() {
  for (const StagedButton& s : stagedButtons_) {
    // The same transition goes into both queues, since the views consume it at different times.
    // Pointers kept in busy_ stay valid because the tracks live in fixed member arrays, and the
    // busy flag prevents duplicate entries.
    EdgeTrack& t = s.key ? keys_[s.index] : buttons_[s.index];
    t.queued[kFrame].push_back(s.down);
    t.queued[kFixed].push_back(s.down);
    if (!t.busy) {
      t.busy = true;
      busy_.push_back(&t);
    }
  }
  stagedButtons_.clear();
}

void Input::dropIdleTracks() {
  std::erase_if(busy_, [](EdgeTrack* t) {
    // A key that is merely held counts as idle; its held state stays in the track and needs no
    // advancing.
    for (int v : {kFrame, kFixed})
      if (!t->queued[v].empty() || t->down[v] || t->up[v]) return false;
    t->busy = false;
    return true;
  });
}

void Input::beginFrame() {
  // Routing and applyStagedButtons each come before the matching advance, so fresh input can show
  // in this very frame. The fixed view passes true to keep edges that no fixed step has read.
  routeTouches();
  advance(frame_, false);
  advance(fixed_, true);
  applyStagedButtons();
  for (EdgeTrack* t : busy_) {
    advance(*t, kFrame, false);
    advance(*t, kFixed, true);
  }
  dropIdleTracks();
  std::copy(std::begin(stagedAxes_), std::end(stagedAxes_), std::begin(axes_));
}

void Input::endFixedStep() {
  advance(fixed_, false);
  for (EdgeTrack* t : busy_) advance(*t, kFixed, false);
  dropIdleTracks();
}

// ---------------------------------------------------------------- reads

const std::vector<Touch>& Input::touches() const { return readingFixed() ? fixed_.view : frame_.view; }

// The pointer refers into the view's vector, so it must not be kept past the next beginFrame or
// endFixedStep.
const Touch* Input::findTouch(int id) const {
  for (const Touch& t : touches())
    if (t.id == id) return &t;
  return nullptr;
}

bool Input::getKey(Key key) const {
  const int i = static_cast<int>(key);
  if (key == Key::Unknown || i >= static_cast<int>(Key::Count)) return false;
  return keys_[i].held[readingFixed() ? kFixed : kFrame];
}

bool Input::getKeyDown(Key key) const {
  const int i = static_cast<int>(key);
  if (key == Key::Unknown || i >= static_cast<int>(Key::Count)) return false;
  return keys_[i].down[readingFixed() ? kFixed : kFrame];
}

bool Input::getKeyUp(Key key) const {
  const int i = static_cast<int>(key);
  if (key == Key::Unknown || i >= static_cast<int>(Key::Count)) return false;
  return keys_[i].up[readingFixed() ? kFixed : kFrame];
}

bool Input::backPressed() const { return getKeyDown(Key::Escape) || getButtonDown(GamepadButton::B); }

bool Input::takeBack() {
  if (!backPressed()) return false;
  const int view = readingFixed() ? kFixed : kFrame;
  // Only the down edge in the current view is cleared. Held state stays, so getKey and getButton
  // still report the press, and the other view keeps its own edge.
  keys_[static_cast<int>(Key::Escape)].down[view] = false;
  buttons_[static_cast<int>(GamepadButton::B)].down[view] = false;
  return true;
}

float Input::gamepadAxis(GamepadAxis axis) const {
  const int i = static_cast<int>(axis);
  return i >= 0 && i < static_cast<int>(GamepadAxis::Count) ? axes_[i] : 0.0f;
}

glm::vec2 Input::leftStick() const { return {gamepadAxis(GamepadAxis::LeftX), gamepadAxis(GamepadAxis::LeftY)}; }

bool Input::getButton(GamepadButton b) const {
  const int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(GamepadButton::Count) && buttons_[i].held[readingFixed() ? kFixed : kFrame];
}

bool Input::getButtonDown(GamepadButton b) const {
  const int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(GamepadButton::Count) && buttons_[i].down[readingFixed() ? kFixed : kFrame];
}

bool Input::getButtonUp(GamepadButton b) const {
  const int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(GamepadButton::Count) && buttons_[i].up[readingFixed() ? kFixed : kFrame];
}

}  // namespace gr
