#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Binds its references by name in awake, as every game controller does.
class Binder : public Behaviour {
 public:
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
    ComponentRegistry::instance().add<Binder>("TestBinder");
    dir = std::filesystem::temp_directory_path() / ("gr_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    log::setStderr(false);
  }
  void TearDown() override {
    log::setStderr(true);
    std::filesystem::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / "scenes" / (name + ".json")) << text;
  }
  std::filesystem::path dir;
};

TEST_F(SceneLoadTest, BuildsWholeTreeBeforeAwakeAndRecordsMissingBindingsWithPath) {
  write("Scenes_A", R"({"nodes":[{"name":"Root","components":[{"type":"TestBinder"}],
    "children":[{"name":"Panel","active":false,"children":[{"name":"Button","tag":"Btn",
      "position":[1,2,3]}]}]}]})");
  Engine engine(EngineConfig{.seed = 1, .contentDir = dir.string()});
  ASSERT_TRUE(engine.scene().loadNow("Scenes/A"));
  auto* binder = engine.scene().find("Root")->getComponent<Binder>();
  ASSERT_NE(binder, nullptr);
  ASSERT_NE(binder->target, nullptr);
  EXPECT_EQ(binder->target->localPosition(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(binder->target->activeInHierarchy());
  EXPECT_EQ(binder->missing, nullptr);
  ASSERT_EQ(engine.scene().bindErrors().size(), 1u);
  EXPECT_NE(engine.scene().bindErrors()[0].find("Root/Panel/Nope"), std::string::npos);
}

TEST_F(SceneLoadTest, BrokenFilesKeepTheOldSceneAndUnknownComponentsAreReported) {
  write("Scenes_Good", R"({"nodes":[{"name":"Keep","components":[{"type":"NoSuchThing"}]}]})");
  write("Scenes_Bad", R"({"nodes":[{"name":)");
  Engine engine(EngineConfig{.seed = 1, .contentDir = dir.string()});
  ASSERT_TRUE(engine.scene().loadNow("Scenes/Good"));
  ASSERT_EQ(engine.scene().loadErrors().size(), 1u);
  EXPECT_NE(engine.scene().loadErrors()[0].find("NoSuchThing"), std::string::npos);
  EXPECT_NE(engine.scene().loadErrors()[0].find("Keep"), std::string::npos);
  EXPECT_FALSE(engine.scene().loadNow("Scenes/Bad"));
  EXPECT_FALSE(engine.scene().loadNow("Scenes/Missing"));
  EXPECT_EQ(engine.scene().name(), "Scenes/Good");
  EXPECT_NE(engine.scene().find("Keep"), nullptr);
}

}  // namespace
}  // namespace gr
