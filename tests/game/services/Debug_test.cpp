/*
 * Checks how the debug helper formats lines for the on-screen panel and where its messages go. One
 * test feeds a fixed clock time to the formatter and compares whole strings, so each space and
 * colour tag counts. The other hooks both outputs, the engine log and the panel callback, and
 * compares what arrives at each.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "game/services/Debug.h"

namespace {

// 21:05:07 local time on some day: built with mktime so the test holds in any time zone.
std::time_t evening() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 22;
  t.tm_hour = 21;
  t.tm_min = 5;
  t.tm_sec = 7;
  // A negative value lets mktime work out daylight saving itself, so the hour stays 21 in local
  // time.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

struct PanelCase {
  Debug::Kind kind;
  bool context;
  const char* expected;
};

TEST(DebugTest, PanelLinesCarryTheirColourAndTimeForm) {
  for (const PanelCase& c :
       {PanelCase{Debug::Kind::Log, false, "[9:05:07 PM] hi"}, PanelCase{Debug::Kind::Log, true, "[9: 05:07 PM] hi"},
        PanelCase{Debug::Kind::Warning, false, "<color=yellow>[9: 05:07 PM] hi </color>"},
        PanelCase{Debug::Kind::Error, false, "<color=red>[9:05:07 PM] hi</color>"},
        PanelCase{Debug::Kind::Error, true, "<color=red>[9: 05:07 PM] hi </color>"}}) {
    EXPECT_EQ(Debug::panelLine(c.kind, "hi", c.context, evening()), c.expected);
  }
}

TEST(DebugTest, MessagesReachTheEngineLogAtTheirLevelAndThePanel) {
  std::vector<std::pair<gr::log::Level, std::string>> seen;
  gr::log::setCapture([&](gr::log::Level l, std::string_view, std::string_view m) { seen.emplace_back(l, m); });
  std::vector<std::string> panel;
  Debug::panel = [&](const std::string& line) { panel.push_back(line); };
  Debug::LogWarning("careful");
  Debug::LogError("broken");
  // Both hooks hold references to locals of this test, so they are cleared before the first
  // ASSERT, which could return early.
  Debug::panel = nullptr;
  gr::log::setCapture(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, gr::log::Level::Warning);
  EXPECT_EQ(seen[1], std::make_pair(gr::log::Level::Error, std::string("broken")));
  ASSERT_EQ(panel.size(), 2u);
  EXPECT_TRUE(panel[1].starts_with("<color=red>["));
}

}  // namespace
