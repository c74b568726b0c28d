#pragma once
// LanguageManager: the translation table, the chosen language and the chooser popup.
// - The table is the JSON resource "Languages/EN": key -> {code -> text}. A damaged file is
//   logged and leaves the table empty, so every label shows its key.
// - Translator(key) falls back to the key itself for a missing key or a missing language.
// - The choice is stored as an int under "LAN" by the chooser's OK (ConfirmLanguage), never by
//   a language button while the chooser is up; until then the chooser stays up, launch after
//   launch. Start closes it when a choice exists, then applies the stored language.
// - The chooser's language buttons are the children of _languageBtnManager, in LanguageName
//   order; a press is ChangeLanguage(sibling index). The chosen button wears _selectedLan and
//   white text, the others _normalLan and black text; a child "Check", if any, shows on the
//   chosen one only.
// - Before any choice (and so for the consent form and the chooser themselves) the language
//   shown is the system's, not English: the first of the engine's preferred locales whose
//   language the table has, else English. It is applied from awake, so labels built before
//   start read it.
// Scene-file fields: "resource" (default "Languages/EN"), "popup" (default "Popup"),
//   "languageBtnManager" (default "Popup/Panel/Buttons"), "closeButton" (optional, default
//   "Popup/Panel/OkButton"), "selectedLan" / "normalLan" ({"sprite", "color", "gradientTo",
//   "outlineColor"}). Missing popup parts are skipped: the table works without a chooser.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/localization/LanguageName.h"
#include "game/services/Singleton.h"

namespace gr {
class Button;
namespace automation {
class Registry;
}
}  // namespace gr

namespace Vondra {

struct LanguageButtonLook {
  std::string sprite = "button";
  glm::vec4 color{1.0f};
  glm::vec4 gradientTo{0.0f};
  glm::vec4 outlineColor{0.0f};
};

class LanguageManager : public Singleton<LanguageManager> {
 public:
  // Called with no argument after every ChangeLanguage.
  using Listener = std::function<void()>;
  static constexpr const char* kPrefKey = "LAN";

  LanguageName _currentLanguage = LanguageName::EN;
  gr::Node* _languageBtnManager = nullptr;
  gr::Node* popup = nullptr;
  LanguageButtonLook _selectedLan, _normalLan;
  std::vector<gr::Button*> _languageBtns;
  std::map<std::string, std::map<std::string, std::string>> _languageDict;
  // False skips the first-launch chooser (the `--scene` quick start of tests and tools).
  bool offerChooser = true;

  void deserialize(const nlohmann::json& data) override;
  void start() override;

  std::string Translator(const std::string& key) const;
  // For labels the game writes itself: the key's text in the current language, or `fallback`
  // (the Chinese text) when no manager runs or the table lacks it.
  static std::string TextFor(const std::string& key, const std::string& fallback);
  void ChangeLanguage(LanguageName language);
  // `owner` identifies the listener for RemoveListener (one listener per owner).
  void AddListener(const void* owner, Listener listener);
  void RemoveListener(const void* owner);
  void ClosePopUp();
  void ConfirmLanguage();  // the chooser's OK: stores the language shown, then closes
  bool isLanguageSeted() const;
  // The language shown before any choice: the stored one when valid, else firstShownLanguage().
  LanguageName initialLanguage() const;
  // The first of `locales` (system names, "pt_BR.UTF-8") whose language has texts in the
  // table; English when none has.
  LanguageName firstShownLanguage(const std::vector<std::string>& locales) const;
  bool tableHas(LanguageName language) const;

  size_t listenerCount() const { return _observerLanguage.size(); }
  bool popupShown() const;
  // Parses a table; false with `error` set (the table is then empty). True with `error` naming
  // each wrong-typed field by path ("shop.EN: expected string, got number") when some were:
  // an entry that is not an object is skipped, a text that is not a string keeps its JSON text.
  static bool parseTable(const std::string& json, std::map<std::string, std::map<std::string, std::string>>& out,
                         std::string* error);

  static void registerAutomation(gr::automation::Registry& registry);

 protected:
  void onAwake() override;
  void onDestroyed() override;

 private:
  void loadTable();
  void collectButtons();
  void paintButtons();

  std::vector<std::pair<const void*, Listener>> _observerLanguage;
  std::string resource_ = "Languages/EN";
  std::string popupPath_ = "Popup", buttonsPath_ = "Popup/Panel/Buttons", closePath_ = "Popup/Panel/OkButton";
};

}  // namespace Vondra
