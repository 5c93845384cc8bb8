/*
 * Checks the text helpers through tables of inputs and expected results, each row run in a loop
 * that prints its input on failure. Numbers are written as text and read back leniently: reading
 * stops at the first character that does not fit, and unreadable text gives 0 instead of an error.
 * Splitting, trimming and replacing follow, with the string and C string forms, or the copying and
 * in-place forms, held to the same expected result. The cases share no state, so they can run in
 * any order.
 */
#include "Common/QelCString.h"
#include "Common/QelString.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

using qel::QelCString;
using qel::QelString;
using Pieces = std::vector<std::string>;

TEST(NumberText, IntegersAtFullLength) {
    const struct { long long value; const char* text; } cases[] = {
        {0, "0"},
        {-42, "-42"},
        {123456789012345LL, "123456789012345"},
        {1234567890123456789LL, "1234567890123456789"},  // longer than 15 characters
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelString::int2String(c.value), c.text) << c.value;
    }
}

// The text always has exactly one decimal, even for whole values, because it serves as a row key.
// A small negative such as -0.04 rounds to zero but keeps its sign, giving "-0.0".
TEST(NumberText, OneDecimalRowKeys) {
    const struct { double value; const char* text; } cases[] = {
        {3, "3.0"},
        {-0.04, "-0.0"},
        {10001, "10001.0"},
        {2.5, "2.5"},
        {12.25, "12.2"},  // binary 12.25 is exact: round half to even
        {-0.5, "-0.5"},
        {1e20, "100000000000000000000.0"},  // longer than 15 characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelString::double2String(c.value), c.text) << c.value;
    }
    EXPECT_EQ(QelString::float2String(3.f), "3.0");
    // 0.1f is not exactly 0.1, but the difference disappears when rounding to one decimal.
    EXPECT_EQ(QelString::float2String(0.1f), "0.1");
    // 1e300 has 301 digits before the point; with ".0" that makes 303 characters, so the text must
    // not be cut to a fixed length.
    EXPECT_EQ(QelString::double2String(1e300).size(), 303u);
}

// Leading white space and one sign are accepted, then digits up to the first other character:
// "3.9" gives 3, while "- 5" gives 0 because a space follows the sign. Values beyond int stop at
// the nearest limit, so 2147483648 becomes INT_MAX and does not wrap.
TEST(NumberText, ReadingIntegers) {
    const struct { const char* text; int value; } cases[] = {
        {"12abc", 12},   {"  -7", -7},   {"+5", 5},        {"", 0},
        {"abc", 0},      {"- 5", 0},     {"3.9", 3},       {"\t\n42", 42},
        {"2147483647", INT_MAX},         {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelCString::string2Int(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(QelString::string2Int(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(QelCString::string2Int(nullptr), 0);
}

// Exponents are not read here: "1e5" stops at the e and gives 1.0, whereas
// QelNumberText::readDecimal accepts "1e2" as 100.
TEST(NumberText, ReadingDoubles) {
    const struct { const char* text; double value; } cases[] = {
        {"12", 12.0},     {"-.5", -0.5},  {".5", 0.5},     {"-2.25", -2.25},
        {"+1.5", 1.5},    {"7x", 7.0},    {"1.25abc", 1.25}, {"abc.5", 0.0},
        {".", 0.0},       {"", 0.0},      {"0.1", 0.1},    {"1e5", 1.0},
        {"123456789012.5", 123456789012.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(QelCString::string2Double(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(QelCString::string2Double(nullptr), 0.0);
}

// The fraction is dropped toward zero, so -2.9 gives -2. Values outside int are held at its limits
// and NaN becomes 0; a plain cast would be undefined behaviour for those inputs.
TEST(NumberText, DoublesAsInts) {
    const struct { double value; int expected; } cases[] = {
        {2.9, 2},        {-2.9, -2},     {0.0, 0},         {2147483647.0, INT_MAX},
        {2.2e9, INT_MAX}, {-2.2e9, INT_MIN}, {1e300, INT_MAX}, {-1e300, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelCString::double2Int(c.value), c.expected) << c.value;
    }
}

TEST(Splitting, PiecesAtDelimiter) {
    const struct { const char* source; const char* delimiter; Pieces pieces; } cases[] = {
        {"a|b|", "|", {"a", "b", ""}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {"x::y::", "::", {"x", "y", ""}},
        {"1*2*3", "*", {"1", "2", "3"}},
        {"one\ntwo", "\n", {"one", "two"}},
        {" a , b ", ",", {" a ", " b "}},  // no trimming unless asked
    };
    for (const auto& c : cases) {
        Pieces fromString;
        // The std::string and const char* overloads must agree on each row. A delimiter at the end
        // adds a final empty piece, and an empty source gives one empty piece, not none.
        QelString::split(fromString, std::string(c.source), c.delimiter);
        EXPECT_EQ(fromString, c.pieces) << '"' << c.source << '"';
        Pieces fromCString;
        QelString::split(fromCString, c.source, c.delimiter);
        EXPECT_EQ(fromCString, c.pieces) << '"' << c.source << '"';
    }
}

TEST(Splitting, AppendsTrimsAndIgnoresEmptyDelimiter) {
    Pieces pieces = {"kept"};
    // split appends to what the vector holds, so a caller that wants only the new pieces must pass
    // an empty one. The last piece is two spaces; trimming leaves it empty but does not drop it.
    QelString::split(pieces, " a , b ,  ", ",", true);
    EXPECT_EQ(pieces, (Pieces{"kept", "a", "b", ""}));

    Pieces none;
    // An empty delimiter adds nothing at all, not even the whole text as a single piece.
    QelString::split(none, "a,b", "");
    EXPECT_TRUE(none.empty());

    Pieces fromNull;
    // The cast selects the const char* overload. Null is treated like empty text and gives one
    // empty piece.
    QelString::split(fromNull, static_cast<const char*>(nullptr), ",");
    EXPECT_EQ(fromNull, Pieces{""});
}

TEST(Trimming, SpacesOnly) {
    const struct { const char* text; const char* both; const char* left; const char* right; } cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"    ", "", "", ""},
        {"", "", "", ""},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},  // only ' ' counts
        {"x", "x", "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelString::trim(c.text), c.both);
        EXPECT_EQ(QelString::ltrim(c.text), c.left);
        EXPECT_EQ(QelString::rtrim(c.text), c.right);
        std::string inPlace = c.text;
        QelString::trimInPlace(inPlace);
        EXPECT_EQ(inPlace, c.both);
    }
}

// The search moves on past each match, so matches do not overlap: "aaaa" with "aa" replaced by "b"
// gives "bb". An empty search text leaves the input unchanged.
TEST(Replacing, EveryOccurrenceOnce) {
    const struct { const char* text; const char* from; const char* to; const char* result; } cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaa", "a", "aa", "aaaaaa"},  // the inserted text is not searched again
        {"abab", "ab", "", ""},
        {"aaaa", "aa", "b", "bb"},
        {"text", "", "x", "text"},
        {"{name} has {n}", "{n}", "3", "{name} has 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelString::replace(c.text, c.from, c.to), c.result);
        std::string inPlace = c.text;
        QelString::replaceInPlace(inPlace, c.from, c.to);
        EXPECT_EQ(inPlace, c.result);
    }
}

}  // namespace
