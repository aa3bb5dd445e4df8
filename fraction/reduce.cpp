// The reduction. Everything runs on unsigned magnitudes, so -2147483648 needs no special
// case: one hardware remainder answers "whole?" and doubles as Euclid's first step, and the
// binary method finishes the greatest common divisor in a few dozen cheap, branch-light
// steps for any pair. The window never waits for it.
#include "fraction/fraction.h"

#include <algorithm>
#include <bit>

namespace {

uint32_t Magnitude(int32_t n)
{
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

// Stein's algorithm with the subtraction's trailing zeros counted alongside the min/abs
// step, which keeps each turn's dependency chain short. a and b must be non-zero and below
// 2^31 once their trailing zeros are gone, which every 32-bit magnitude is.
uint32_t GreatestCommonDivisor(uint32_t a, uint32_t b)
{
    int aZeros = std::countr_zero(a);
    const int bZeros = std::countr_zero(b);
    const int shift = std::min(aZeros, bZeros);
    b >>= bZeros;
    while (a != 0) {
        a >>= aZeros;
        const int32_t difference = static_cast<int32_t>(b) - static_cast<int32_t>(a);
        aZeros = std::countr_zero(static_cast<uint32_t>(difference));
        b = std::min(a, b);
        if (b == 1) break; // coprime: nothing left to find
        a = static_cast<uint32_t>(difference < 0 ? -difference : difference);
    }
    return b << shift;
}

} // namespace

FractionOutcome ReduceFraction(int32_t numerator, int32_t denominator)
{
    if (denominator == 0) throw EDivByZero("Division by zero");
    // Checked before dividing: the quotient +2147483648 has no 32-bit form, and the
    // division itself traps on x86.
    if (numerator == INT32_MIN && denominator == -1) throw EIntOverflow("Integer overflow");

    const uint32_t denominatorMagnitude = Magnitude(denominator);
    const uint32_t remainder = Magnitude(numerator) % denominatorMagnitude;
    if (remainder == 0) return {true, numerator / denominator, 0};

    // gcd(n, d) = gcd(d, n mod d), which is below the denominator's magnitude: it fits in 32
    // signed bits, and both quotients are exact.
    const auto divisor = static_cast<int32_t>(GreatestCommonDivisor(denominatorMagnitude, remainder));
    int32_t reducedNumerator = numerator / divisor;
    int32_t reducedDenominator = denominator / divisor;

    // The sign belongs on the numerator, unless moving it would need +2147483648.
    if (reducedDenominator < 0 && reducedNumerator != INT32_MIN && reducedDenominator != INT32_MIN) {
        reducedNumerator = -reducedNumerator;
        reducedDenominator = -reducedDenominator;
    }
    return {false, reducedNumerator, reducedDenominator};
}
