#include "fraction/fraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Both ends, zero, and each side of every power of ten: every digit count from 1 to
    // 10, with and without the sign.
    std::vector<int64_t> numbers = {INT32_MIN, INT32_MIN + 1, 0, INT32_MAX - 1, INT32_MAX};
    for (int64_t power = 1; power <= 1000000000; power *= 10)
        for (int64_t n : {power - 1, power, power + 1}) {
            numbers.push_back(n);
            numbers.push_back(-n);
        }
    for (int64_t n : numbers) {
        const std::string text = IntToStr(int32_t(n));
        EXPECT_EQ(StrToInt(text), n) << text;
        EXPECT_EQ(text, std::to_string(n));
    }
    // And a spread in between: a large odd stride from the lowest number.
    for (int64_t n = INT32_MIN; n <= INT32_MAX; n += 16777259)
        EXPECT_EQ(StrToInt(IntToStr(int32_t(n))), n);
}

} // namespace
