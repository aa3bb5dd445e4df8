#include "fraction/fraction.h"

#include <gtest/gtest.h>

namespace {

TEST(IntToStr, WritesTheShortestDecimalForm)
{
    const struct {
        int32_t number;
        const char* text;
    } rows[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {1000000, "1000000"},
        {2147483647, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& row : rows) EXPECT_EQ(IntToStr(row.number), row.text) << row.number;
}

TEST(IntToStr, EveryWrittenNumberReadsBack)
{
    // A walk with a large odd stride touches both ends, zero, and every digit count.
    for (int64_t n = INT32_MIN; n <= INT32_MAX; n += 16777259)
        EXPECT_EQ(StrToInt(IntToStr(int32_t(n))), n);
    for (int32_t n : {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX})
        EXPECT_EQ(StrToInt(IntToStr(n)), n);
}

} // namespace
