// Text <-> number conversions. The parser goes in stages (spaces, sign, prefix, digits) and
// checks for overflow before each multiply, so no step can leave 32 bits.
#include "fraction/fraction.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

std::optional<uint32_t> HexDigit(char c)
{
    if (c >= '0' && c <= '9') return uint32_t(c - '0');
    if (c >= 'a' && c <= 'f') return uint32_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return uint32_t(c - 'A' + 10);
    return std::nullopt;
}

// Hex digits build an unsigned 32-bit value; a digit that arrives once the value is past
// 0x0FFFFFFF would push it out, while leading zeros cost nothing.
std::optional<uint32_t> ReadHexDigits(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        std::optional<uint32_t> digit = HexDigit(c);
        if (!digit || value > 0x0FFFFFFFu) return std::nullopt;
        value = value * 16 + *digit;
    }
    return value;
}

// Decimal digits refuse a digit once the value is past 214748364, so the largest value that
// gets through is 2147483649: it always fits, and the sign check below decides the rest.
std::optional<uint32_t> ReadDecimalDigits(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || value > 214748364u) return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    return value;
}

std::optional<int32_t> Parse(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    bool hex = false;
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        hex = true;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    }

    if (hex) {
        std::optional<uint32_t> bits = ReadHexDigits(text);
        if (!bits) return std::nullopt;
        // The bits are a two's-complement number; negating in unsigned arithmetic keeps
        // $80000000 and -$80000000 both at -2147483648 without signed overflow.
        return static_cast<int32_t>(negative ? 0u - *bits : *bits);
    }

    std::optional<uint32_t> magnitude = ReadDecimalDigits(text);
    if (!magnitude) return std::nullopt;
    if (negative) {
        if (*magnitude > 2147483648u) return std::nullopt;
        return static_cast<int32_t>(0u - *magnitude);
    }
    if (*magnitude > 2147483647u) return std::nullopt;
    return static_cast<int32_t>(*magnitude);
}

} // namespace

int32_t StrToInt(const std::string& text)
{
    if (std::optional<int32_t> value = Parse(text)) return *value;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

std::string IntToStr(int32_t number)
{
    char buffer[16]; // "-2147483648" is eleven characters
    std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, written.ptr);
}
