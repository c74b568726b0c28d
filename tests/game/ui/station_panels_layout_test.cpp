// The station panels and the coach's speech panel keep their bottom-anchored parts (the
// equipment strip, the upgrade button, the continue button) above the bottom banner's area, so
// no banner ever covers them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The tallest collapsed banner the ad networks draw (the adaptive full-width one), in the
// canvas's reference pixels; a collapsible banner's expanded form has its own close button.
constexpr float kBannerArea = 130.0f;

float component(const nlohmann::json& rect, const char* key, int i, float fallback) {
  const auto it = rect.find(key);
  return it != rect.end() && it->is_array() && it->size() == 2 ? (*it)[i].get<float>() : fallback;
}

TEST(StationPanelsLayoutTest, BottomAnchoredPartsSitAboveTheBannerArea) {
  for (const char* panel : {"TapLifting", "TapRunning", "TapBoxing", "TapSwat", "TutorialUI"}) {
    std::ifstream in(std::string(GR_CONTENT_DIR) + "/ui/" + panel + ".json");
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(root.is_discarded()) << panel;
    int bottomParts = 0;
    for (const auto& child : root.value("children", nlohmann::json::array())) {
      const nlohmann::json rect = child.value("rect", nlohmann::json::object());
      const float anchorY = component(rect, "anchor", 1, -1.0f);
      const bool atBottom = anchorY == 0.0f || (component(rect, "anchorMin", 1, -1.0f) == 0.0f &&
                                                component(rect, "anchorMax", 1, -1.0f) == 0.0f);
      if (!atBottom) continue;
      ++bottomParts;
      const float bottom =
          component(rect, "pos", 1, 0.0f) - component(rect, "pivot", 1, 0.5f) * component(rect, "size", 1, 0.0f);
      EXPECT_GE(bottom, kBannerArea) << panel << '/' << child.value("name", "?");
    }
    EXPECT_GT(bottomParts, 0) << panel << ": no bottom-anchored part read";
  }
}

}  // namespace
