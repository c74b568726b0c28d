/*
 * Pins the texts that the three money formatters produce, one table of value and expected text per
 * formatter. The tables sit on the edges: where the unit changes, where rounding carries over, and
 * where a float is stored slightly off its decimal value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "game/state/common.h"
#include "support/case_name.h"

using Ultility::common;

namespace {

struct FormatCase {
  float value;
  const char* expected;
};

// GoogleTest finds this by argument lookup and prints a failing case as, for example, "1234 ->
// 1,23K" instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value << " -> " << c.expected; }
// The name comes from the value alone, so a value may appear only once in a table.
std::string valueName(const ::testing::TestParamInfo<FormatCase>& info) { return gr::test::caseName(info.param.value); }

class FormatMoneyKTest : public ::testing::TestWithParam<FormatCase> {};
TEST_P(FormatMoneyKTest, Formats) { EXPECT_EQ(common::FormatMoneyK(GetParam().value), GetParam().expected); }
// Below 1000 the number is shown as it is; above, it is divided and given two decimals after a
// comma, so 15500 becomes 15,50K. B is the largest unit, so 5e12 shows as 5000,00B.
INSTANTIATE_TEST_SUITE_P(Table, FormatMoneyKTest,
                         ::testing::Values(FormatCase{999, "999"}, FormatCase{12.5f, "12.5"}, FormatCase{-5, "-5"},
                                           FormatCase{0, "0"}, FormatCase{1000, "1,00K"}, FormatCase{1234, "1,23K"},
                                           FormatCase{15500, "15,50K"}, FormatCase{2500000, "2,50M"},
                                           FormatCase{1000000, "1,00M"}, FormatCase{1000000000, "1,00B"},
                                           FormatCase{1005, "1,00K"},  // 1005 / 1000 is stored just below 1.005
                                           FormatCase{999994, "999,99K"},
                                           FormatCase{999995, "999,99K"},  // 999.995 is stored just below the tie
                                           FormatCase{999996, "1,00M"},    // the carry moves to the next unit
                                           FormatCase{999996000.0f, "1,00B"}, FormatCase{5e12f, "5000,00B"}),
                         valueName);

class FormatMoneyKVNTest : public ::testing::TestWithParam<FormatCase> {};
TEST_P(FormatMoneyKVNTest, Formats) { EXPECT_EQ(common::FormatMoneyKVN(GetParam().value), GetParam().expected); }
// Two decimals are kept below 100000 and dropped from there on without rounding: 5600000 gives 5M,
// not 6M. 99999 rounds up to 100,00K yet keeps the short-range form.
INSTANTIATE_TEST_SUITE_P(Table, FormatMoneyKVNTest,
                         ::testing::Values(FormatCase{999, "999"}, FormatCase{12345, "12,35K"},
                                           FormatCase{99999, "100,00K"}, FormatCase{100000, "100K"},
                                           FormatCase{123456, "123K"}, FormatCase{5600000, "5M"},
                                           FormatCase{2500000000.0f, "2B"}, FormatCase{-20, "-20"}),
                         valueName);

class FormatMoneyTest : public ::testing::TestWithParam<FormatCase> {};
TEST_P(FormatMoneyTest, KeepsTheIntegerPart) { EXPECT_EQ(common::FormatMoney(GetParam().value), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Table, FormatMoneyTest,
                         ::testing::Values(FormatCase{7.9f, "7"}, FormatCase{250, "250"}, FormatCase{0.5f, "0"},
                                           FormatCase{999.99f, "999"}),
                         valueName);

// NaN fails every ordered comparison, and converting NaN or infinity to an integer is undefined,
// so both need handling before any formatting.
TEST(FormatMoneyK, BrokenValuesShowZeroInsteadOfGarbage) {
  EXPECT_EQ(common::FormatMoneyK(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(common::FormatMoney(std::numeric_limits<float>::infinity()), "0");
}

}  // namespace
