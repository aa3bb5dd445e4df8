// Kvotla's arithmetic: reading and writing 32-bit integers as text, and reducing a fraction.
//
// Everything here is a pure function of its arguments; nothing keeps state, and nothing
// depends on a window. Failures are exceptions derived from std::exception whose what() is
// the message a user may be shown.
//
//   StrToInt("$10")          -> 16
//   StrToInt("12 ")          -> throws EConvertError("'12 ' is not a valid integer value")
//   IntToStr(-2147483648)    -> "-2147483648"
//   ReduceFraction(8, 12)    -> {Whole = false, Numerator = 2, Denominator = 3}
//   ReduceFraction(-6, 3)    -> {Whole = true,  Numerator = -2}
//   ReduceFraction(5, 0)     -> throws EDivByZero("Division by zero")
//
// The accepted number grammar, exactly:
//   spaces*  sign?  ( hex-prefix hex-digit+ | dec-digit+ )
//     spaces      only ' ' (code 32); tabs and other blanks are not skipped
//     sign        '+' or '-', immediately followed by the number
//     hex-prefix  '$', 'x', 'X', "0x" or "0X"
//   Nothing may follow the digits, not even a space.
//   Hexadecimal digits build an unsigned 32-bit value (more than eight digits are fine as
//   long as the value fits); its bits are taken as a signed number, then negated for '-'.
//   Decimal digits must give a value within -2147483648 ... 2147483647 once signed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The text was not a number by the grammar above. The message repeats the whole text.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// -2147483648 over -1: the one quotient with no 32-bit result.
class EIntOverflow : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A zero denominator: the fraction has no value to show.
class EDivByZero : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the result side of the window shows.
//   Whole:  the denominator divides the numerator; Numerator is the quotient and
//           Denominator is not used.
//   Otherwise Numerator/Denominator is the fraction in lowest terms, equal in value to the
//   input, with the sign on the numerator and Denominator > 0, except where moving the sign
//   would need +2147483648; then both signs stay as they were.
struct FractionOutcome {
    bool Whole;
    int32_t Numerator;
    int32_t Denominator;
};

// Reads text by the grammar above; throws EConvertError for anything else.
int32_t StrToInt(const std::string& text);

// The shortest decimal form: '-' for negatives, no '+', no leading zeros, no grouping.
std::string IntToStr(int32_t number);

// Reduces numerator/denominator. Throws EDivByZero("Division by zero") for a zero
// denominator and EIntOverflow("Integer overflow") for -2147483648 over -1, before dividing.
FractionOutcome ReduceFraction(int32_t numerator, int32_t denominator);
