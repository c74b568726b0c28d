// The HUD's layout on the screens players have: nothing overlaps, nothing leaves the screen.
#include "engine/ui/event_system.h"
#include "engine/ui/ui_layout.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

// Sets a screen size on the UI, then computes the rectangles of named nodes and compares them with
// the screen and with each other. Nothing has to be drawn for this.
class CanvasLayout : public GymScene {
 protected:
  // The path is exact and starts below the canvas. A renamed or moved node throws with its path,
  // so the failure tells which entry to update.
  gr::UiRect rectOf(const std::string& path) {
    gr::Node* n = canvas().node().find(path);
    if (!n) throw std::runtime_error("no node " + path);
    return gr::screenRectOf(*n);
  }
  // The comparisons are strict, so pieces that only touch do not overlap: with one ending at x =
  // 100 and the next starting at 100, 100 < 100 is false.
  static bool overlap(const gr::UiRect& a, const gr::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
  }
};

TEST_F(CanvasLayout, TheHudFitsWithoutOverlapsFromFourThirdsToWidePhones) {
  load();
  // Every boost shows, as it does with all of them running.
  for (const char* item : {"item_x2_coin", "item_x2_energy", "item_x2_dame", "item_skate", "item_three_person"})
    canvas().node().find(std::string("TopMain/Boosts/") + item)->setActive(true);
  canvas().node().find("MidMain/ButtonLeft/callShowAudioMobAdsExp")->setActive(true);
  canvas().node().find("MidMain/ButtonLeft/callShowAudioMobAdsStrength")->setActive(true);
  // Only listed pieces are measured, so a new one has to be added here. No entry may be the
  // ancestor of another, since a child inside its parent would count as an overlap.
  const std::vector<std::string> pieces{
      "TopMain/onTouchSetting",
      "TopMain/Coin",
      "TopMain/Strength",
      "TopMain/Ticket",
      "TopMain/Level",
      "TopMain/Needs",
      "TopMain/Boosts/item_x2_coin",
      "TopMain/Boosts/item_three_person",
      "MidMain/ButtonRight/btn_Shop/onTouchShop",
      "MidMain/ButtonRight/btn_Challenge/onTouchChallenge",
      "MidMain/ButtonRight/bt_vqmm/onTouchLuckySpin",
      "MidMain/ButtonRight/bt_daily_task/onTouchDailyTask",
      "MidMain/ButtonLeft/callShowAudioMobAdsExp",
      "MidMain/ButtonLeft/callShowAudioMobAdsStrength",
      "MidMain/ButtonRight/FlyToChangeMap",
      "TopMain/onTouchNoads",
  };
  struct Screen {
    int w, h;
  };
  // The shapes are 16:9, 4:3, 20:9 and a smaller 16:9. The rectangles are read anew after each
  // size is set, because they depend on it.
  for (const Screen& s : {Screen{1920, 1080}, Screen{1024, 768}, Screen{2400, 1080}, Screen{1280, 720}}) {
    engine.ui().setScreenSize(s.w, s.h);
    std::vector<gr::UiRect> rects;
    for (const std::string& p : pieces) rects.push_back(rectOf(p));
    for (size_t i = 0; i < pieces.size(); ++i) {
      const gr::UiRect& r = rects[i];
      EXPECT_GE(r.min.x, 0.0f) << pieces[i] << " at " << s.w << "x" << s.h;
      EXPECT_GE(r.min.y, 0.0f) << pieces[i] << " at " << s.w << "x" << s.h;
      EXPECT_LE(r.max().x, static_cast<float>(s.w)) << pieces[i] << " at " << s.w << "x" << s.h;
      EXPECT_LE(r.max().y, static_cast<float>(s.h)) << pieces[i] << " at " << s.w << "x" << s.h;
      // Starting at i + 1 compares each pair once and never a piece with itself.
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_FALSE(overlap(r, rects[j])) << pieces[i] << " and " << pieces[j] << " at " << s.w << "x" << s.h;
    }
  }
}

// The dialogs stay whole on screen: a box pushed past an edge would hide its buttons.
TEST_F(CanvasLayout, TheDialogBoxesStayOnScreen) {
  load();
  const char* dialogs[] = {"TutorialUI", "TutorialUpdateUI", "NoticeThreePerson", "TapSkate"};
  // All the dialogs are opened together, but each box is compared only with the screen, so dialogs
  // lying over one another do not matter.
  for (const char* d : dialogs) canvas().onShowUI(d, false);
  frames(30);  // past the pop-in
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2400, 1080}}) {
    engine.ui().setScreenSize(w, h);
    for (const char* d : dialogs) {
      const gr::UiRect r = rectOf(std::string("Panels/") + d + "/Box");
      // The edges are inclusive: a box that reaches exactly to the screen's border still passes.
      EXPECT_TRUE(r.min.x >= 0.0f && r.min.y >= 0.0f && r.max().x <= static_cast<float>(w) &&
                  r.max().y <= static_cast<float>(h))
          << d << " at " << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace gym::test
