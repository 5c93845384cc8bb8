// Strict number reading: the whole text is the number, within its range, and a list is refused
// whole for one bad piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/QelNumberText.h"

namespace {

using qel::QelNumberText;

// Text decides acceptance and the range applies only to readWhole: 101 and -6 lie just outside
// [-5, 100], so they are refused as whole numbers but still read as decimals. The twenty-digit row
// does not fit a long long either, yet reads as 1e20.
TEST(QelNumberText, WholeAndDecimalNumbersAreReadWholeOrRefused) {
    const struct {
        const char* text;
        bool whole;  // read as a whole number in [-5, 100]
        bool decimal;
        double value;
    } cases[] = {
        {"42", true, true, 42},     {"-5", true, true, -5},       {"0.25", false, true, 0.25},
        {"1e2", false, true, 100},  {"101", false, true, 101},    {"-6", false, true, -6},
        {"", false, false, 0},      {"12x", false, false, 0},     {" 3", false, false, 0},
        {"3 ", false, false, 0},    {"nan", false, false, 0},     {"inf", false, false, 0},
        {"99999999999999999999", false, true, 1e20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        long long whole = -1;
        EXPECT_EQ(QelNumberText::readWhole(c.text, -5, 100, whole), c.whole);
        // No accepted row holds -1, so a -1 here can only be the untouched start value.
        EXPECT_EQ(whole, c.whole ? static_cast<long long>(c.value) : -1) << "a refused number leaves the value";
        double decimal = -1;
        EXPECT_EQ(QelNumberText::readDecimal(c.text, decimal), c.decimal);
        EXPECT_DOUBLE_EQ(decimal, c.decimal ? c.value : -1);
    }
}

TEST(QelNumberText, AListIsReadInOrderOrRefusedWhole) {
    const struct {
        const char* text;
        bool ok;
        std::vector<long long> values;
    } cases[] = {
        {"1,20, 300", true, {7, 1, 20, 300}}, {"5", true, {7, 5}},   {"", false, {7}},
        {"1,,2", false, {7}},                 {"3,", false, {7}},    {"1,0", false, {7}},
        {"1,2x", false, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The 7 already in the list shows two rules at once: accepted numbers are appended after
        // it, and a refusal adds nothing. For "1,2x" the readable 1 must not stay behind.
        std::vector<long long> values = {7};
        // The range 1 to 1000 holds for each piece, so the 0 in "1,0" refuses the list.
        EXPECT_EQ(QelNumberText::readWholeList(c.text, ",", 1, 1000, values), c.ok);
        EXPECT_EQ(values, c.values);
    }
}

}  // namespace
