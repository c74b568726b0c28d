/*
 * Tests loading scenes, prefabs, UI and animation data from JSON, above all what happens when a
 * file is wrong. Each test writes small files into a temporary content folder, points an engine at
 * it, loads, and then checks the built nodes and the recorded or logged errors. The cases cover
 * missing bindings, broken files, unknown components, prefabs that include themselves, and fields
 * of the wrong type. Files must be on disk before the load that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/animation_library.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Binds its references by name in awake, as every game controller does.
class Binder : public Behaviour {
 public:
  // The paths are relative to the node that carries this component, so under Root the second one
  // is reported as Root/Panel/Nope. Awake has to run after the children exist, or the first would
  // fail as well.
  void awake() override {
    target = bind("Panel/Button");
    missing = bind("Panel/Nope");
  }
  Node* target = nullptr;
  Node* missing = nullptr;
};

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the type under the name that the JSON below uses; the loader creates components by
    // that string.
    ComponentRegistry::instance().add<Binder>("TestBinder");
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("gr_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    log::setStderr(false);
  }
  void TearDown() override {
    log::setStderr(true);
    // Deletes everything the test wrote, so the next test in this process starts with an empty
    // folder of the same name.
    std::filesystem::remove_all(dir);
  }
  // Scene files are flat: the scene loaded as "Scenes/A" is written here under the name
  // "Scenes_A", with the slash turned into an underscore.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / "scenes" / (name + ".json")) << text;
  }
  // `rel` is relative to the content folder ("prefabs/A.json").
  void writeContent(const std::string& rel, const std::string& text) {
    // Creates the folders in between first, since opening a file for writing does not create its
    // directory.
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }
  std::filesystem::path dir;
};

TEST_F(SceneLoadTest, BuildsWholeTreeBeforeAwakeAndRecordsMissingBindingsWithPath) {
  write("Scenes_A", R"({"nodes":[{"name":"Root","components":[{"type":"TestBinder"}],
    "children":[{"name":"Panel","active":false,"children":[{"name":"Button","tag":"Btn",
      "position":[1,2,3]}]}]}]})");
  Engine engine(EngineConfig{.seed = 1, .contentDir = dir.string()});
  // loadNow builds the scene before it returns, so the checks can follow without running a frame.
  ASSERT_TRUE(engine.scene().loadNow("Scenes/A"));
  auto* binder = engine.scene().find("Root")->getComponent<Binder>();
  ASSERT_NE(binder, nullptr);
  ASSERT_NE(binder->target, nullptr);
  EXPECT_EQ(binder->target->localPosition(), glm::vec3(1, 2, 3));
  // Panel is inactive in the file, so this shows that bind also finds nodes that are hidden by a
  // parent.
  EXPECT_FALSE(binder->target->activeInHierarchy());
  EXPECT_EQ(binder->missing, nullptr);
  // Exactly one: the successful bind leaves no entry, and the failed one gives null and a recorded
  // path instead of stopping the load.
  ASSERT_EQ(engine.scene().bindErrors().size(), 1u);
  EXPECT_NE(engine.scene().bindErrors()[0].find("Root/Panel/Nope"), std::string::npos);
}

TEST_F(SceneLoadTest, BrokenFilesKeepTheOldSceneAndUnknownComponentsAreReported) {
  write("Scenes_Good", R"({"nodes":[{"name":"Keep","components":[{"type":"NoSuchThing"}]}]})");
  // The text breaks off in the middle of a value, so it cannot be parsed at all.
  write("Scenes_Bad", R"({"nodes":[{"name":)");
  Engine engine(EngineConfig{.seed = 1, .contentDir = dir.string()});
  // An unknown component type does not fail the load. The node is still built, and the error names
  // both the type and the node.
  ASSERT_TRUE(engine.scene().loadNow("Scenes/Good"));
  ASSERT_EQ(engine.scene().loadErrors().size(), 1u);
  EXPECT_NE(engine.scene().loadErrors()[0].find("NoSuchThing"), std::string::npos);
  EXPECT_NE(engine.scene().loadErrors()[0].find("Keep"), std::string::npos);
  EXPECT_FALSE(engine.scene().loadNow("Scenes/Bad"));
  EXPECT_FALSE(engine.scene().loadNow("Scenes/Missing"));
  // Neither the broken file nor the absent one may replace what is loaded, so the name and the
  // nodes are still those of the good scene.
  EXPECT_EQ(engine.scene().name(), "Scenes/Good");
  EXPECT_NE(engine.scene().find("Keep"), nullptr);
}

// A, B and C include each other; D includes itself; the scene around them still loads.
TEST_F(SceneLoadTest, APrefabThatIncludesItselfIsRefusedNamingTheChain) {
  // Loading A pulls in B, B pulls in C, and C asks for A again. The chain is refused there, at
  // children[0] of C.json, and not at the scene that started it.
  writeContent("prefabs/A.json", R"({"name":"A","children":[{"prefab":"B"}]})");
  writeContent("prefabs/B.json", R"({"name":"B","children":[{"name":"Leaf"},{"prefab":"C"}]})");
  writeContent("prefabs/C.json", R"({"name":"C","children":[{"prefab":"A"}]})");
  writeContent("prefabs/D.json", R"({"name":"D","prefab":"D"})");
  write("Scenes_Loop", R"({"nodes":[{"prefab":"A"},{"name":"Other"},{"prefab":"D"}]})");
  Engine engine(EngineConfig{.seed = 1, .contentDir = dir.string()});
  ASSERT_TRUE(engine.scene().loadNow("Scenes/Loop"));
  const auto& errors = engine.scene().loadErrors();
  // One error for each loop, A's and D's, not one for every prefab on the chain.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(
      errors[0].rfind(
          "Failed to load prefab 'A': it includes itself: A -> B -> C -> A (at content/prefabs/C.json: children[0])",
          0),
      0u)
      << errors[0];
  EXPECT_EQ(errors[1].rfind("Failed to load prefab 'D': it includes itself: D -> D", 0), 0u) << errors[1];
  EXPECT_NE(engine.scene().find("A/B/Leaf"), nullptr);  // built up to the loop
  EXPECT_NE(engine.scene().find("Other"), nullptr);
  EXPECT_NE(engine.scene().find("D"), nullptr);

  std::vector<std::string> logged;
  log::setCapture([&](log::Level, std::string_view, std::string_view m) { logged.emplace_back(m); });
  // Entered from C, the same loop reads C -> A -> B -> C and closes in B.json at children[1],
  // because Leaf is children[0]. What was built before the loop is still returned.
  EXPECT_NE(engine.scene().instantiatePrefab("C", nullptr), nullptr);
  // The capture refers to the local vector, so it has to be removed before that vector goes out of
  // scope.
  log::setCapture(nullptr);
  EXPECT_NE(
      std::find(
          logged.begin(), logged.end(),
          "Failed to load prefab 'C': it includes itself: C -> A -> B -> C (at content/prefabs/B.json: children[1])"),
      logged.end());
}

// Every content reader names a wrong-typed field by file and path; the rest of the file loads.
TEST_F(SceneLoadTest, AWrongTypedFieldIsNamedByFileAndPath) {
  // A file with one field of the wrong type, the call that reads it, and the text its error must
  // contain.
  struct Case {
    const char* file;  // relative to the content folder
    const char* text;
    std::function<void(Engine&)> load;
    std::string expected;  // the start of the logged line, or a part of it
  };
  auto loadScene = [](Engine& e) { e.scene().loadNow("Scenes/T"); };
  // Paths count from zero and go down through nested objects: nodes[0].children[0].rect.size is
  // the size of the first child of the first node. Some rows hold more than one wrong field; only
  // the listed one is checked.
  const std::vector<Case> cases = {
      {"scenes/Scenes_T.json", R"({"nodes":[{"name":"A"},{"name":"X","position":"up","tag":"Kept"}]})", loadScene,
       "content/scenes/Scenes_T.json: nodes[1].position: expected [x, y, z] or a number, got string"},
      {"scenes/Scenes_T.json", R"({"nodes":[{"name":"X","children":[{"name":"Y","rect":{"size":[1,"2"]}}]}]})",
       loadScene,
       "content/scenes/Scenes_T.json: nodes[0].children[0].rect.size: expected [x, y] or a number, got array"},
      {"scenes/Scenes_T.json", R"({"nodes":[{"name":"X","active":"yes","components":[{"type":7}]}]})", loadScene,
       "content/scenes/Scenes_T.json: nodes[0].active: expected boolean, got string"},
      {"scenes/Scenes_T.json", R"({"nodes":[{"name":"X","components":[{"type":7}]}]})", loadScene,
       "content/scenes/Scenes_T.json: nodes[0].components[0].type: expected string, got number"},
      {"scenes/Scenes_T.json", R"({"nodes":[{"name":"X","children":"none"}]})", loadScene,
       "content/scenes/Scenes_T.json: nodes[0].children: expected array, got string"},
      {"scenes/Scenes_T.json",
       R"({"nodes":[{"name":"A"},{"name":"X","children":[{"name":"Y","components":[{"type":"Canvas"},
          {"type":"Image","fillAmount":"half"}]}]}]})",
       loadScene,
       "content/scenes/Scenes_T.json: nodes[1].children[0].components[1].fillAmount: expected number, got string "
       "(node 'X/Y', Image)"},
      {"scenes/Scenes_T.json", R"({"nodes":[{"name":"X","components":[{"type":"BoxCollider","size":"big"}]}]})",
       loadScene,
       "content/scenes/Scenes_T.json: nodes[0].components[0].size: expected [x, y, z] or a number, got string"},
      {"scenes/Scenes_T.json", R"({"nodes":[{"name":"X","components":[{"type":"Light","intensity":"bright"}]}]})",
       loadScene, "content/scenes/Scenes_T.json: nodes[0].components[0].intensity: expected number, got string"},
      {"scenes/Scenes_T.json",
       R"({"nodes":[{"name":"X","components":[{"type":"AudioSource","loop":1},{"type":"Animator","speed":"fast"}]}]})",
       loadScene, "content/scenes/Scenes_T.json: nodes[0].components[1].speed: expected number, got string"},
      {"prefabs/P.json", R"({"name":"P","children":[{"name":"Q","scale":[1,1]}]})",
       [](Engine& e) { e.scene().instantiatePrefab("P", nullptr); },
       "content/prefabs/P.json: children[0].scale: expected [x, y, z] or a number, got array"},
      {"ui/Hud.json", R"({"name":"Hud","components":[{"type":"Image","color":[1,"0",0]}]})",
       [](Engine& e) { e.scene().instantiatePrefab("ui/Hud", nullptr); },
       "content/ui/Hud.json: components[0].color[1]: expected number, got string"},
      {"anim/clips/set.json", R"({"clips":[{"name":"A","length":1},{"name":"B","length":"long"}]})",
       [](Engine& e) { e.animations().clipSet("set"); },
       "clips/set.json': clips[1].length: expected number, got string"},
      {"anim/G.controller.json", R"({"clips":"set","states":[{"name":"A","speed":true}]})",
       [](Engine& e) { e.animations().graph("G"); },
       "G.controller.json': states[0].speed: expected number, got boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.text);
    writeContent(c.file, c.text);
    // A new engine for each case, so nothing an earlier case loaded can stand in for the file just
    // written.
    Engine engine(EngineConfig{.seed = 1, .contentDir = dir.string()});
    std::vector<std::string> logged;
    log::setCapture([&](log::Level level, std::string_view, std::string_view m) {
      if (level == log::Level::Error) logged.emplace_back(m);
    });
    // Whether the load succeeds is not checked here, only that the field was named at Error level.
    c.load(engine);
    log::setCapture(nullptr);
    // Looks for the text anywhere in a line, because the animation readers put a longer path in
    // front of it and other errors may be logged as well.
    const bool found = std::any_of(logged.begin(), logged.end(),
                                   [&](const std::string& line) { return line.find(c.expected) != std::string::npos; });
    EXPECT_TRUE(found) << "logged:\n"
                       << [&] {
                            std::string all;
                            for (const auto& l : logged) all += l + "\n";
                            return all;
                          }();
    // Several cases use the same file name, so each removes its own file before the next one
    // writes.
    std::filesystem::remove(dir / c.file);
  }
}

// The good fields around a bad one are still read, and the node after it is still built.
TEST_F(SceneLoadTest, AWrongTypedFieldKeepsItsDefaultAndTheRestLoads) {
  // The bad position sits between two good fields, with a child and a sibling node after it, so
  // anything skipped along with it would show up below.
  write("Scenes_T", R"({"nodes":[{"name":"X","position":"up","tag":"Kept","children":[{"name":"Y"}]},{"name":"Z"}]})");
  Engine engine(EngineConfig{.seed = 1, .contentDir = dir.string()});
  ASSERT_TRUE(engine.scene().loadNow("Scenes/T"));
  Node* x = engine.scene().find("X");
  ASSERT_NE(x, nullptr);
  // The rejected text leaves the position at its default of zero.
  EXPECT_EQ(x->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(x->tag(), "Kept");
  EXPECT_NE(engine.scene().find("X/Y"), nullptr);
  EXPECT_NE(engine.scene().find("Z"), nullptr);
  // The single bad field is recorded once, although loadNow still reports success.
  EXPECT_EQ(engine.scene().loadErrors().size(), 1u);
}

}  // namespace
}  // namespace gr
