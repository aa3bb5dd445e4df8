// The reduction. The greatest common divisor is found on unsigned magnitudes, so that
// -2147483648 needs no special case, and by the binary method, which costs at most a few
// dozen cheap steps for any pair: the window never waits for it.
#include "fraction.h"

#include <bit>
#include <utility>

namespace {

uint32_t Magnitude(int32_t n)
{
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

// Stein's algorithm. Both arguments must be non-zero.
uint32_t GreatestCommonDivisor(uint32_t a, uint32_t b)
{
    const int shift = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
        b >>= std::countr_zero(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

} // namespace

FractionOutcome ReduceFraction(int32_t numerator, int32_t denominator)
{
    if (denominator == 0) throw EDivByZero("Division by zero");
    // Checked before dividing: the quotient +2147483648 has no 32-bit form, and the
    // division itself traps on x86.
    if (numerator == INT32_MIN && denominator == -1) throw EIntOverflow("Integer overflow");

    if (numerator % denominator == 0) return {true, numerator / denominator, 0};

    // Here the numerator is non-zero and the denominator does not divide it, so the divisor
    // is below the denominator's magnitude: it fits in 32 signed bits, and both quotients
    // are exact.
    const auto divisor = static_cast<int32_t>(
        GreatestCommonDivisor(Magnitude(numerator), Magnitude(denominator)));
    int32_t reducedNumerator = numerator / divisor;
    int32_t reducedDenominator = denominator / divisor;

    // The sign belongs on the numerator, unless moving it would need +2147483648.
    if (reducedDenominator < 0 && reducedNumerator != INT32_MIN && reducedDenominator != INT32_MIN) {
        reducedNumerator = -reducedNumerator;
        reducedDenominator = -reducedDenominator;
    }
    return {false, reducedNumerator, reducedDenominator};
}
