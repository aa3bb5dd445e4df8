// Checks what must hold for any input: the bytes are read as a number text, and the first
// eight (when there are eight) as a pair of 32-bit numbers to reduce. A broken property
// prints the input's meaning and aborts, which both libFuzzer and the replay runner report.
#include "fraction/fraction.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "property broken: %s (%s)\n", what, detail.c_str());
    std::abort();
}

// The number grammar again, written the other way round: strip, then let from_chars read
// at most the digits that can fit, in 64 bits.
std::optional<int32_t> ReferenceRead(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit) return std::nullopt;
    }
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    if (text.size() > (base == 16 ? 8u : 10u)) return std::nullopt;
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (base == 16) {
        const auto bits = static_cast<uint32_t>(value);
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

void CheckReading(const std::string& text)
{
    std::optional<int32_t> read;
    try {
        read = StrToInt(text);
    } catch (const EConvertError& error) {
        // what() is a C string, so a NUL byte in the text ends the message early.
        const std::string expected = "'" + text + "' is not a valid integer value";
        if (std::strcmp(error.what(), expected.c_str()) != 0)
            Fail("the error repeats the text", error.what());
    }
    if (read != ReferenceRead(text)) Fail("reads as the grammar says", text);
    if (!read) return;
    const std::string written = IntToStr(*read);
    if (StrToInt(written) != *read) Fail("written text reads back", written);
    if (written != std::to_string(*read)) Fail("shortest decimal form", written);
}

void CheckReduction(int32_t numerator, int32_t denominator)
{
    const std::string pair = std::to_string(numerator) + "/" + std::to_string(denominator);
    FractionOutcome outcome;
    try {
        outcome = ReduceFraction(numerator, denominator);
    } catch (const EDivByZero&) {
        if (denominator != 0) Fail("division by zero only for a zero denominator", pair);
        return;
    } catch (const EIntOverflow&) {
        if (numerator != INT32_MIN || denominator != -1) Fail("overflow only for the lowest over -1", pair);
        return;
    }
    if (denominator == 0 || (numerator == INT32_MIN && denominator == -1)) Fail("no result without a value", pair);

    const int64_t n = numerator, d = denominator;
    if (outcome.Whole != (n % d == 0)) Fail("whole exactly when the denominator divides", pair);
    if (outcome.Whole) {
        if (int64_t(outcome.Numerator) * d != n) Fail("the whole number is the quotient", pair);
        return;
    }
    const int64_t rn = outcome.Numerator, rd = outcome.Denominator;
    if (rd == 0 || rn * d != rd * n) Fail("same value", pair);
    if (std::gcd(rn, rd) != 1) Fail("lowest terms", pair);
    if (rd < 0 && rn != INT32_MIN && rd != INT32_MIN) Fail("positive denominator where it can be", pair);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckReading(std::string(reinterpret_cast<const char*>(data), size));
    if (size >= 8) {
        int32_t numerator, denominator;
        std::memcpy(&numerator, data, 4);
        std::memcpy(&denominator, data + 4, 4);
        CheckReduction(numerator, denominator);
    }
    return 0;
}
