// UI components read from a scene file, as content/ writes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/virtual_joystick.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"

namespace gr {
namespace {

// Loads real scene files from a private temp folder. SetUp only prepares the folder. Each test
// then builds its own engine with contentDir pointing there, calls load() with a JSON body and
// looks components up by node path.
class UiLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("gr_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // Some scenes here are wrong on purpose, so log output to stderr is turned off. The switch is
    // not part of the fixture object, so TearDown has to turn it on again.
    log::setStderr(false);
  }
  // gtest runs this after a failed ASSERT too, so the folder does not stay behind. The engine is
  // still alive here: it is a member and goes away with the fixture object.
  void TearDown() override {
    log::setStderr(true);
    std::filesystem::remove_all(dir);
  }
  // Needs `engine` to be set first. The scene name "Scenes/Ui" is stored as scenes/Scenes_Ui.json,
  // with the slash turned into an underscore, so both names must change together.
  bool load(const std::string& body) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadNow reads it.
    std::ofstream(dir / "scenes" / "Scenes_Ui.json") << body;
    return engine->scene().loadNow("Scenes/Ui");
  }
  // Returns null both for a missing node and for a node without a T. Check with ASSERT_NE first
  // where either could happen.
  template <class T>
  T* get(const std::string& path) {
    Node* n = engine->scene().find(path);
    return n ? n->getComponent<T>() : nullptr;
  }
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(UiLoadTest, EveryComponentReadsItsFields) {
  // Built here and not in SetUp's place, so the engine gets a content folder that already exists.
  engine = std::make_unique<Engine>(EngineConfig{.seed = 1, .contentDir = dir.string()});
  // One scene with many component types, with values chosen to differ from what a skipped field
  // would leave. Strings such as "Icon", "Fill" and "Base/Knob" are paths to nodes below the
  // component's own node, so renaming a child means changing its reference too.
  ASSERT_TRUE(load(R"({"nodes":[{"name":"Canvas","components":[
      {"type":"Canvas","referenceResolution":[1280,720],"scaleMode":"Expand","match":1,"sortOrder":3}],
    "children":[
      {"name":"Panel","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[-40,-40]},"components":[
        {"type":"CanvasGroup","alpha":0.5,"interactable":false,"blocksRaycasts":false},
        {"type":"Image","sprite":"rounded","color":"#FF000080","cornerRadius":12,"gradientTo":[0,0,1],
         "outlineColor":"white","outlineWidth":2,"fillMethod":"Radial360","fillAmount":0.25,
         "fillClockwise":false,"fillOrigin":0.5,"raycastTarget":false},
        {"type":"Mask","showMaskGraphic":false}]},
      {"name":"Label","components":[{"type":"Text","text":"<#FF0000>Hi","fontSize":48,"align":"TopLeft",
        "wrap":false,"bestFit":true,"minSize":20,"bold":true,"outlineColor":"#000","outlineWidth":3}]},
      {"name":"Btn","rect":{"anchor":[0.5,0.5],"size":[200,80]},"components":[{"type":"Image"},
        {"type":"Button","interactable":false,"transition":"Scale","pressedScale":0.9,"targetGraphic":"Icon"}],
        "children":[{"name":"Icon","components":[{"type":"Image"}]}]},
      {"name":"Slider","components":[{"type":"Slider","minValue":1,"maxValue":5,"value":9,"wholeNumbers":true,
        "direction":"BottomToTop","fillRect":"Fill"}],"children":[{"name":"Fill","components":[{"type":"Image"}]}]},
      {"name":"Toggle","components":[{"type":"Toggle","isOn":true,"graphic":"Check"}],
        "children":[{"name":"Check","components":[{"type":"Image"}]}]},
      {"name":"Bar","components":[{"type":"Scrollbar","value":0.4,"size":0.3,"numberOfSteps":3,"handleRect":"H"}],
        "children":[{"name":"H"}]},
      {"name":"List","components":[{"type":"LayoutGroup","layout":"Grid","spacing":[4,6],"padding":[1,2,3,4],
        "childAlignment":"LowerRight","cellSize":[50,60],"constraintCount":2,"fitContent":true}]},
      {"name":"Scroll","components":[{"type":"ScrollRect","content":"List2","horizontal":false}],
        "children":[{"name":"List2"}]},
      {"name":"joymove","components":[{"type":"VirtualJoystick","radius":80,"deadZone":0.2,"keyboard":false,
        "background":"Base","handle":"Base/Knob"}],
        "children":[{"name":"Base","children":[{"name":"Knob"}]}]}
    ]}]})"));
  // The message after << is evaluated only when the check fails, so [0] is not read from an empty
  // list.
  EXPECT_TRUE(engine->scene().loadErrors().empty()) << engine->scene().loadErrors()[0];

  auto* canvas = get<Canvas>("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->referenceResolution, glm::vec2(1280, 720));
  EXPECT_EQ(canvas->scaleMode, CanvasScaleMode::Expand);
  EXPECT_EQ(canvas->sortOrder, 3);

  auto* group = get<CanvasGroup>("Canvas/Panel");
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  auto* image = get<Image>("Canvas/Panel");
  EXPECT_EQ(image->sprite, "rounded");
  // The last two hex digits of #FF000080 are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-5f);
  // Three numbers in the file become an opaque colour, with alpha filled in as 1.
  EXPECT_EQ(image->gradientTo, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(image->outlineColor, glm::vec4(1.0f));
  EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  EXPECT_FALSE(image->fillClockwise);
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_FALSE(get<Mask>("Canvas/Panel")->showMaskGraphic);

  auto* text = get<Text>("Canvas/Label");
  // The colour tag is markup, so "<#FF0000>Hi" leaves only "Hi" as plain text.
  EXPECT_EQ(text->plainText(), "Hi");
  EXPECT_EQ(text->align, TextAlign::TopLeft);
  EXPECT_TRUE(text->bestFit && text->bold && !text->wrap);
  EXPECT_FLOAT_EQ(text->fontSize, 48.0f);

  auto* button = get<Button>("Canvas/Btn");
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(button->transition, SelectableTransition::Scale);
  // The button node has an Image of its own, but targetGraphic must win and lead to the child's.
  EXPECT_EQ(button->graphic(), get<Image>("Canvas/Btn/Icon"));

  auto* slider = get<Slider>("Canvas/Slider");
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);  // clamped to maxValue
  EXPECT_EQ(slider->direction, UiDirection::BottomToTop);
  referenceRectOf(slider->node());  // one layout pass drives the fill
  // Value 5 in the range 1..5 is the fraction 1, and BottomToTop drives the y anchor, so the fill
  // reaches the top.
  EXPECT_FLOAT_EQ(engine->scene().find("Canvas/Slider/Fill")->rect->anchorMax.y, 1.0f);

  EXPECT_TRUE(get<Toggle>("Canvas/Toggle")->isOn());
  auto* bar = get<Scrollbar>("Canvas/Bar");
  EXPECT_FLOAT_EQ(bar->value(), 0.4f);
  EXPECT_FLOAT_EQ(bar->size(), 0.3f);

  auto* list = get<LayoutGroup>("Canvas/List");
  EXPECT_EQ(list->kind, LayoutKind::Grid);
  EXPECT_EQ(list->spacing, glm::vec2(4, 6));
  // Padding is given as four numbers and bottom is the last of them.
  EXPECT_FLOAT_EQ(list->padding.bottom, 4.0f);
  EXPECT_EQ(list->childAlignment, UiAlign::LowerRight);
  EXPECT_EQ(list->constraintCount, 2);
  EXPECT_TRUE(list->fitContent);

  auto* scroll = get<ScrollRect>("Canvas/Scroll");
  EXPECT_FALSE(scroll->horizontal);
  // The reference is resolved from the node passed to get(), so "List2" means the child of Scroll.
  EXPECT_EQ(scroll->content.get(scroll->node()), engine->scene().find("Canvas/Scroll/List2"));

  auto* stick = get<VirtualJoystick>("Canvas/joymove");
  EXPECT_FLOAT_EQ(stick->radius, 80.0f);
  EXPECT_FALSE(stick->keyboard);
  EXPECT_FALSE(engine->scene().find("Canvas/joymove/Base")->activeSelf());  // hidden until touched
}

// A bad field costs only itself: the scene still loads, the component is still added, and its
// complaints are gathered into one entry.
TEST_F(UiLoadTest, WrongFieldsAreReportedWithTheNodePathAndKeepDefaults) {
  engine = std::make_unique<Engine>(EngineConfig{.seed = 1, .contentDir = dir.string()});
  // Three fields are wrong in different ways: text where a number belongs, a colour that is not
  // hex, and an unknown enum name. Only sprite is good.
  ASSERT_TRUE(load(R"({"nodes":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Img","components":[{"type":"Image","fillAmount":"half","color":"#XYZ","sprite":"circle",
        "fillMethod":"Spiral"}]}]}]})"));
  const auto& errors = engine->scene().loadErrors();
  // One error for the whole Image, not one for each field. ASSERT, because the next lines index
  // the list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Canvas/Img"), std::string::npos);
  EXPECT_NE(errors[0].find("fillAmount"), std::string::npos);
  EXPECT_NE(errors[0].find("color"), std::string::npos);
  EXPECT_NE(errors[0].find("Spiral"), std::string::npos);
  auto* image = get<Image>("Canvas/Img");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite, "circle");  // the good fields are still read
  // The rejected fields keep their defaults: a full fill and opaque white.
  EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
  EXPECT_EQ(image->color, glm::vec4(1.0f));
}

// Scene files name components by these strings, so a type that is not registered could not be
// found by its name. EXPECT lets the loop go on and report every missing type in one run.
TEST(UiRegistry, EveryUiTypeIsRegistered) {
  Engine engine;
  for (const char* type :
       {"Canvas", "CanvasGroup", "Image", "Text", "Button", "Toggle", "ToggleGroup", "Slider", "Scrollbar",
        "ScrollRect", "Mask", "RectMask", "LayoutGroup", "PointerListener", "VirtualJoystick"})
    EXPECT_TRUE(ComponentRegistry::instance().has(type)) << type;
}

}  // namespace
}  // namespace gr
