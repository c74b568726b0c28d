#include "engine/core/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace gr {
namespace {

std::string arrays(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonDepthTest, CountsOpenArraysAndObjectsOutsideStrings) {
  const struct {
    std::string text;
    int limit;
    bool within;
  } cases[] = {
      {"1", 0, true},
      {"[]", 0, false},
      {"[]", 1, true},
      {R"({"a":[1]})", 2, true},
      {R"({"a":[1]})", 1, false},
      {"[[],[],[]]", 2, true},                 // siblings do not add up
      {R"(["[[[[", "{{{{"])", 1, true},        // brackets in strings do not count
      {R"(["\"[[[[", "\\", [[]]])", 3, true},  // an escaped quote does not end the string
      {R"(["\\"] [[[)", 3, true},              // an escaped backslash does
      {R"(["\\"] [[[)", 2, false},
      {"]]]]][[", 2, true},  // stray closers never make room
      {arrays(64), kMaxJsonDepth, true},
      {arrays(65), kMaxJsonDepth, false},
      {std::string(50000, '['), kMaxJsonDepth, false},  // unclosed: refused all the same
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string error;
    EXPECT_EQ(jsonDepthWithin(c.text, &error, c.limit), c.within);
    EXPECT_EQ(error.empty(), c.within);
  }
}

TEST(JsonDepthTest, TheErrorNamesTheLimitAndWhere) {
  std::string error;
  EXPECT_FALSE(jsonDepthWithin(R"({"a": [[[)", &error, 3));
  EXPECT_EQ(error, "nested deeper than 3 levels (at byte 8)");
  EXPECT_FALSE(jsonDepthWithin(arrays(100), nullptr));  // no error text wanted
}

}  // namespace
}  // namespace gr
