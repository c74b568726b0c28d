#include "engine/engine.h"
#include "engine/scene/scene.h"
#include <cstdio>

int main() {
  gr::Engine engine;
  engine.scenes().load("Scenes/Test");
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
  std::printf("gymrise %s: scene '%s', %zu nodes, %lld frames, t=%.2f s\n", GR_VERSION,
              engine.scene().name().c_str(), engine.scene().nodeCount(),
              static_cast<long long>(engine.time().frameCount), engine.time().time);
}
