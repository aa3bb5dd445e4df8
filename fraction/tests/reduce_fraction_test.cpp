/*
 * Checks ReduceFraction from two sides: hand-written rows with known answers, and a long run of
 * generated pairs compared with a second computation done in 64 bits. Separate cases cover the two
 * inputs that must throw, matching both the exception type and its text, and the neighbours of the
 * overflowing pair that must still give a result. The last case feeds StrToInt's output into the
 * reduction and reads the answer back through IntToStr.
 */
#include "fraction/fraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>

namespace {

struct ReduceCase {
    int32_t numerator, denominator;
    bool whole;
    int32_t resultNumerator, resultDenominator; // the denominator is unused when whole
};

std::string Describe(const ReduceCase& row)
{
    return std::to_string(row.numerator) + "/" + std::to_string(row.denominator);
}

// The literal 2147483648 does not fit a 32-bit int, so it takes a wider type before the minus
// applies; the constant -2147483648 then fits int32_t, which is why the braces accept it.
const ReduceCase kReduceCases[] = {
    // whole results
    {6, 3, true, 2, 0},
    {-6, 3, true, -2, 0},
    {6, -3, true, -2, 0},
    {0, 5, true, 0, 0},
    {0, -7, true, 0, 0},
    {7, 1, true, 7, 0},
    {-2147483648, 1073741824, true, -2, 0},
    {-2147483648, 1, true, -2147483648, 0},
    {-2147483648, -2147483648, true, 1, 0},
    {2147483647, -1, true, -2147483647, 0},
    // lowest terms
    {4, 6, false, 2, 3},
    {8, 12, false, 2, 3},
    {12, 8, false, 3, 2},
    {12, 18, false, 2, 3},
    {2, 4, false, 1, 2},
    {6, 12, false, 1, 2},
    {5, 10, false, 1, 2},
    {7, 14, false, 1, 2},
    {4, 8, false, 1, 2},
    {1, 2, false, 1, 2},
    {16, 24, false, 2, 3},
    {1836311903, 1134903170, false, 1836311903, 1134903170},
    {2147483646, 2147483647, false, 2147483646, 2147483647},
    {1073741824, 1610612736, false, 2, 3},
    // the sign goes on the numerator
    {-4, 6, false, -2, 3},
    {4, -6, false, -2, 3},
    {-3, -6, false, 1, 2},
    {1, -2, false, -1, 2},
    {1073741824, -2147483648, false, -1, 2},
    {-2147483648, 6, false, -1073741824, 3},
    // ...unless moving it would need +2147483648
    {3, -2147483648, false, 3, -2147483648},
    {-2147483648, -3, false, -2147483648, -3},
    {2147483647, -2147483648, false, 2147483647, -2147483648},
};

TEST(ReduceFraction, GivesTheWholeNumberOrLowestTerms)
{
    for (const ReduceCase& row : kReduceCases) {
        SCOPED_TRACE(Describe(row));
        // Pre-filled with nonsense so a result that is never written cannot pass.
        FractionOutcome outcome{!row.whole, 99, 99};
        // A throw ends the whole test at this row, since outcome would still hold its filler
        // values.
        ASSERT_NO_THROW(outcome = ReduceFraction(row.numerator, row.denominator));
        EXPECT_EQ(outcome.Whole, row.whole);
        EXPECT_EQ(outcome.Numerator, row.resultNumerator);
        if (!row.whole) {
            EXPECT_EQ(outcome.Denominator, row.resultDenominator);
        }
    }
}

TEST(ReduceFraction, ZeroDenominatorIsDivisionByZero)
{
    // Zero is among the numerators because 0/0 must also be refused, not reported as whole.
    for (int32_t numerator : {5, 0, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(numerator);
        try {
            ReduceFraction(numerator, 0);
            // Reached only when nothing was thrown; an exception of another type passes the catch
            // and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const EDivByZero& error) {
            EXPECT_STREQ(error.what(), "Division by zero");
        }
    }
}

TEST(ReduceFraction, LowestOverMinusOneOverflows)
{
    try {
        ReduceFraction(INT32_MIN, -1);
        ADD_FAILURE() << "no error";
    } catch (const EIntOverflow& error) {
        EXPECT_STREQ(error.what(), "Integer overflow");
    }
}

TEST(ReduceFraction, NeighboursOfTheOverflowingPairStillReduce)
{
    // Each of these divides exactly, so Numerator is the quotient: -2147483647 over -1 gives
    // 2147483647, one short of overflow.
    EXPECT_EQ(ReduceFraction(INT32_MIN + 1, -1).Numerator, INT32_MAX);
    EXPECT_EQ(ReduceFraction(INT32_MIN, 2).Numerator, -1073741824);
    EXPECT_EQ(ReduceFraction(INT32_MIN, -2).Numerator, 1073741824);
}

// Against the plain definition, in 64 bits, on many pairs: random ones, and ones built
// from a shared factor and values near the ends of the range, where magnitudes go wrong.
TEST(ReduceFraction, AgreesWithTheDefinitionOnManyPairs)
{
    // The fixed seed repeats the same pairs on every run, so a failure can be reproduced.
    std::mt19937 random(20261215);
    const int32_t edges[] = {INT32_MIN, INT32_MIN + 1, -1073741824, -65536, -2, -1, 1, 2, 3, 65536, 1073741824, INT32_MAX};
    auto pick = [&]() -> int32_t {
        // About a quarter of the draws are edges, a quarter lie in -1000 to 1000, and half span
        // all 32 bits.
        switch (random() % 4) {
        case 0: return edges[random() % std::size(edges)];
        case 1: return int32_t(random() % 2001) - 1000;
        default: return int32_t(random());
        }
    };
    for (int i = 0; i < 200000; ++i) {
        int64_t factor = 1 + random() % 1000;
        int64_t n = pick(), d = pick();
        // The products are formed in 64 bits, so they can be tested before being narrowed. A pair
        // that would leave the range stays unscaled.
        if (i % 2 == 0 && std::abs(n * factor) <= INT32_MAX && std::abs(d * factor) <= INT32_MAX) n *= factor, d *= factor;
        // These pairs throw by contract, and a zero d would also break the remainder below.
        if (d == 0 || (n == INT32_MIN && d == -1)) continue;
        const FractionOutcome outcome = ReduceFraction(int32_t(n), int32_t(d));
        const std::string pair = std::to_string(n) + "/" + std::to_string(d);
        if (n % d == 0) {
            ASSERT_TRUE(outcome.Whole) << pair;
            ASSERT_EQ(outcome.Numerator, n / d) << pair;
            continue;
        }
        // std::gcd is never negative, so both signs survive the division: -6/-4 becomes -3/-2,
        // then 3/2.
        const int64_t divisor = std::gcd(n, d);
        int64_t rn = n / divisor, rd = d / divisor;
        if (rd < 0 && rn != INT32_MIN && rd != INT32_MIN) rn = -rn, rd = -rd;
        ASSERT_FALSE(outcome.Whole) << pair;
        ASSERT_EQ(outcome.Numerator, rn) << pair;
        ASSERT_EQ(outcome.Denominator, rd) << pair;
    }
}

// Typed text straight through to the result, as the window does it.
TEST(ReduceFraction, TypedTextsEndToEnd)
{
    FractionOutcome outcome = ReduceFraction(StrToInt("007"), StrToInt(" +14"));
    EXPECT_FALSE(outcome.Whole);
    EXPECT_EQ(IntToStr(outcome.Numerator) + "/" + IntToStr(outcome.Denominator), "1/2");

    // Hexadecimal 10 and 18 are 16 and 24, whose common divisor 8 leaves 2/3.
    outcome = ReduceFraction(StrToInt("$10"), StrToInt("x18"));
    EXPECT_EQ(IntToStr(outcome.Numerator) + "/" + IntToStr(outcome.Denominator), "2/3");
}

} // namespace
