#include "fraction/fraction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReadCase {
    const char* why;
    std::string text;
    bool readable;
    int32_t value;
};

// Every row names what it is about; an unreadable row's value is unused.
const ReadCase kReadCases[] = {
    // decimal
    {"leading zeros", "007", true, 7},
    {"plus sign", "+5", true, 5},
    {"minus zero", "-0", true, 0},
    {"zero", "0", true, 0},
    {"leading spaces are skipped", " -12", true, -12},
    {"many leading spaces", "     42", true, 42},
    {"largest", "2147483647", true, 2147483647},
    {"one past largest", "2147483648", false, 0},
    {"lowest", "-2147483648", true, INT32_MIN},
    {"one below lowest", "-2147483649", false, 0},
    {"ten digits past the limit", "9999999999", false, 0},
    {"leading zeros cost nothing", "000000000000002147483647", true, 2147483647},
    {"eleven significant digits", "21474836470", false, 0},
    // hexadecimal
    {"dollar prefix", "$10", true, 16},
    {"x prefix", "x18", true, 24},
    {"capital 0X prefix", "0X1f", true, 31},
    {"0x prefix", "0x7fffffff", true, 2147483647},
    {"all bits set is -1", "$FFFFFFFF", true, -1},
    {"top bit alone", "$80000000", true, INT32_MIN},
    {"negated hex", "-$1", true, -1},
    {"negated all bits", "-$FFFFFFFF", true, 1},
    {"negated top bit stays lowest", "-$80000000", true, INT32_MIN},
    {"signed 0x prefix", "-0x10", true, -16},
    {"space then hex", "  X0a", true, 10},
    {"leading hex zeros cost nothing", "$000000000FFFFFFFF", true, -1},
    {"ninth significant hex digit", "$100000000", false, 0},
    {"hex letter past f", "$1g", false, 0},
    // nothing, or only part of a number
    {"empty", "", false, 0},
    {"spaces only", "   ", false, 0},
    {"lone plus", "+", false, 0},
    {"lone minus", "-", false, 0},
    {"dollar alone", "$", false, 0},
    {"x alone", "x", false, 0},
    {"capital X alone", "X", false, 0},
    {"0x alone", "0x", false, 0},
    {"minus dollar alone", "-$", false, 0},
    // anything else
    {"trailing space", "12 ", false, 0},
    {"decimal point", "1.5", false, 0},
    {"decimal comma", "1,5", false, 0},
    {"two signs", "--1", false, 0},
    {"space after sign", "- 1", false, 0},
    {"exponent", "1e3", false, 0},
    {"leading tab", "\t1", false, 0},
    {"0x after a zero", "00x1", false, 0},
    {"0x not at the number's start", "-x0x1", false, 0},
    {"embedded NUL", std::string("1\0" "2", 3), false, 0},
    {"Cyrillic digit look-alike", "З", false, 0},
};

TEST(StrToInt, ReadsByTheGrammar)
{
    for (const ReadCase& row : kReadCases) {
        SCOPED_TRACE(std::string(row.why) + ": '" + row.text + "'");
        if (row.readable) {
            int32_t value = row.value == 0 ? 12345 : 0; // a parse that writes nothing fails
            EXPECT_NO_THROW(value = StrToInt(row.text));
            EXPECT_EQ(value, row.value);
        } else {
            EXPECT_THROW(StrToInt(row.text), EConvertError);
        }
    }
}

TEST(StrToInt, ErrorRepeatsTheWholeText)
{
    for (const std::string text : {"12 ", "", "--1", " 0x"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "'" << text << "' was accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt, ConvertErrorIsAStdException)
{
    EXPECT_THROW(StrToInt("?"), std::exception);
}

} // namespace
