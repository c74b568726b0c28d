/*
 * Runs the language manager inside a headless-style engine loop and checks what labels, popup and
 * stored preference show. The fixture loads a small scene, steps frames by hand and replaces the
 * system locale list, so a test sets preferences or locales first, then loads, then reads label
 * texts. Choosing a language reaches the labels through the manager's listeners, while the choice
 * itself is stored under "LAN" only when OK is pressed. A second group works without the fixture:
 * it parses the shipped table directly and compares it with the UI files, the language codes and
 * the fonts, and feeds damaged tables to the parser.
 */
#include "game/localization/LanguageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/floating_label.h"
#include "engine/scene/scene.h"
#include "engine/text/font.h"
#include "engine/text/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localization/LanguageChild.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"

namespace Vondra {
namespace {

using gr::test::LogCapture;
constexpr float kFrame = 1.0f / 60.0f;

// Tests set preferences and the locale source before load(), since the manager picks its starting
// language while the scene comes up.
class LanguageSceneTest : public ::testing::Test {
 protected:
  // No system preference unless a test names one: English, whatever the machine's locale.
  LanguageSceneTest() : automation(engine) {
    // Component types have to be registered before load(), because the scene file creates its
    // components by type name.
    registerGameComponents();
    engine.setLocaleSource([] { return std::vector<std::string>{}; });
  }
  ~LanguageSceneTest() override {
    engine.frame(kFrame);
    engine.shutdown();
  }
  // The ASSERTs leave only this helper; the calling test goes on. Load errors are reported one by
  // one without stopping, and the manager is looked up after a frame has run.
  void load() {
    ASSERT_TRUE(engine.scene().loadNow("Scenes/LanguageTest"));
    for (const std::string& e : engine.scene().loadErrors()) ADD_FAILURE() << "load: " << e;
    frames(1);
    ASSERT_NE(LanguageManager::registered(), nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  LanguageManager& manager() const { return *LanguageManager::registered(); }
  gr::Node& node(const std::string& path) {
    gr::Node* n = engine.scene().find(path);
    // A wrong path throws, which gtest reports as a failure of the one test instead of a null
    // dereference.
    if (!n) throw std::runtime_error("no node " + path);
    return *n;
  }
  std::string label(const std::string& path) { return node(path).getComponent<gr::Text>()->text; }
  // The code is the node name's suffix: "HI" finds BtnHI.
  gr::Button& languageButton(const std::string& code) {
    return *node("LanguagePopup/Popup/Panel/Buttons/Btn" + code).getComponent<gr::Button>();
  }

  // The order matters. The log is built first and destroyed last, so it also covers the engine's
  // construction and teardown; the automation context takes the engine in its constructor and so
  // must follow it.
  LogCapture log;
  gr::Engine engine;
  gr::automation::Context automation;
};

TEST_F(LanguageSceneTest, FirstLaunchShowsTheChooserUntilAChoiceIsMade) {
  load();
  EXPECT_TRUE(manager().popupShown());
  EXPECT_EQ(manager()._currentLanguage, LanguageName::EN);
  EXPECT_EQ(label("Canvas/Strip/Shop/Label"), "Shop");
  EXPECT_EQ(label("LanguagePopup/Popup/Panel/Header/Title"), "Choose your language");

  ASSERT_TRUE(languageButton("HI").click());
  EXPECT_EQ(manager()._currentLanguage, LanguageName::HI);
  // The preference is checked between the press and OK, the one moment that separates showing a
  // language from storing it.
  EXPECT_FALSE(engine.prefs().hasKey("LAN")) << "a press before OK stores nothing";
  EXPECT_EQ(label("Canvas/Strip/Shop/Label"), "\u0926\u0941\u0915\u093E\u0928");                      // दुकान
  EXPECT_EQ(node("World/Sign").getComponent<gr::FloatingLabel>()->text, "\u0924\u093E\u0915\u0924");  // ताकत
  EXPECT_TRUE(manager().popupShown()) << "choosing keeps the chooser up until OK";

  node("LanguagePopup/Popup/Panel/OkButton").getComponent<gr::Button>()->click();
  EXPECT_FALSE(manager().popupShown());
  // 2 is the stored number for HI. The default of -1 keeps a missing key from looking like a
  // stored language.
  EXPECT_EQ(engine.prefs().getInt("LAN", -1), 2) << "OK stores the language shown";
}

TEST_F(LanguageSceneTest, ALaunchEndedBeforeOkOffersTheChooserAgain) {
  load();
  ASSERT_TRUE(languageButton("SP").click());
  EXPECT_FALSE(manager().isLanguageSeted());
  // The next launch, with what the killed one stored.
  engine.scene().clear(false);
  // The preferences belong to the engine and not to the scene, so this load reads what the first
  // one left. Since OK was never pressed, the chooser has to come back.
  load();
  EXPECT_TRUE(manager().popupShown());
  EXPECT_FALSE(manager().isLanguageSeted());
}

TEST_F(LanguageSceneTest, ALaterLaunchStartsClosedInTheStoredLanguage) {
  // The preference holds the enum's number, so reordering LanguageName would change the meaning of
  // choices already stored.
  engine.prefs().setInt("LAN", static_cast<int>(LanguageName::SP));
  load();
  EXPECT_TRUE(manager().isLanguageSeted());
  EXPECT_FALSE(manager().popupShown());
  EXPECT_EQ(manager()._currentLanguage, LanguageName::SP);
  EXPECT_EQ(label("Canvas/Strip/Settings/Label"), "Ajustes");
}

TEST_F(LanguageSceneTest, ADamagedStoredChoiceFallsBackToEnglish) {
  // 9 stands for no language. The manager has to start in English, replace the stored value with 0
  // and log the failure, so the next launch finds a valid choice.
  engine.prefs().setInt("LAN", 9);
  load();
  EXPECT_EQ(manager()._currentLanguage, LanguageName::EN);
  EXPECT_EQ(engine.prefs().getInt("LAN", -1), 0);
  EXPECT_TRUE(log.has("Failed to read language 'LAN'"));
}

// The chosen button wears the selected look and white text; the rest the normal look and black.
TEST_F(LanguageSceneTest, OnlyTheChosenButtonLooksSelected) {
  load();
  // Fixes the count first, since the loop below would pass on an empty list.
  ASSERT_EQ(manager()._languageBtns.size(), 5u);
  languageButton("PO").click();
  for (gr::Button* button : manager()._languageBtns) {
    const bool chosen = button->node().name() == "BtnPO";
    SCOPED_TRACE(button->node().name());
    EXPECT_EQ(button->node().getComponent<gr::Image>()->color,
              chosen ? manager()._selectedLan.color : manager()._normalLan.color);
    EXPECT_EQ(button->node().find("Label")->getComponent<gr::Text>()->color,
              chosen ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(button->node().find("Check")->activeSelf(), chosen);
  }
}

TEST_F(LanguageSceneTest, ListenersHearChangesUntilRemovedOrDestroyed) {
  load();
  int heard = 0;
  // Only the address is used: it identifies the listener, so the same pointer must go to
  // AddListener and RemoveListener.
  const int owner = 0;
  manager().AddListener(&owner, [&] { ++heard; });
  manager().ChangeLanguage(LanguageName::PO);
  manager().RemoveListener(&owner);
  manager().ChangeLanguage(LanguageName::SP);
  // PO was heard, SP came after the removal.
  EXPECT_EQ(heard, 1);

  // Taken after the test's own listener is gone, so the drop by one can only come from the
  // destroyed Shop label.
  const size_t before = manager().listenerCount();
  node("Canvas/Strip/Shop").destroy();
  frames(1);
  EXPECT_EQ(manager().listenerCount(), before - 1) << "a destroyed label unregisters";
  manager().ChangeLanguage(LanguageName::HI);  // must not touch the freed label
  EXPECT_EQ(label("Canvas/Strip/Settings/Label"), "\u0938\u0947\u091F\u093F\u0902\u0917\u094D\u0938");  // सेटिंग्स
}

// A label may come up before the services do (the manager lives in a persistent prefab).
TEST_F(LanguageSceneTest, ALabelBuiltBeforeTheManagerCatchesUpWhenItAppears) {
  gr::Node& early = engine.scene().createNode("Early");
  early.addComponent<gr::Text>().text = "level";
  early.addComponent<LanguageChild>()._key = "level";
  engine.prefs().setInt("LAN", static_cast<int>(LanguageName::PO));
  // Without a manager the label has to keep the text it was given and simply wait.
  frames(2);
  EXPECT_EQ(early.getComponent<gr::Text>()->text, "level");
  // The prefab brings the manager. The label was built earlier, so it has to find the manager on a
  // later frame and then take the stored Portuguese.
  engine.scene().instantiatePrefab("ui/LanguagePopup", nullptr);
  frames(2);
  EXPECT_EQ(early.getComponent<gr::Text>()->text, "N\u00EDvel");
  // The language changes while the label is inactive. No frame runs between the activation and the
  // check, so the text has to be right as soon as the label is shown.
  early.setActive(false);
  manager().ChangeLanguage(LanguageName::EN);
  early.setActive(true);
  EXPECT_EQ(early.getComponent<gr::Text>()->text, "Level");
}

TEST_F(LanguageSceneTest, AutomationReachesTheManager) {
  load();
  auto& reg = automation.registry();
  // Automation passes the language as its number: 3 is SP, as the next line confirms.
  EXPECT_TRUE(reg.call("LanguageManager", "ChangeLanguage", {gr::Value(3)}).ok());
  EXPECT_EQ(reg.get("LanguageManager.currentLanguageCode").value.asString(), "SP");
  EXPECT_EQ(reg.call("LanguageManager", "Translator", {gr::Value(std::string("back"))}).value.asString(), "Atr\u00E1s");
  EXPECT_TRUE(reg.call("LanguageManager", "ClosePopUp", {}).ok());
  EXPECT_FALSE(reg.get("LanguageManager.popupShown").value.asBool());
}

// Translator against the shipped table, and its fallbacks.
TEST_F(LanguageSceneTest, TranslatorFallsBackToTheKey) {
  load();
  struct Case {
    LanguageName language;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {LanguageName::EN, "lucky_spin", "Lucky Spin"},
      {LanguageName::PO, "vibration", "Vibra\u00E7\u00E3o"},
      {LanguageName::HI, "language", "\u092D\u093E\u0937\u093E"},  // भाषा
      {LanguageName::SP, "no_thanks", "No, gracias"},
      {LanguageName::HI, "no_such_key", "no_such_key"},
  };
  for (const Case& c : cases) {
    manager().ChangeLanguage(c.language);
    EXPECT_EQ(manager().Translator(c.key), c.expected) << c.key;
  }
  // An entry that exists but lacks the current language gives the key, not the English text.
  manager()._languageDict["partial"] = {{"EN", "Only English"}};
  manager().ChangeLanguage(LanguageName::SP);
  EXPECT_EQ(manager().Translator("partial"), "partial");
}

// Before any choice the system's language shows (the consent form and the chooser come first),
// else English; a stored choice wins over the system.
TEST_F(LanguageSceneTest, TheFirstShownLanguageIsTheSystemsWhenTheTableHasIt) {
  struct Case {
    std::vector<std::string> locales;
    LanguageName expected;
  };
  // The locales are tried in order, so "es_MX" wins over "en_US", and "de_DE", which has no
  // language here, passes on to "hi_IN". The system's codes are not the table's: "pt" maps to PO
  // and "es" to SP. With nothing matched, or an empty list, the result is EN.
  const Case cases[] = {
      {{"pt_BR.UTF-8"}, LanguageName::PO},    {{"zh-Hans-CN"}, LanguageName::ZH},
      {{"es_MX", "en_US"}, LanguageName::SP}, {{"de_DE", "hi_IN"}, LanguageName::HI},
      {{"fr_FR"}, LanguageName::EN},          {{}, LanguageName::EN},
  };
  load();
  for (const Case& c : cases) EXPECT_EQ(manager().firstShownLanguage(c.locales), c.expected) << c.locales.size();
  // Ensures the table has ZH, then strips PO from every entry. "pt_PT" would now choose a language
  // without texts, so the search has to move on to "zh_TW".
  manager()._languageDict["only_zh"] = {{"ZH", "x"}};
  for (auto& [key, texts] : manager()._languageDict) texts.erase("PO");
  EXPECT_EQ(manager().firstShownLanguage({"pt_PT", "zh_TW"}), LanguageName::ZH)
      << "a language the table lacks is passed";
}

// Every HUD label, the right-hand buttons hidden until their features exist included, reads
// the chosen language when it shows.
TEST_F(LanguageSceneTest, TheHudLabelsFollowTheChosenLanguage) {
  struct Label {
    const char* path;
    const char* chinese;
    const char* english;
  };
  const Label labels[] = {
      {"TopMain/Needs/Hungry/Caption", "\u9965\u997F", "Hunger"},                        // 饥饿
      {"TopMain/Needs/Toilet/Caption", "\u5395\u6240", "Toilet"},                        // 厕所
      {"MidMain/ButtonRight/FlyToChangeMap/Label", "\u6362\u5730\u56FE", "Change Map"},  // 换地图
      {"MidMain/ButtonRight/btn_Shop/onTouchShop/Label", "\u5546\u5E97", "Shop"},        // 商店
      {"MidMain/ButtonRight/btn_Challenge/onTouchChallenge/Label", "\u6311\u6218", "Challenge"},
      {"MidMain/ButtonRight/bt_vqmm/onTouchLuckySpin/Label", "\u8F6C\u76D8", "Spin"},  // 转盘
      {"MidMain/ButtonRight/bt_daily_task/onTouchDailyTask/Label", "\u4EFB\u52A1", "Tasks"},
      {"TopMain/onTouchNoads/Label", "\u53BB\u5E7F\u544A", "No Ads"},  // 去广告
  };
  load();
  gr::Node& canvas = engine.scene().createNode("Hud");
  // Each part is renamed to its prefab's name so that the paths in the table, such as
  // "TopMain/Needs/...", resolve under the Hud node.
  for (const char* part : {"TopMain", "MidMain"})
    engine.scene().instantiatePrefab(std::string("ui/") + part, &canvas)->setName(part);
  // A lambda cannot name itself, so it receives itself as an argument. The explicit void is needed
  // because the recursive call comes before a return type could be deduced.
  const auto showAll = [](gr::Node& n, auto& self) -> void {
    n.setActive(true);
    for (gr::Node* child : n.children()) self(*child, self);
  };
  for (LanguageName language : {LanguageName::ZH, LanguageName::EN}) {
    // In the first pass the language changes before the hidden labels are activated, in the second
    // after they have been shown once, so both ways of getting the text are covered.
    manager().ChangeLanguage(language);
    showAll(canvas, showAll);
    frames(1);
    for (const Label& l : labels) {
      gr::Node* n = canvas.find(l.path);
      ASSERT_NE(n, nullptr) << l.path;
      EXPECT_EQ(n->getComponent<gr::Text>()->text, language == LanguageName::ZH ? l.chinese : l.english) << l.path;
    }
  }
}

TEST_F(LanguageSceneTest, TheConsentFormAndChooserOpenInTheSystemsLanguage) {
  // Replaces the fixture's empty list, and has to come before load(), where the manager picks its
  // first language.
  engine.setLocaleSource([] { return std::vector<std::string>{"es_ES.UTF-8"}; });
  load();
  EXPECT_EQ(manager()._currentLanguage, LanguageName::SP);
  EXPECT_EQ(label("LanguagePopup/Popup/Panel/Header/Title"), "Elige tu idioma");
  // The form is created after the manager, so its labels must pick up Spanish by themselves; no
  // language change follows to refresh them.
  gr::Node* form = engine.scene().instantiate({{"prefab", "ui/ConsentDialog"}, {"name", "ConsentDialog"}}, nullptr,
                                              "ui/ConsentDialog", nullptr);
  frames(1);
  EXPECT_EQ(form->find("Panel/AcceptButton/Label")->getComponent<gr::Text>()->text, "Aceptar");
  EXPECT_EQ(form->find("Panel/Header/Title")->getComponent<gr::Text>()->text, "Privacidad y Uso de Datos");
}

TEST_F(LanguageSceneTest, AStoredChoiceWinsOverTheSystem) {
  // System and stored choice disagree on purpose: had the locale won, the result would be ZH.
  engine.setLocaleSource([] { return std::vector<std::string>{"zh_CN"}; });
  engine.prefs().setInt("LAN", static_cast<int>(LanguageName::PO));
  load();
  EXPECT_EQ(manager()._currentLanguage, LanguageName::PO);
}

// Every label a UI or prefab file shows has a key, and every key has a text in every language:
// a new file or label without one fails here. Value labels (empty, numbers, "X3", glyphs) are
// written by the game and carry none; a label with a key must not also be one the game writes.
// The settings' version line shows what --version says: the build's one version.
TEST_F(LanguageSceneTest, TheVersionLineShowsTheBuildsVersion) {
  load();
  gr::Node& line = engine.scene().createNode("Version");
  line.addComponent<gr::Text>();
  line.addComponent<LanguageChild>()._key = "version_line";
  frames(1);
  manager().ChangeLanguage(LanguageName::ZH);
  // The expected text takes the build's constant, so a new version needs no edit here. The two
  // spaces before the word for version belong to the text.
  EXPECT_EQ(line.getComponent<gr::Text>()->text, std::string("\u5065\u8EAB\u5D1B\u8D77  \u7248\u672C ") + GR_VERSION);
  manager().ChangeLanguage(LanguageName::EN);
  EXPECT_EQ(line.getComponent<gr::Text>()->text, std::string("Gym Rise  Version ") + GR_VERSION);
}

TEST(LanguageTableTest, EveryLabelOfTheUiFilesHasAKeyInEveryLanguage) {
  // One file holds the texts of every language, despite its name.
  std::ifstream in(std::string(GR_CONTENT_DIR) + "/Languages/EN.json");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::map<std::string, std::string>> table;
  ASSERT_TRUE(LanguageManager::parseTable(text, table, nullptr));
  // Words need a key; signs do not: "X3", "+0", "WC" (three capitals at most, no lowercase).
  const auto wordy = [](const std::string& s) {
    // Needs two Latin letters in a row, plus either a lowercase letter or more than three letters.
    // "X3" has a run of 1 and "WC" only two capitals, so neither counts; "Ok" passes by its
    // lowercase letter and "SHOP" by its four letters.
    int latinRun = 0, letters = 0;
    bool lower = false, word = false;
    for (char32_t cp : gr::utf8::decode(s)) {
      if ((cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0x0900 && cp <= 0x097F)) return true;  // Han, Devanagari
      const bool latin = (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= 0xC0 && cp <= 0x24F);
      // Accented letters count as lowercase whatever their case, so a three-letter word such as
      // "NÃO" needs a key although "WC" does not.
      lower = lower || (latin && !(cp >= U'A' && cp <= U'Z'));
      letters += latin ? 1 : 0;
      latinRun = latin ? latinRun + 1 : 0;
      word = word || latinRun >= 2;
    }
    return word && (lower || letters > 3);
  };
  int labels = 0;
  for (const char* dir : {"/ui", "/prefabs"}) {
    // Not recursive: only files directly in the two folders are read, so a label file in a
    // subfolder would not be covered.
    for (const auto& file : std::filesystem::directory_iterator(std::string(GR_CONTENT_DIR) + dir)) {
      if (file.path().extension() != ".json") continue;
      std::ifstream f(file.path());
      // Parsing without exceptions: a broken file gives a discarded value, which the next line
      // reports with its path.
      const nlohmann::json root = nlohmann::json::parse(f, nullptr, false);
      ASSERT_FALSE(root.is_discarded()) << file.path();
      // A std::function so that the lambda can call itself through the captured name. A fatal
      // check inside it ends only the current call, so that node's children are skipped while its
      // siblings are still walked.
      std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& n,
                                                                                const std::string& path) {
        std::string key;
        std::string shown;
        bool label = false;
        // Text and LanguageChild can stand in either order, so both are collected first and judged
        // after the loop.
        for (const auto& c : n.value("components", nlohmann::json::array())) {
          const std::string type = c.value("type", "");
          if (type == "LanguageChild") key = c.value("key", "");
          if (type == "Text" || type == "FloatingLabel") label = true, shown = c.value("text", "");
        }
        if (label) {
          ++labels;
          const std::string where = file.path().filename().string() + ": " + path + " \"" + shown + "\"";
          // Without a key the text must not be a word. With one, the key has to be in the table
          // for every language, whatever the placeholder text looks like.
          if (key.empty()) {
            EXPECT_FALSE(wordy(shown)) << where << " has no language key";
          } else {
            auto entry = table.find(key);
            ASSERT_TRUE(entry != table.end()) << where << ": key '" << key << "' is not in the table";
            for (std::string_view code : kLanguageCodes)
              EXPECT_TRUE(entry->second.count(std::string(code))) << where << ": '" << key << "' lacks " << code;
          }
        }
        for (const auto& child : n.value("children", nlohmann::json::array()))
          walk(child, path + "/" + child.value("name", "?"));
      };
      walk(root, root.value("name", "?"));
    }
  }
  // Guards against passing with nothing checked, for example when the files' layout changes and no
  // label is recognised.
  EXPECT_GT(labels, 0) << "no UI file was read";
}

// The reason is searched for as a substring, so an empty one matches any error text.
TEST(LanguageTableTest, MalformedTablesParseEmptyWithAReason) {
  struct Case {
    const char* json;
    bool ok;
    size_t keys;
    const char* reason;
  };
  // Broken JSON or a root that is not an object fails the whole parse. A bad entry does not: "a"
  // is dropped and named in the error, "b" is kept, and the result is true with one key. Two rows
  // share that input, the second pinning the full wording.
  const Case cases[] = {
      {"{\"a\": {\"EN\": \"A\"", false, 0, "malformed JSON"},
      {"[1, 2]", false, 0, "not an object"},
      {"{\"a\": \"A\", \"b\": {\"EN\": \"B\", \"PO\": 7}}", true, 1, "a"},
      {"{\"a\": \"A\", \"b\": {\"EN\": \"B\", \"PO\": 7}}", true, 1,
       "a: expected object, got string; b.PO: expected string, got number"},
      {"{}", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::map<std::string, std::map<std::string, std::string>> table;
    std::string error;
    EXPECT_EQ(LanguageManager::parseTable(c.json, table, &error), c.ok);
    EXPECT_EQ(table.size(), c.keys);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::map<std::string, std::map<std::string, std::string>> table;
  // Passing null for the error is allowed; the parse still fills the table.
  LanguageManager::parseTable("{\"b\": {\"PO\": 7}}", table, nullptr);
  EXPECT_EQ(table["b"]["PO"], "7") << "non-text values keep their text form";
}

TEST(LanguageTableTest, ADamagedResourceLeavesLabelsShowingTheirKeys) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gr_language_test";
  std::filesystem::create_directories(dir / "Languages");
  // The temporary stream closes at the end of this statement, so the cut-off file is on disk
  // before the engine reads it.
  std::ofstream(dir / "Languages" / "EN.json") << "{\"shop\": {\"EN\": ";
  LogCapture log;
  {
    registerGameComponents();
    // Uses the temporary folder as the content directory, so the manager finds the damaged table
    // instead of the shipped one.
    gr::Engine engine(gr::EngineConfig{1, dir.string(), true});
    gr::Node& root = engine.scene().createNode("Lang");
    root.addComponent<LanguageManager>();
    gr::Node& label = engine.scene().createNode("Label");
    label.addComponent<gr::Text>();
    label.addComponent<LanguageChild>()._key = "shop";
    engine.frame(kFrame);
    ASSERT_NE(LanguageManager::registered(), nullptr);
    EXPECT_TRUE(LanguageManager::registered()->_languageDict.empty());
    // With an empty table the lookup falls back to the key, so the label shows "shop" and is not
    // left blank.
    EXPECT_EQ(label.getComponent<gr::Text>()->text, "shop");
    EXPECT_TRUE(log.has("Failed to load translations 'Languages/EN': malformed JSON"));
    engine.shutdown();
  }
  // Runs after the inner scope has destroyed the engine, so nothing still uses the folder.
  std::filesystem::remove_all(dir);
}

// Every key has a text in every language, and every text can be drawn: Hindi by the
// Devanagari font, the rest by the UI font (no boxes in a shipped label).
TEST(LanguageTableTest, ShippedTableIsCompleteAndDrawable) {
  std::ifstream in(std::string(GR_CONTENT_DIR) + "/Languages/EN.json");
  ASSERT_TRUE(in);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::map<std::string, std::string>> table;
  std::string error;
  ASSERT_TRUE(LanguageManager::parseTable(text, table, &error)) << error;
  // Success alone is not enough: the parser also returns true after dropping single bad entries,
  // and only the error text tells of those.
  EXPECT_TRUE(error.empty()) << error;
  std::string fontError;
  const std::unique_ptr<gr::Font> font = gr::Font::loadDefault(&fontError);
  ASSERT_NE(font, nullptr) << fontError;
  // Has to be fatal, as the Devanagari check below dereferences it.
  ASSERT_NE(font->scriptFont(), nullptr);
  // Keys that must exist by name. The loop below can only judge entries that are present, so it
  // would not notice a removed one.
  const char* keys[] = {"shop",  "challenge",   "lucky_spin", "tasks",     "upgrade", "back",     "settings", "sound",
                        "music", "vibration",   "rate_us",    "no_thanks", "loading", "language", "ok",       "close",
                        "free",  "watch_video", "coins",      "strength",  "level",   "equip",    "equipped", "buy"};
  for (const char* key : keys) EXPECT_TRUE(table.count(key)) << key;
  for (const auto& [key, texts] : table) {
    for (std::string_view code : kLanguageCodes) {
      auto it = texts.find(std::string(code));
      // Fatal because the iterator is dereferenced right after; an empty text counts as missing.
      ASSERT_TRUE(it != texts.end() && !it->second.empty()) << key << " has no " << code;
      for (char32_t cp : gr::utf8::decode(it->second)) {
        if (cp == U' ' || cp == U'\n') continue;
        // The Devanagari font is asked only for Devanagari characters in Hindi texts. Digits,
        // Latin letters and most punctuation inside a Hindi text still have to come from the UI
        // font.
        const bool drawn =
            code == "HI" && cp >= 0x0900 && cp <= 0x097F ? font->scriptFont()->hasGlyph(cp) : font->hasGlyph(cp);
        EXPECT_TRUE(drawn) << key << '/' << code << " U+" << std::hex << static_cast<uint32_t>(cp);
      }
    }
  }
}

}  // namespace
}  // namespace Vondra
