#pragma once
// Without a GL ES 3 context a render test skips, saying why. CI sets GR_REQUIRE_GL=1 and the
// same test fails instead, so a run that drew nothing cannot pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace gr::testing {

inline bool glRequired() {
  const char* value = std::getenv("GR_REQUIRE_GL");
  return value && *value && std::string_view(value) != "0";
}

}  // namespace gr::testing

// Returns from the calling test or SetUp, as GTEST_SKIP and FAIL do.
#define GR_SKIP_WITHOUT_GL(reason)                                                 \
  do {                                                                             \
    if (::gr::testing::glRequired()) FAIL() << "GR_REQUIRE_GL is set: " << reason; \
    GTEST_SKIP() << reason;                                                        \
  } while (0)
