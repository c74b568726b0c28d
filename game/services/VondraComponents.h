#pragma once
// Registers the maker library's behaviour types with the component registry, by the names the
// content files use: "Vondra3rdLib", "MasterLib", "MainThreadWorker", "LoadingManager",
// "FireBaseManager", "init". Idempotent.
namespace Vondra {
void registerFoundationComponents();
}
