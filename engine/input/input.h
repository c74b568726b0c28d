#pragma once
// Input: touches (mouse = touch 0), keyboard, one gamepad and the vibrator, as game code reads
// them. The SDL layer and the automation inject raw events; the engine turns them into views.
//
// Frame protocol (Engine::frame): injected events wait until beginFrame(); there they are routed
// (a touch whose Began lands on a UI raycast target belongs to the UI for its whole life and is
// handed to the EventSystem; every other touch is a game touch) and two views advance:
// - the frame view, read by update, lateUpdate, routines, start and the UI step;
// - the fixed view, read by fixedUpdate.
// touches(), getKeyDown() & co. pick the view by Time::inFixedStep; the explicit
// frameTouches()/fixedTouches() read one on purpose.
//
// The read rule (why: a tap shorter than a frame or a fixed step must still reach the game):
// - An edge is a touch's Began, Ended or Canceled, or a key/button going down or up.
// - A view shows at most one edge per touch or key at a time; edges that happened together
//   (a touch that began and ended within one frame) show one after the other, in order.
// - Frame view: advances at every beginFrame; each edge shows for exactly one frame.
// - Fixed view: advances after every fixed step (endFixedStep) and at beginFrame; an edge that
//   no fixed step has seen yet is kept through beginFrame, so it shows in exactly one fixed
//   step, the first one after it happened, however many frames pass without a fixed step.
// - Moves between edges merge: position is the latest, deltaPosition sums them.
// - A touch that has ended is gone from the view after it showed its end.
// Gamepad axes and the mouse position have no edges: both views read the latest value.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/input/vibration.h"

namespace gr {

struct Time;

class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // -- frame protocol (Engine::frame)
  void beginFrame();
  void endFixedStep();

  // -- wiring (the EventSystem does this for the engine's Input)
  // The clock gives tap timing and tells fixed steps from the rest; without one, time is 0 and
  // every read uses the frame view.
  void attachClock(const Time* time) { time_ = time; }
  // Asked once per touch at its Began: true when the UI takes the touch.
  using UiClaim = std::function<bool(int id, glm::vec2 screenPosition)>;
  void setUiClaim(UiClaim claim) { uiClaim_ = std::move(claim); }
  // The UI touches' events routed since the last call, in order (the EventSystem drains them).
  std::vector<TouchEvent> takeUiEvents();
  bool isUiTouch(int id) const;  // an active touch that the UI took
  // Screen size in pixels and the canvas scale (screen pixels per reference pixel).
  void setScreen(glm::vec2 size, float scaleFactor);
  glm::vec2 screenSize() const { return screenSize_; }
  float scaleFactor() const { return scaleFactor_; }
  glm::vec2 toReference(glm::vec2 screen) const { return screen / scaleFactor_; }

  // -- injection (SDL layer, automation, tests); applied at the next beginFrame
  // Positions are screen pixels with the origin bottom-left, y up (the SDL layer flips y).
  // Id 0 is the mouse; Began for an id that is still down cancels the old touch first;
  // Moved/Ended for an id that is not down are dropped.
  void injectTouch(int id, TouchPhase phase, float x, float y);
  void injectMouseButton(bool down, float x, float y);  // left button = touch 0
  void injectMouseMove(float x, float y);
  void injectKey(Key key, bool down);
  void injectKey(std::string_view name, bool down);  // unknown names are logged and dropped
  void injectGamepadAxis(GamepadAxis axis, float value);
  void injectGamepadButton(GamepadButton button, bool down);
  void setGamepadConnected(bool connected);
  // Focus lost: every touch is canceled, every key and button released.
  void releaseAll();

  // -- touches (game touches only; UI touches never show here)
  const std::vector<Touch>& touches() const;
  const std::vector<Touch>& frameTouches() const { return frame_.view; }
  const std::vector<Touch>& fixedTouches() const { return fixed_.view; }
  int touchCount() const { return static_cast<int>(touches().size()); }
  const Touch& getTouch(int index) const { return touches().at(static_cast<size_t>(index)); }
  const Touch* findTouch(int id) const;  // in the current view, nullptr when absent
  glm::vec2 mousePosition() const { return mousePosition_; }

  // -- keyboard
  bool getKey(Key key) const;
  bool getKeyDown(Key key) const;
  bool getKeyUp(Key key) const;
  bool getKey(std::string_view name) const { return getKey(keyFromName(name)); }
  bool getKeyDown(std::string_view name) const { return getKeyDown(keyFromName(name)); }
  bool getKeyUp(std::string_view name) const { return getKeyUp(keyFromName(name)); }

  // -- the back press: Escape (Android's back arrives as Escape) or the gamepad's B going down.
  // One press does one thing: the first handler takes it, and every later reader in the same
  // view sees neither key down, whatever order the behaviours update in.
  bool backPressed() const;
  bool takeBack();  // true when a back press was there to take

  // -- gamepad
  bool gamepadConnected() const { return gamepadConnected_; }
  float gamepadAxis(GamepadAxis axis) const;
  glm::vec2 leftStick() const;  // y up
  bool getButton(GamepadButton button) const;
  bool getButtonDown(GamepadButton button) const;
  bool getButtonUp(GamepadButton button) const;

  // -- vibration: a NullVibration until the app installs the device's
  Vibration& vibration() { return *vibration_; }
  void setVibration(std::unique_ptr<Vibration> vibration);

  // Tap detection: a touch beginning within this time (unscaled s) and distance (screen px) of
  // the previous tap's end counts up tapCount.
  float multiTapTime = 0.3f;
  float multiTapDistance = 40.0f;

 private:
  enum ViewIndex { kFrame = 0, kFixed = 1 };

  struct TouchReader {
    std::map<int, std::deque<TouchEvent>> queued;  // per touch id, oldest first
    std::vector<Touch> view;                       // in the order the touches began
  };
  // One key or button: its pending transitions and each view's state.
  struct EdgeTrack {
    std::deque<bool> queued[2];
    bool held[2] = {false, false};
    bool down[2] = {false, false};
    bool up[2] = {false, false};
    bool busy = false;  // listed in busy_: something queued or an edge showing
  };
  struct Route {
    bool ui = false;
    glm::vec2 start{0.0f};
    double startTime = 0.0;
    int tapCount = 1;
  };

  double now() const;
  bool readingFixed() const;
  void routeTouches();
  void routeOne(TouchEvent e);
  static void queue(TouchReader& reader, const TouchEvent& e);
  void advance(TouchReader& reader, bool keepUnreadEdges);
  static void advance(EdgeTrack& track, int view, bool keepUnreadEdges);
  void applyStagedButtons();
  void dropIdleTracks();

  const Time* time_ = nullptr;
  UiClaim uiClaim_;
  glm::vec2 screenSize_{1920.0f, 1080.0f};
  float scaleFactor_ = 1.0f;

  std::vector<TouchEvent> staged_;  // injected since the last beginFrame
  std::map<int, Route> routes_;     // touches that are down, by id
  std::vector<TouchEvent> uiEvents_;
  TouchReader frame_;
  TouchReader fixed_;
  bool mouseDown_ = false;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 lastTapPosition_{0.0f};
  double lastTapTime_ = -1e9;
  int lastTapCount_ = 0;

  struct StagedButton {
    bool key;
    int index;
    bool down;
  };
  std::vector<StagedButton> stagedButtons_;
  EdgeTrack keys_[static_cast<int>(Key::Count)];
  EdgeTrack buttons_[static_cast<int>(GamepadButton::Count)];
  // The keys and buttons with queued changes or an edge up: the only ones a frame advances.
  std::vector<EdgeTrack*> busy_;
  float axes_[static_cast<int>(GamepadAxis::Count)] = {};
  float stagedAxes_[static_cast<int>(GamepadAxis::Count)] = {};
  bool gamepadConnected_ = false;

  std::unique_ptr<Vibration> vibration_;
};

}  // namespace gr
