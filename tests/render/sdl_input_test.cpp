// SDL events onto the engine's input: coordinates, touch ids, keys and auto-repeat.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/sdl/sdl_input.h"

namespace gr {
namespace {

// Builds SDL events by hand, passes them through SdlInput into an Input, and checks what game code
// would then read. Tests queue events with send(), call beginFrame() so that the input takes them
// in, and only then look at touches or keys. SdlInput and Input live as long as one test, so
// finger ids and held keys carry over between frames but not between tests. The two sizes given to
// handle() differ by a factor of two, which exposes a mix-up of points and pixels.
class SdlInputTest : public ::testing::Test {
 protected:
  // A high-DPI window: 1280x720 points, 2560x1440 pixels.
  void send(const SDL_Event& e) { sdl.handle(e, input, {1280, 720}, {2560, 1440}); }
  static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  // Unlike the mouse, which SDL reports in window points, a finger's x and y are fractions of the
  // window from 0 to 1.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // SDL sends auto-repeat as further SDL_KEYDOWN events, so the repeat flag is what tells them
  // from a fresh press.
  static SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
  }
  Input input;
  SdlInput sdl;
};

TEST_F(SdlInputTest, TheMouseIsTouchZeroInPixelsFromTheBottomLeft) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  const Touch& t = input.getTouch(0);
  EXPECT_EQ(t.id, 0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 200.0f);
  EXPECT_FLOAT_EQ(t.position.y, 1440.0f - 100.0f);
  // SDL's mouse copies of finger touches would tap twice: they are ignored.
  send(mouseButton(SDL_MOUSEBUTTONUP, 100, 50, SDL_TOUCH_MOUSEID));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_NE(input.getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIdFromOne) {
  send(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  send(finger(SDL_FINGERDOWN, 77, 0.75f, 0.0f));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  const Touch* first = input.findTouch(1);
  const Touch* second = input.findTouch(2);
  ASSERT_TRUE(first && second);
  // 0.25 of 2560 pixels is 640; y is flipped, so (1 - 0.5) * 1440 is 720.
  EXPECT_FLOAT_EQ(first->position.x, 640.0f);
  EXPECT_FLOAT_EQ(first->position.y, 720.0f);
  EXPECT_FLOAT_EQ(second->position.y, 1440.0f) << "SDL's y runs down, ours up";
  send(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  send(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));        // reuses the freed id 1
  send(finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f));  // never went down: dropped
  // Id 1 was released and taken again within one batch of events, so the checks wait for a second
  // frame.
  input.beginFrame();
  input.beginFrame();
  EXPECT_NE(input.findTouch(1), nullptr);
  EXPECT_NE(input.findTouch(2), nullptr);
  EXPECT_EQ(input.findTouch(3), nullptr);
}

TEST_F(SdlInputTest, KeysMapByNameAndAutoRepeatIsOneEdge) {
  send(key(SDL_KEYDOWN, SDLK_w));
  send(key(SDL_KEYDOWN, SDLK_SPACE));
  input.beginFrame();
  EXPECT_TRUE(input.getKeyDown(Key::W));
  EXPECT_TRUE(input.getKeyDown("Space"));
  send(key(SDL_KEYDOWN, SDLK_w, true));
  input.beginFrame();
  EXPECT_FALSE(input.getKeyDown(Key::W)) << "a held key repeats no edge";
  EXPECT_TRUE(input.getKey(Key::W));
  send(key(SDL_KEYUP, SDLK_w));
  input.beginFrame();
  EXPECT_TRUE(input.getKeyUp(Key::W));
}

TEST(SdlKeyMapTest, CoversTheKeysTheGameReads) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  // The letter, digit and function key rows test both ends of their ranges; two keycodes share
  // Escape, and an unmapped key must give Unknown.
  const Case cases[] = {{SDLK_a, Key::A},
                        {SDLK_z, Key::Z},
                        {SDLK_0, Key::Num0},
                        {SDLK_9, Key::Num9},
                        {SDLK_F1, Key::F1},
                        {SDLK_F12, Key::F12},
                        {SDLK_UP, Key::Up},
                        {SDLK_LEFT, Key::Left},
                        {SDLK_ESCAPE, Key::Escape},
                        {SDLK_AC_BACK, Key::Escape},
                        {SDLK_RETURN, Key::Enter},
                        {SDLK_LSHIFT, Key::LeftShift},
                        {SDLK_CAPSLOCK, Key::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(SdlInput::keyFor(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace gr
