#pragma once
// The tween builders: free functions that start a tween on a target and return its handle.
//
//   tween::move(node, {1, 0, 1.2f}, 0.2f).ease(Ease::Flash).onComplete([this] { ... });
//   tween::rotate(body, {0, 180, 0}, 0.5f);
//   tween::shakeScale(effect, 0.5f, 1.0f, 10, 90.0f, true);
//   tween::jump(ball, to, 1.0f, 1, 1.3f);  // end, jump power, jumps, duration
//   tween::path(target, points, 15.0f, PathType::CatmullRom);
//   tween::kill(node);
//
// - The target gives the engine (node.scene().engine(), component.engine()): no globals. A
//   component must be attached to its node.
// - A tween is killed by its target and dropped, without callbacks, when the target's node is
//   destroyed. Node tweens target the node, Graphic and Image tweens the component.
// - Every builder starts from the target's value when the tween starts (after its delay).
// - Ease: the manager's default (OutQuad) for moves, turns, scales, UI and paths; Linear for
//   punches, shakes and jumps, whose own shape does the easing.
// - Punches and shakes work on local values and end exactly where they started.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_path.h"

namespace gr {

class Graphic;
class Image;

// Fast: the shortest turn to the end rotation (never more than 180 degrees).
// FastBeyond360: the euler angles themselves are blended, so 720 about z is two full turns.
enum class RotateMode { Fast, FastBeyond360 };

struct PathOptions {
  int resolution = 10;        // samples per segment for the constant-speed walk
  bool orientToPath = false;  // turn the target's forward (+Z) along the path
  float lookAhead = 0.01f;    // how far ahead (fraction of the path) it looks when oriented
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

namespace tween {

// -- generic: `getter` reads the value when the tween starts, `setter` receives every step.
// T is float, glm::vec2, glm::vec3 or glm::vec4; the rest of the builders are made this way.
template <class T, class Getter, class Setter>
Tween to(TweenOwner owner, Getter getter, Setter setter, T endValue, float duration);

// Counts from `from` to `to`, handing each value to `onValue` (a number label, a meter).
// The owner, when a node or component, kills it and takes it down with it.
Tween value(TweenOwner owner, float from, float to, float duration, std::function<void(float)> onValue);

Sequence sequence(TweenOwner owner);

// -- position (world; *Local: relative to the parent)
Tween move(Node& node, const glm::vec3& to, float duration);
Tween moveX(Node& node, float to, float duration);
Tween moveY(Node& node, float to, float duration);
Tween moveZ(Node& node, float to, float duration);
Tween moveLocal(Node& node, const glm::vec3& to, float duration);
Tween moveLocalX(Node& node, float to, float duration);
Tween moveLocalY(Node& node, float to, float duration);
Tween moveLocalZ(Node& node, float to, float duration);

// -- rotation: euler degrees, or a quaternion (always the shortest turn)
Tween rotate(Node& node, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween rotateLocal(Node& node, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween rotate(Node& node, const glm::quat& to, float duration);
Tween rotateLocal(Node& node, const glm::quat& to, float duration);

// -- local scale
Tween scale(Node& node, const glm::vec3& to, float duration);
Tween scale(Node& node, float uniform, float duration);
Tween scaleX(Node& node, float to, float duration);
Tween scaleY(Node& node, float to, float duration);
Tween scaleZ(Node& node, float to, float duration);

// -- punch: a kick of `punch` that swings back and settles. vibrato: swings over the
// duration; elasticity (0..1): how far each swing back goes past the start.
Tween punchPosition(Node& node, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween punchRotation(Node& node, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween punchScale(Node& node, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// -- shake: random jolts of up to `strength` (per axis with a vec3). vibrato: jolts per
// second; randomness (0..180 degrees): how far each jolt turns from straight back; fadeOut:
// the jolts shrink to nothing by the end. Directions come from the engine's Random.
Tween shakePosition(Node& node, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween shakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween shakeRotation(Node& node, float duration, float strengthDegrees = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween shakeRotation(Node& node, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween shakeScale(Node& node, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true);
Tween shakeScale(Node& node, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true);

// -- jump: `numJumps` arcs of height `jumpPower` above the straight line to `to`. The
// argument order is the common one: end, power, jumps, duration. relative() makes `to` an offset.
Tween jump(Node& node, const glm::vec3& to, float jumpPower, int numJumps, float duration);
Tween jumpLocal(Node& node, const glm::vec3& to, float jumpPower, int numJumps, float duration);

// -- path: from where the target is at start through every point, at constant speed.
Tween path(Node& node, std::vector<glm::vec3> points, float duration, PathType type = PathType::Linear,
           PathOptions options = {});
Tween pathLocal(Node& node, std::vector<glm::vec3> points, float duration, PathType type = PathType::Linear,
                PathOptions options = {});

// -- UI
Tween fade(Graphic& graphic, float alpha, float duration);
Tween color(Graphic& graphic, const glm::vec4& to, float duration);
Tween fillAmount(Image& image, float to, float duration);
Tween anchoredPosition(Node& node, const glm::vec2& to, float duration);  // adds a rect when missing
Tween anchoredPositionX(Node& node, float to, float duration);
Tween anchoredPositionY(Node& node, float to, float duration);
Tween sizeDelta(Node& node, const glm::vec2& to, float duration);

// -- kill by target (tweens inside sequences belong to their sequence). `complete` jumps
// each to its end and fires onComplete. Safe from inside any tween callback.
int kill(Node& target, bool complete = false);
int kill(Component& target, bool complete = false);
int killById(Engine& engine, std::string_view id, bool complete = false);
bool isTweening(Node& target);
bool isTweening(Component& target);

// ---------------------------------------------------------------- implementation

namespace detail {
template <class T>
constexpr int dims() {
  if constexpr (std::is_same_v<T, float>)
    return 1;
  else if constexpr (std::is_same_v<T, glm::vec2>)
    return 2;
  else if constexpr (std::is_same_v<T, glm::vec3>)
    return 3;
  else if constexpr (std::is_same_v<T, glm::vec4>)
    return 4;
  else
    static_assert(sizeof(T) == 0, "tween::to works on float, glm::vec2, glm::vec3 and glm::vec4");
}

template <class T>
glm::vec4 widen(const T& v) {
  if constexpr (std::is_same_v<T, float>)
    return glm::vec4(v, 0.0f, 0.0f, 0.0f);
  else if constexpr (std::is_same_v<T, glm::vec2>)
    return glm::vec4(v, 0.0f, 0.0f);
  else if constexpr (std::is_same_v<T, glm::vec3>)
    return glm::vec4(v, 0.0f);
  else
    return v;
}

template <class T>
T narrow(const glm::vec4& v) {
  if constexpr (std::is_same_v<T, float>)
    return v.x;
  else if constexpr (std::is_same_v<T, glm::vec2>)
    return glm::vec2(v);
  else if constexpr (std::is_same_v<T, glm::vec3>)
    return glm::vec3(v);
  else
    return v;
}
}  // namespace detail

template <class T, class Getter, class Setter>
Tween to(TweenOwner owner, Getter getter, Setter setter, T endValue, float duration) {
  constexpr int n = detail::dims<T>();
  return owner.manager->makeValue(
      owner, n, [get = std::move(getter)]() { return detail::widen<T>(static_cast<T>(get())); },
      [set = std::move(setter)](const glm::vec4& v) { set(detail::narrow<T>(v)); }, detail::widen<T>(endValue),
      duration);
}

}  // namespace tween
}  // namespace gr
