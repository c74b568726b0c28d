/*
 * Keeps a label's text in step with the current language. Enabling refreshes a label that is
 * already registered; otherwise it registers, at once or from a coroutine that waits for a
 * manager. manager_ records who holds the callback and is compared with the registered manager
 * before it is relied on.
 */
#include "game/localization/LanguageChild.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/render/floating_label.h"
#include "engine/ui/text.h"
#include "game/localization/LanguageManager.h"

namespace Vondra {

void LanguageChild::deserialize(const nlohmann::json& data) { _key = data.value("key", _key); }

void LanguageChild::awake() {
  if (!_text) _text = node().getComponent<gr::Text>();
  if (!_textMesh) _textMesh = node().getComponent<gr::FloatingLabel>();
}

void LanguageChild::onEnable() {
  if (!listening()) {
    if (LanguageManager* manager = LanguageManager::registered())
      registerWith(*manager);
    else
      startRoutine(registerWhenReady());
    // registerWith() refreshes the text itself, so falling through would only repeat that work.
    return;
  }
  changeLan();
}

void LanguageChild::onDestroy() {
  // The callback captures this label, so it must leave the list before the label goes.
  if (LanguageManager* manager = LanguageManager::registered(); manager && manager == manager_)
    manager->RemoveListener(this);
  manager_ = nullptr;
}

// Compares pointers only; after a manager is replaced this is false, and the next onEnable()
// registers with the new one.
bool LanguageChild::listening() const { return manager_ && manager_ == LanguageManager::registered(); }

gr::Routine LanguageChild::registerWhenReady() {
  co_await gr::waitUntil([] { return LanguageManager::registered() != nullptr; });
  registerWith(*LanguageManager::registered());
}

void LanguageChild::registerWith(LanguageManager& manager) {
  manager_ = &manager;
  manager.AddListener(this, [this] { changeLan(); });
  changeLan();
}

void LanguageChild::changeLan() {
  LanguageManager* manager = LanguageManager::registered();
  if (!manager) return;
  std::string text = manager->Translator(_key);
  // The build's version, so the settings show what --version says.
  if (const size_t at = text.find(kVersionMark); at != std::string::npos)
    text.replace(at, std::string_view(kVersionMark).size(), GR_VERSION);
  if (_text) _text->setText(text);
  if (_textMesh) _textMesh->setText(text);
}

}  // namespace Vondra
