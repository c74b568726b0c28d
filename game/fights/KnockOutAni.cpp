/*
 * Draws one of five knock-out finales, raises its animator flag and later lowers the flags again.
 * Instance supplies the component, playDiscoPrepare starts the finale and returns its length in
 * seconds, and endDisco undoes the pose. The animator is looked up again on a start when awake
 * found none.
 */
#include "game/fights/KnockOutAni.h"

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/gym/CharacterScript.h"

KnockOutAni* KnockOutAni::Instance(gr::Scene& scene) {
  for (gr::Node* root : scene.roots())
    if (auto* k = root->getComponentInChildren<KnockOutAni>(true)) return k;
  CharacterScript* c = CharacterScript::Instance();
  if (!c || !c->body()) return nullptr;
  return &c->body()->addComponent<KnockOutAni>();
}

void KnockOutAni::awake() { ani = node().getComponent<gr::Animator>(); }

float KnockOutAni::GetTimeAnimation(const std::string& clip) const { return ani ? ani->clipLength(clip) : 0.0f; }

float KnockOutAni::playDiscoPrepare() {
  if (!ani) ani = node().getComponent<gr::Animator>();
  disco = engine().random().range(0, 5);
  if (ani) ani->setBool("is_disco_slap_" + std::to_string(disco), true);
  // The flag number and the clip name part ways at 3 and 4: a draw of 1 times "disco1", while a
  // draw of 3 raises "is_disco_slap_3" but times "boxing_start".
  const std::string clip = disco == 4 ? "TauntGesture" : disco == 3 ? "boxing_start" : "disco" + std::to_string(disco);
  return GetTimeAnimation(clip);
}

void KnockOutAni::endDisco() {
  gr::Node& model = node();
  gr::tween::rotateLocal(model, {0.0f, 200.0f, 0.0f}, 0.2f).onComplete([&model] {
    gr::tween::jumpLocal(model, glm::vec3(0.0f), 0.0f, 1, 0.1f);
  });
  for (int d = 0; d < 5; ++d)
    if (ani) ani->setBool("is_disco_slap_" + std::to_string(d), false);
}
