#include "tests/support/test_text.h"

#include <gtest/gtest.h>

namespace teploty::testing {
namespace {

// Test messages and comparisons go through utf8(): two different texts must
// never print alike.
TEST(TestText, Utf8WritesEveryLength)
{
    EXPECT_EQ(utf8(U"K°€😀"), "K°€😀");
    EXPECT_NE(utf8(U"\u1000"), utf8(U"\u2000"));
}

TEST(TestText, CaseNamesSpellEveryCharacterAsANameMay)
{
    EXPECT_EQ(caseName(U"273.15"), "273_dot_15");
    EXPECT_EQ(caseName(U"-INF"), "minus_INF");
    EXPECT_EQ(caseName(U"--"), "minus_minus");
    EXPECT_EQ(caseName(U" \t5"), "space_tab_5");
    EXPECT_EQ(caseName(U"\u00a05"), "U00A0_5");
    EXPECT_EQ(caseName(U""), "empty");
}

} // namespace
} // namespace teploty::testing
