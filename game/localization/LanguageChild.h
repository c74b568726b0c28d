#pragma once
// LanguageChild: a translated label. Shows LanguageManager::Translator(_key) on the UI Text
// and/or the world-space FloatingLabel of its node, every time it is shown and whenever the
// language changes.
// - The manager may come up after the label (it lives with the services): the label waits
//   for it, then registers; a label hidden while waiting tries again when shown.
// - On destroy it unregisters, if the manager still exists.
// - A text holding kVersionMark shows the build's version there (GR_VERSION, the CMake
//   project version), e.g. the settings' version line.
// Scene-file fields: "key".
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Text;
class FloatingLabel;
}  // namespace gr

namespace Vondra {

class LanguageManager;

class LanguageChild : public gr::Behaviour {
 public:
  static constexpr const char* kVersionMark = "{version}";

  std::string _key;
  gr::Text* _text = nullptr;
  gr::FloatingLabel* _textMesh = nullptr;

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  void changeLan();
  bool listening() const;

 private:
  gr::Routine registerWhenReady();
  void registerWith(LanguageManager& manager);

  LanguageManager* manager_ = nullptr;  // the manager this label listens to
};

}  // namespace Vondra
