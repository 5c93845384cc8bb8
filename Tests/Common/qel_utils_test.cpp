/*
 * Checks the helpers that turn bracketed table text into lists, points and sizes, and lists and
 * string maps back into text. Reading is lenient: text without the expected opening bracket gives
 * an empty or zero result, and a bad list entry counts as 0. The writing tests feed their output
 * back into the readers, so the two sides must keep the same format. Float lists survive that trip
 * only as far as one decimal allows.
 */
#include "Common/QelUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qel::QelUtils;

// The brace must be the very first character, so " {1}" gives nothing, and reading ends at the
// closing brace, so "abc" in "{1,2}abc" is ignored. Empty pieces keep their place as 0, as in
// "{1,,2}", but "{}" is an empty list and not {0}.
TEST(ListParsing, Ints) {
    const struct { const char* text; std::vector<int> values; } cases[] = {
        {"{}", {}},
        {"1,2", {}},  // no brace
        {"", {}},
        {"{5}", {5}},
        {"{1,2}abc", {1, 2}},
        {"{a,3}", {0, 3}},
        {"{1,,2}", {1, 0, 2}},
        {"{1,2,}", {1, 2, 0}},
        {"{-3, 4}", {-3, 4}},
        {"{7,8", {7, 8}},  // no closing brace: to the end
        {" {1}", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelUtils::SplitStringToInt(std::string(c.text), ","), c.values) << c.text;
        EXPECT_EQ(QelUtils::SplitStringToInt(c.text, ","), c.values) << c.text;
    }
    EXPECT_EQ(QelUtils::SplitStringToInt(static_cast<const char*>(nullptr), ","), std::vector<int>{});
    EXPECT_EQ(QelUtils::SplitStringToInt("{1|2|3}", "|"), (std::vector<int>{1, 2, 3}));
}

TEST(ListParsing, Floats) {
    const struct { const char* text; std::vector<float> values; } cases[] = {
        {"{1.5,2.0}", {1.5f, 2.f}},
        {"{-.5,3}", {-0.5f, 3.f}},
        {"{,0.25}", {0.f, 0.25f}},
        {"{}", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelUtils::SplitStringToFloat(c.text, ","), c.values) << c.text;
    }
}

TEST(ListParsing, EntriesKeepEmptyPieces) {
    using Entries = std::vector<std::string>;
    EXPECT_EQ(QelUtils::SplitString("{1,,2}", ","), (Entries{"1", "", "2"}));
    EXPECT_EQ(QelUtils::SplitString("{a;b}", ";"), (Entries{"a", "b"}));
    EXPECT_EQ(QelUtils::SplitString("{}", ","), Entries{});
    // As with QelString::split, an empty delimiter yields no entries.
    EXPECT_EQ(QelUtils::SplitString("{1,2}", ""), Entries{});
}

TEST(ListParsing, LongListsHaveNoLimit) {
    std::vector<int> values;
    for (int i = 0; i < 2000; ++i) {
        // The values run from -5000 to 68963, mixing signs and digit counts.
        values.push_back(i * 37 - 5000);
    }
    const std::string text = QelUtils::SplitIntToString(values);
    // A shorter text would make the comparison below say nothing about long lists, so the test
    // stops here in that case.
    ASSERT_GT(text.size(), 1279u);
    EXPECT_EQ(QelUtils::SplitStringToInt(text, ","), values);
}

TEST(ListWriting, IntsAndFloats) {
    // An empty list is written as "", not "{}". SplitStringToInt reads both as empty, so the round
    // trip still holds.
    EXPECT_EQ(QelUtils::SplitIntToString({}), "");
    EXPECT_EQ(QelUtils::SplitIntToString({7}), "{7}");
    EXPECT_EQ(QelUtils::SplitIntToString({1, -2, 3}), "{1,-2,3}");
    EXPECT_EQ(QelUtils::SplitFloatToString({}), "");
    // Floats are written with one decimal, and the exact tie -0.25 rounds to the even digit,
    // giving -0.2.
    EXPECT_EQ(QelUtils::SplitFloatToString({1.5f, 2.f, -0.25f}), "{1.5,2.0,-0.2}");
}

TEST(ListWriting, RoundTrip) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const std::vector<int> ints = {0, -1, 2147483647, -2147483647 - 1};
    EXPECT_EQ(QelUtils::SplitStringToInt(QelUtils::SplitIntToString(ints), ","), ints);
    // Each of these has at most one decimal and is exact in binary, so writing loses nothing.
    const std::vector<float> floats = {1.5f, -3.f, 100.5f};
    EXPECT_EQ(QelUtils::SplitStringToFloat(QelUtils::SplitFloatToString(floats), ","), floats);
}

// Points need square brackets. A missing second number is 0, so "[7]" gives (7, 0), but an
// unreadable one voids the whole point: "[x,4]" gives (0, 0), not (0, 4). Exponents are accepted
// here, so "2e1" is 20.
TEST(PointsAndSizes, ReadFromText) {
    const struct { const char* text; engine::Vec2 point; } points[] = {
        {nullptr, {0, 0}}, {"[3,4]", {3, 4}},      {"[12.5,40]", {12.5f, 40}},
        {"[-1.5,2e1]", {-1.5f, 20}},               {"[7]", {7, 0}},
        {"[x,4]", {0, 0}}, {"3,4", {0, 0}},        {"", {0, 0}},
    };
    for (const auto& c : points) {
        EXPECT_EQ(QelUtils::toPoint(c.text), c.point) << (c.text ? c.text : "null");
    }
    EXPECT_EQ(QelUtils::toPoint(std::string("[1,2]")), engine::Vec2(1, 2));

    // Sizes use curly braces, and the point form "[10,20]" gives a zero size.
    const struct { const char* text; engine::Size size; } sizes[] = {
        {nullptr, {0, 0}}, {"{10,20}", {10, 20}}, {"{100,60}", {100, 60}},
        {"{5}", {5, 0}},   {"[10,20]", {0, 0}},
    };
    for (const auto& c : sizes) {
        EXPECT_EQ(QelUtils::toSize(c.text), c.size) << (c.text ? c.text : "null");
    }
}

// Members come out in key order because std::map sorts them, so b before a in the input still
// prints a first. Quotes, backslashes and control characters are escaped, in keys as well as
// values, while UTF-8 bytes and "/" pass through unchanged.
TEST(JsonEscaping, FlatObjects) {
    const struct { std::map<std::string, std::string> members; const char* json; } cases[] = {
        {{}, "{}"},
        {{{"b", "2"}, {"a", "1"}}, R"({"a":"1","b":"2"})"},
        {{{"id", "login"}}, R"({"id":"login"})"},
        {{{"k", "say \"hi\""}}, R"({"k":"say \"hi\""})"},
        {{{"path", "C:\\dir"}}, R"({"path":"C:\\dir"})"},
        {{{"lines", "a\nb\tc\r"}}, R"({"lines":"a\nb\tc\r"})"},
        {{{"ctl", std::string("\x01\x1f\b\f", 4)}}, R"({"ctl":"\u0001\u001f\b\f"})"},
        {{{"q\"k", ""}}, R"({"q\"k":""})"},
        {{{"utf8", "\xe4\xbd\xa0\xe5\xa5\xbd"}}, "{\"utf8\":\"\xe4\xbd\xa0\xe5\xa5\xbd\"}"},
        {{{"slash", "a/b"}}, R"({"slash":"a/b"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelUtils::ToJsonString(c.members), c.json);
    }
}

}  // namespace
