/*
 * Rotates simulated adverts on wall boards and keeps a shared list of the live ones. Scene data is
 * read into a board first; awake then binds its child nodes, picks a starting creative, joins the
 * list and paints. From then on update settles visibility each frame, and while the board is
 * displayed it spins the icon and moves on when the interval is over. The static calls and the
 * automation group work through the shared list, which onDestroy keeps free of dead boards.
 */
#include "game/services/InGameAdBoard.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/floating_label.h"
#include "engine/render/mesh_visual.h"
#include "engine/ui/html_color.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

constexpr const char* kLog = "InGameAdBoard";

// Holds plain pointers and owns nothing: awake adds a board and onDestroy must take it out, or
// hideAll and the automation fields would follow a dangling pointer. Being a local static, the
// list exists from its first use.
std::vector<InGameAdBoard*>& boards() {
  static std::vector<InGameAdBoard*> list;
  return list;
}

// A text that does not parse gives opaque white instead of an error.
glm::vec4 hex(const char* text) { return gr::parseHtmlColor(text).value_or(glm::vec4(1.0f)); }

// The screen glows in its colour: the board reads as lit in a dim corner of the gym.
void paintMesh(gr::Node* n, const glm::vec4& color, float glow) {
  // The children are optional, so callers pass the result of find directly and a missing node is
  // simply not painted.
  if (!n) return;
  if (auto* mesh = n->getComponent<gr::MeshVisual>()) {
    mesh->material.baseColor = color;
    mesh->material.emissive = glm::vec3(color) * glow;
  }
}

}  // namespace

// Must never be empty: current() and showCreative() fall back to this list and take a remainder by
// its size.
const std::vector<InGameAdBoard::Creative>& InGameAdBoard::defaultCreatives() {
  static const std::vector<Creative> list{
      {"超能蛋白粉", "一勺变强壮!", hex("#FF8A00"), hex("#C2185B"), "prop/dumbbell", 2.2f},
      {"闪电能量饮料", "喝一口,跑更快!", hex("#1E88E5"), hex("#0D2B6B"), "prim/star", 1.0f},
      {"金币大亨", "免费下载 立即开玩", hex("#2E9E45"), hex("#E0A800"), "prop/coin", 2.0f},
      {"拳王争霸", "挑战全城高手!", hex("#D32F2F"), hex("#2B2D42"), "prim/sphere", 0.9f},
  };
  return list;
}

const InGameAdBoard::Creative& InGameAdBoard::current() const {
  const auto& list = creatives.empty() ? defaultCreatives() : creatives;
  // The index is still -1 before awake and the list can change after an index was chosen. Clamping
  // to 0 and taking the remainder keep the access in range in both cases.
  return list[static_cast<size_t>(std::max(index_, 0)) % list.size()];
}

// Has to run before awake, which picks a place for the board only while index_ is still negative.
// A bad entry costs only itself: the other fields and creatives are still read.
void InGameAdBoard::deserialize(const nlohmann::json& data) {
  const std::string where = "'" + node().name() + "'";
  if (auto it = data.find("interval"); it != data.end()) {
    if (it->is_number() && it->get<double>() >= kMinInterval) {
      interval = it->get<float>();
    } else {
      gr::log::warning(kLog, "Failed to read field 'interval' of board " + where + ": " + it->dump() +
                                 " is not a number of seconds >= 1; keeping " + std::to_string(interval));
    }
  }
  // A negative startIndex becomes 0 and does not mean "by place"; only leaving the field out, or
  // giving a non-integer, does. An index past the end is wrapped later by showCreative.
  if (data.contains("startIndex") && data["startIndex"].is_number_integer())
    index_ = std::max(0, data["startIndex"].get<int>());
  auto list = data.find("creatives");
  if (list == data.end()) return;
  if (!list->is_array()) {
    gr::log::warning(kLog,
                     "Failed to read field 'creatives' of board " + where + ": not a list; using the built-in ones");
    return;
  }
  creatives.clear();
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& c = (*list)[i];
    const std::string entry = where + " creative " + std::to_string(i);
    if (!c.is_object() || !c.contains("slogan") || !c["slogan"].is_string()) {
      gr::log::warning(kLog, "Failed to read creative " + entry + ": no text 'slogan'; skipped");
      continue;
    }
    Creative out;
    out.slogan = c["slogan"].get<std::string>();
    out.title = c.value("title", std::string());
    out.icon = c.value("icon", out.icon);
    // A scale that is zero, negative or not a number is ignored without a warning and leaves the
    // default of 1.
    if (auto scale = c.find("iconScale"); scale != c.end() && scale->is_number() && scale->get<double>() > 0.0)
      out.iconScale = scale->get<float>();
    // Leaving out "colors" is allowed and gives white and grey. When given, it must be exactly two
    // strings; the size is tested before the elements are read, so a short list is never indexed
    // past its end.
    const nlohmann::json colors = c.value("colors", nlohmann::json::array({"#FFFFFF", "#808080"}));
    auto first = colors.is_array() && colors.size() == 2 && colors[0].is_string()
                     ? gr::parseHtmlColor(colors[0].get<std::string>())
                     : std::nullopt;
    auto second = colors.is_array() && colors.size() == 2 && colors[1].is_string()
                      ? gr::parseHtmlColor(colors[1].get<std::string>())
                      : std::nullopt;
    // One bad colour is enough to drop the whole creative.
    if (!first || !second) {
      gr::log::warning(
          kLog, "Failed to read creative " + entry + ": 'colors' " + colors.dump() + " is not two colours; skipped");
      continue;
    }
    out.primary = *first;
    out.secondary = *second;
    creatives.push_back(std::move(out));
  }
  if (creatives.empty())
    gr::log::warning(kLog,
                     "Failed to read field 'creatives' of board " + where + ": none usable; using the built-in ones");
}

void InGameAdBoard::awake() {
  display_ = bind("Display");
  icon_ = display_ ? display_->find("Icon") : nullptr;
  // The authored scale is kept because paint overwrites the icon's scale and needs the original to
  // multiply from.
  if (icon_) iconScale_ = icon_->localScale();
  // Boards of one prefab start on different creatives unless the scene says otherwise.
  if (index_ < 0) index_ = static_cast<int>(boards().size());
  boards().push_back(this);
  showCreative(index_);
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  applyVisibility();
}

void InGameAdBoard::onDestroy() {
  auto& list = boards();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The automation group serves all boards together, so it is removed only when the last one goes.
  if (!list.empty()) return;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("InGameAdBoard");
}

void InGameAdBoard::update() {
  // Comes before the early return because a hidden board must keep noticing when it may show
  // again. While hidden, neither the spin nor the creative's time advances, so the board resumes
  // where it stopped.
  applyVisibility();
  if (!displayed()) return;
  const float dt = time().deltaTime;
  shownFor_ += dt;
  // Wrapping at 360 keeps the angle small over a long run. At 45 degrees a second a full turn
  // takes 8 seconds.
  spin_ = std::fmod(spin_ + kIconSpinDegrees * dt, 360.0f);
  if (icon_) icon_->setLocalEulerAngles({0.0f, spin_, 0.0f});
  // The timer restarts from zero and any overshoot is dropped, so a long frame advances by one
  // creative, not several.
  if (shownFor_ >= interval) showCreative(index_ + 1);
}

bool InGameAdBoard::displayed() const { return common::InGame_ad_on_off && !hiddenByScene_; }

void InGameAdBoard::applyVisibility() {
  const bool show = displayed();
  // Touches the node only when its state differs, since this runs every frame.
  if (display_ && display_->activeSelf() != show) display_->setActive(show);
}

void InGameAdBoard::showCreative(int index) {
  const size_t count = (creatives.empty() ? defaultCreatives() : creatives).size();
  const int n = static_cast<int>(count);
  // The second remainder handles negative input, as C++ keeps the sign: with n = 4, -1 gives -1,
  // then 3, then 3. An index of 5 gives 1.
  index_ = ((index % n) + n) % n;
  shownFor_ = 0.0f;
  paint();
}

void InGameAdBoard::paint() {
  if (!display_) return;
  const Creative& c = current();
  paintMesh(display_->find("Screen"), c.primary, 0.3f);
  paintMesh(display_->find("Stripe"), c.secondary, 0.25f);
  paintMesh(display_->find("Lamp"), glm::vec4(1.0f, 0.96f, 0.8f, 1.0f), 0.9f);
  if (gr::Node* icon = display_->find("Icon")) {
    // Scales from the stored original, not the current value; otherwise factors such as 2.2 would
    // multiply up with each change of creative.
    icon->setLocalScale(iconScale_ * c.iconScale);
    if (auto* mesh = icon->getComponent<gr::MeshVisual>()) {
      mesh->setMesh(c.icon);
      // Props bring their own colours; a bare primitive is gilded.
      const bool prop = c.icon.rfind("prop/", 0) == 0;
      mesh->material.baseColor = prop ? glm::vec4(1.0f) : glm::vec4(1.0f, 0.84f, 0.3f, 1.0f);
      mesh->material.emissive = prop ? glm::vec3(0.15f) : glm::vec3(0.3f, 0.24f, 0.06f);
    }
  }
  if (gr::Node* title = display_->find("Title"))
    if (auto* label = title->getComponent<gr::FloatingLabel>()) label->setText(c.title);
  if (gr::Node* slogan = display_->find("Slogan"))
    if (auto* label = slogan->getComponent<gr::FloatingLabel>()) {
      label->setText(c.slogan);
      // The plate behind the slogan is the secondary colour darkened to 60 percent and slightly
      // transparent.
      label->background = glm::vec4(glm::vec3(c.secondary) * 0.6f, 0.85f);
    }
}

const std::vector<InGameAdBoard*>& InGameAdBoard::all() { return boards(); }

void InGameAdBoard::hideAll() {
  // Applied at once, without waiting for the next update. Only boards in the list now are marked;
  // one that awakes later starts unhidden.
  for (InGameAdBoard* b : boards()) {
    b->hiddenByScene_ = true;
    b->applyVisibility();
  }
}

void InGameAdBoard::showAll() {
  for (InGameAdBoard* b : boards()) {
    // Clears only the scene's own flag: with the remote switch off the board stays hidden.
    b->hiddenByScene_ = false;
    b->applyVisibility();
  }
}

// The closures capture no board and read the shared list on each call, so they stay valid when the
// board that registered them is destroyed.
void InGameAdBoard::registerAutomation(gr::automation::Registry& registry) {
  auto g = registry.group("InGameAdBoard");
  g.field("count", [] { return static_cast<int>(boards().size()); });
  g.field("displayedCount", [] {
    return static_cast<int>(std::count_if(boards().begin(), boards().end(), [](auto* b) { return b->displayed(); }));
  });
  g.field("slogans", [] {
    std::vector<std::string> out;
    for (InGameAdBoard* b : boards()) out.push_back(b->current().slogan);
    return out;
  });
  g.method("hideAll", [] { hideAll(); });
  g.method("showAll", [] { showAll(); });
}
