// The frame loop: whatever lands in the clock's knobs, a frame ends.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gr {
namespace {

TEST(EngineFrameTest, AnyTimeScaleLeavesTheFrameBounded) {
  // 1e30 once hung the fixed-step loop for good; NaN and negatives freeze.
  const struct {
    float scale;
    double step;  // game time one 1/60 s frame adds
  } cases[] = {{1e30f, 100.0 / 60}, {INFINITY, 100.0 / 60}, {100.0f, 100.0 / 60},
               {2.0f, 2.0 / 60},    {-5.0f, 0.0},           {NAN, 0.0},
               {0.0f, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    Engine engine;
    engine.time().timeScale = c.scale;
    engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(engine.time().time, c.step, 1e-4);
    EXPECT_NEAR(engine.time().unscaledTime, 1.0 / 60, 1e-6);
  }
  Engine engine;
  engine.time().fixedDeltaTime = 0.0f;  // a zero step would never leave the loop either
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(engine.time().frameCount, 1);
}

}  // namespace
}  // namespace gr
