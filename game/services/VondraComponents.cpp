/*
 * Ties each type to the name by which content files ask for it, so this has to run before such a
 * file is loaded.
 */
#include "game/services/VondraComponents.h"

#include "engine/scene/component.h"
#include "game/services/FireBaseManager.h"
#include "game/services/LoadingManager.h"
#include "game/services/MainThreadWorker.h"
#include "game/services/MasterLib.h"
#include "game/services/Vondra3rdLib.h"
#include "game/services/init.h"

namespace Vondra {

void registerFoundationComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Vondra3rdLib>("Vondra3rdLib");
  registry.add<MasterLib>("MasterLib");
  registry.add<MainThreadWorker>("MainThreadWorker");
  registry.add<LoadingManager>("LoadingManager");
  registry.add<FireBaseManager>("FireBaseManager");
  // The leading :: picks the init declared at global scope, outside namespace Vondra.
  registry.add<::init>("init");
}

}  // namespace Vondra
