/*
 * Loads the translation table, picks the language to show and tells the labels when it changes.
 * Waking reads the table, chooses a language from the stored choice or the system locales, and
 * wires the chooser's buttons; start() then applies that language. Every change goes through
 * ChangeLanguage(), which updates _currentLanguage, runs the listeners and repaints the buttons.
 * Lookups read the same table and language, so a listener that calls Translator() gets the new
 * text.
 */
#include "game/localization/LanguageManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/context.h"
#include "engine/core/content_fields.h"
#include "engine/core/locale.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_json.h"
#include "game/services/AdManager.h"
#include "game/services/VondraLog.h"

namespace Vondra {

namespace {

// An absent key returns early and leaves the look as it was.
void readLook(const nlohmann::json& data, const char* key, LanguageButtonLook& look) {
  auto it = data.find(key);
  if (it == data.end()) return;
  gr::UiJson json(*it);
  json.read("sprite", look.sprite);
  json.readColor("color", look.color);
  json.readColor("gradientTo", look.gradientTo);
  json.readColor("outlineColor", look.outlineColor);
  json.finish();
}

}  // namespace

void LanguageManager::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("resource", resource_);
  in.read("popup", popupPath_);
  in.read("languageBtnManager", buttonsPath_);
  in.read("closeButton", closePath_);
  readLook(data, "selectedLan", _selectedLan);
  readLook(data, "normalLan", _normalLan);
  in.finish();
}

// The order matters: initialLanguage() may ask tableHas(), which needs the loaded table, and
// collectButtons() needs the node found just before it.
void LanguageManager::onAwake() {
  loadTable();
  _currentLanguage = initialLanguage();
  popup = node().find(popupPath_);
  _languageBtnManager = node().find(buttonsPath_);
  collectButtons();
  if (gr::Node* close = node().find(closePath_))
    if (auto* button = close->getComponent<gr::Button>()) button->onClick.addListener([this] { ConfirmLanguage(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void LanguageManager::onDestroyed() { _observerLanguage.clear(); }

void LanguageManager::start() {
  // An instance that is not the registered one must neither close the popup nor apply its
  // language.
  if (!isRegistered()) return;
  if (isLanguageSeted() || !offerChooser) ClosePopUp();
  // Also paints the buttons for the first time and refreshes labels that registered since awake.
  // Without a stored choice nothing is written to the prefs.
  ChangeLanguage(_currentLanguage);  // read at awake
}

// A stored value outside 0..4, say 7, is logged and shown as English; the stored value itself is
// left alone.
LanguageName LanguageManager::initialLanguage() const {
  if (!isLanguageSeted()) return firstShownLanguage(engine().preferredLocales());
  const int stored = engine().prefs().getInt(kPrefKey, 0);
  if (const std::optional<LanguageName> language = languageFromInt(stored)) return *language;
  LogWarning("Failed to read language 'LAN': " + std::to_string(stored) + " is no language; English is used");
  return LanguageName::EN;
}

// With locales "fr" then "pt", "fr" matches no LanguageName and is passed over, and "pt" gives PO
// if the table has it.
LanguageName LanguageManager::firstShownLanguage(const std::vector<std::string>& locales) const {
  for (const std::string& locale : locales)
    if (const std::optional<LanguageName> language = languageFromLocale(gr::languageOf(locale)))
      if (tableHas(*language)) return *language;
  return LanguageName::EN;
}

// One entry with a text in the language is enough, so a partly translated language still qualifies
// and its gaps show keys.
bool LanguageManager::tableHas(LanguageName language) const {
  const std::string code(languageCode(language));
  return std::any_of(_languageDict.begin(), _languageDict.end(),
                     [&](const auto& entry) { return entry.second.count(code) > 0; });
}

// `error` is written only when there is something to report, so a caller that tests it afterwards
// must pass an empty string, as loadTable() does.
bool LanguageManager::parseTable(const std::string& text,
                                 std::map<std::string, std::map<std::string, std::string>>& out, std::string* error) {
  out.clear();
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error) *error = json.is_discarded() ? "malformed JSON" : "the top level is not an object";
    return false;
  }
  gr::ContentFields fields(json);
  for (const auto& [key, texts] : json.items()) {
    if (!texts.is_object()) {
      fields.wrongType(key, "object", texts);  // the entry is skipped
      continue;
    }
    // Created before its texts are read, so a key with an empty object still counts as an entry,
    // one without any language.
    auto& entry = out[key];
    gr::ContentFields entryFields = fields.child(key);
    for (const auto& [code, value] : texts.items()) {
      if (value.is_string()) {
        entry[code] = value.get<std::string>();
        continue;
      }
      entryFields.wrongType(code, "string", value);
      entry[code] = value.dump();  // shown as its text rather than as the bare key
    }
  }
  if (!fields.ok() && error) {
    error->clear();
    for (const gr::FieldProblem& p : fields.problems()) *error += (error->empty() ? "" : "; ") + p.text();
  }
  return true;
}

void LanguageManager::loadTable() {
  const std::string path = engine().contentPath(resource_ + ".json");
  std::ifstream in(path);
  std::string error;
  if (!in) {
    error = "no such file";
  } else {
    std::stringstream text;
    text << in.rdbuf();
    // A table that parsed with wrong-typed fields does not return here: it stays in use but falls
    // through to be reported below.
    if (parseTable(text.str(), _languageDict, &error) && error.empty()) return;
  }
  // The severity follows what is left: an error when there are no entries at all, a warning when
  // the usable part of the table remains.
  if (_languageDict.empty())
    LogError("Failed to load translations '" + resource_ + "': " + error + "; labels show their keys");
  else
    LogWarning("Failed to load translations '" + resource_ + "' fully: content/" + resource_ + ".json: " + error);
}

void LanguageManager::collectButtons() {
  _languageBtns.clear();
  if (!_languageBtnManager) return;
  for (gr::Node* child : _languageBtnManager->children()) {
    auto* button = child->getComponent<gr::Button>();
    if (!button) continue;
    // Children without a Button are skipped but still take up an index, so a stray node among the
    // buttons shifts the languages after it. Index 3 selects SP; an index of 5 or more makes the
    // press do nothing.
    const int index = child->siblingIndex();
    button->onClick.addListener([this, index] {
      if (const std::optional<LanguageName> language = languageFromInt(index)) ChangeLanguage(*language);
    });
    _languageBtns.push_back(button);
  }
}

std::string LanguageManager::Translator(const std::string& key) const {
  const auto entry = _languageDict.find(key);
  if (entry == _languageDict.end()) return key;
  const auto text = entry->second.find(std::string(languageCode(_currentLanguage)));
  return text == entry->second.end() ? key : text->second;
}

// Translator() signals a miss by returning the key, so a table text identical to its key also
// yields the fallback.
std::string LanguageManager::TextFor(const std::string& key, const std::string& fallback) {
  const LanguageManager* manager = registered();
  if (!manager) return fallback;
  const std::string text = manager->Translator(key);
  return text == key ? fallback : text;
}

void LanguageManager::ChangeLanguage(LanguageName language) {
  // A LanguageName cast from an arbitrary int can lie outside the enumerators; such a value
  // changes nothing and notifies nobody.
  if (!languageFromInt(static_cast<int>(language))) return;
  // Set before the listeners run, because they read it through Translator().
  _currentLanguage = language;
  // A listener may remove itself or another (a label destroyed by a listener): walk a copy
  // and skip owners that left meanwhile.
  const auto listeners = _observerLanguage;
  // Presence is checked against the live list before each call, since an earlier listener may have
  // destroyed this owner. An owner added during the walk is not in the copy and is not called this
  // round.
  for (const auto& [owner, listener] : listeners) {
    const bool present = std::any_of(_observerLanguage.begin(), _observerLanguage.end(),
                                     [owner = owner](const auto& entry) { return entry.first == owner; });
    if (present) listener();
  }
  // Until the chooser's first OK a press only shows the language: a launch killed before it
  // must offer the chooser again.
  if (isLanguageSeted()) engine().prefs().setInt(kPrefKey, static_cast<int>(language));
  paintButtons();
}

// Writing the key makes isLanguageSeted() true, so from here on ChangeLanguage() stores each
// change by itself.
void LanguageManager::ConfirmLanguage() {
  engine().prefs().setInt(kPrefKey, static_cast<int>(_currentLanguage));
  ClosePopUp();
}

void LanguageManager::paintButtons() {
  for (gr::Button* button : _languageBtns) {
    // Uses the same sibling index that collectButtons() bound to the press, so the highlighted
    // button is the one that selects this language.
    const bool selected = button->node().siblingIndex() == static_cast<int>(_currentLanguage);
    const LanguageButtonLook& look = selected ? _selectedLan : _normalLan;
    if (auto* image = button->node().getComponent<gr::Image>()) {
      image->sprite = look.sprite;
      image->color = look.color;
      image->gradientTo = look.gradientTo;
      image->outlineColor = look.outlineColor;
    }
    if (gr::Node* check = button->node().find("Check")) check->setActive(selected);
    if (auto* text = button->node().getComponentInChildren<gr::Text>(true))
      text->color = selected ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
}

// An empty function is refused because calling it later would throw. Adding again for a known
// owner replaces its callback in place, so the owner keeps its turn and is called once.
void LanguageManager::AddListener(const void* owner, Listener listener) {
  if (!listener) return;
  for (auto& entry : _observerLanguage)
    if (entry.first == owner) {
      entry.second = std::move(listener);
      return;
    }
  _observerLanguage.emplace_back(owner, std::move(listener));
}

// Can be called from inside a listener, as ChangeLanguage() walks a copy. An unknown owner removes
// nothing.
void LanguageManager::RemoveListener(const void* owner) {
  std::erase_if(_observerLanguage, [owner](const auto& entry) { return entry.first == owner; });
}

// The banner is requested even when there is no popup, so a scene without a chooser gets it too.
void LanguageManager::ClosePopUp() {
  if (popup) popup->setActive(false);
  if (AdManager* ads = AdManager::registered()) ads->ShowBanner();
}

bool LanguageManager::isLanguageSeted() const { return engine().prefs().hasKey(kPrefKey); }

bool LanguageManager::popupShown() const { return popup && popup->activeInHierarchy(); }

void LanguageManager::registerAutomation(gr::automation::Registry& registry) {
  // The manager is looked up through a function rather than captured, so the registration is not
  // tied to one instance.
  auto lm = registry.controller("LanguageManager", [] { return LanguageManager::registered(); });
  lm.field(
      "_currentLanguage", [](LanguageManager& m) { return static_cast<int>(m._currentLanguage); },
      [](LanguageManager& m, int v) {
        // Goes through ChangeLanguage() so that labels and buttons follow; a number that is no
        // language is ignored.
        if (const auto language = languageFromInt(v)) m.ChangeLanguage(*language);
      });
  lm.field("currentLanguageCode", [](LanguageManager& m) { return std::string(languageCode(m._currentLanguage)); });
  lm.field("isLanguageSeted", [](LanguageManager& m) { return m.isLanguageSeted(); });
  lm.field("popupShown", [](LanguageManager& m) { return m.popupShown(); });
  lm.field("keyCount", [](LanguageManager& m) { return static_cast<int>(m._languageDict.size()); });
  lm.field("listenerCount", [](LanguageManager& m) { return static_cast<int>(m.listenerCount()); });
  lm.method("Translator", [](LanguageManager& m, std::string key) { return m.Translator(key); });
  lm.method("ChangeLanguage", [](LanguageManager& m, int language) {
    if (const auto l = languageFromInt(language)) m.ChangeLanguage(*l);
  });
  lm.method("ClosePopUp", [](LanguageManager& m) { m.ClosePopUp(); });
  lm.method("ConfirmLanguage", [](LanguageManager& m) { m.ConfirmLanguage(); });
}

}  // namespace Vondra
