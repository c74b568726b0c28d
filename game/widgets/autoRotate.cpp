/*
 * Hands the whole spin to one endless tween, so nothing runs here per frame.
 */
#include "game/widgets/autoRotate.h"

#include "engine/tween/tweens.h"

void autoRotate::start() {
  gr::tween::rotateLocal(node(), {0.0f, 360.0f, 0.0f}, kSeconds, gr::RotateMode::FastBeyond360)
      .relative()
      .ease(gr::Ease::Flash)
      .loops(-1, gr::LoopType::Restart);
}
