/*
 * Runs formatText over tables of format, arguments and expected text: well-formed formats, faulty
 * ones, large fields and byte limits. The fixture swaps in a log sink that gathers error lines in
 * errors_, so cases can be judged on their text and on whether something was logged.
 */
#include "Common/QelFormat.h"

#include "Engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qel::FormatArg;
using qel::formatText;

// Collects the error lines the formatter writes, so a case can say whether it expects one.
class FormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::setLogSink([this](engine::LogLevel level, const std::string&,
                                              const std::string& line) {
            if (level == engine::LogLevel::Error) {
                errors_.push_back(line);
            }
        });
    }
    // The sink captures the fixture, so the earlier one must go back before the fixture is
    // destroyed.
    void TearDown() override { engine::setLogSink(previous_); }

    std::vector<std::string> errors_;

private:
    engine::LogSink previous_;
};

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    std::string result;
};

TEST_F(FormatTest, WellFormedFormatsMatchPrintf) {
    // Rounding follows the stored binary value: 1.005 is held slightly low and gives 1.00, while
    // 2.25 is an exact tie and goes to the even digit, 2.2. With %hhd, 257 wraps to 257 - 256 = 1.
    const Case cases[] = {
        {"Level %d", {12}, "Level 12"},
        {"%s +%d%%", {"Attack", 15}, "Attack +15%"},
        {"%02d:%02d:%02d", {1, 5, 9}, "01:05:09"},
        {"%02d : %02d", {3, 0}, "03 : 00"},
        {"%d-%02d-%02d %02d:%02d:%02d", {2024, 3, 7, 8, 9, 10}, "2024-03-07 08:09:10"},
        {"%0.1f", {3.0}, "3.0"},
        {"%.2f|%e|%g", {1.005, 1500.0, 0.5}, "1.00|1.500000e+03|0.5"},
        {"[%5s][%-5s][%.2s]", {"ab", "ab", "abc"}, "[   ab][ab   ][ab]"},
        {"%i %u %x %X %o %c", {-3, 7, 255, 255, 8, 'A'}, "-3 7 ff FF 10 A"},
        {"%+d % d %+.1f", {5, 5, 2.25}, "+5  5 +2.2"},
        {"%lld %ld", {9000000000LL, -9000000000LL}, "9000000000 -9000000000"},
        {"%u", {-1}, "4294967295"},  // as printf would print an int
        {"%hhd", {257}, "1"},
        {"%lf", {0.25}, "0.250000"},
        {"no conversions", {}, "no conversions"},
        {"", {}, ""},
        {"%s", {std::string("\xe6\x89\x93\xe5\x87\xbb")}, "\xe6\x89\x93\xe5\x87\xbb"},
        {"%s", {static_cast<const char*>(nullptr)}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatText(c.format, c.args), c.result) << c.format;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FormatTest, FaultsLeaveConversionsAsWrittenAndLog) {
    // Correct-looking text can still be a fault: the leftover argument doesn't change "plain" but
    // must be logged.
    const Case cases[] = {
        // count
        {"%d and %d", {1}, "1 and %d"},
        {"%s", {}, "%s"},
        {"plain", {1}, "plain"},
        // kind: the argument is used up, later conversions keep theirs
        {"%d/%d", {"x", 2}, "%d/2"},
        {"%s", {4}, "%s"},
        {"%f", {4}, "%f"},
        {"%d", {4.5}, "%d"},
        // unsupported: left as written, no argument used
        {"%n%d", {1}, "%n1"},
        {"%p", {1}, "%p"},
        {"%*d", {3, 4}, "%*d"},
        {"%1$d", {3}, "%1$d"},
        {"%ls", {"x"}, "%ls"},
        {"%Ld", {1}, "%Ld"},
        {"%k %d", {2}, "%k 2"},
        {"100%", {}, "100%"},
        {"%5", {1}, "%5"},
        {"%99999999999d", {1}, "%99999999999d"},
        {"%.5000f", {1.0}, "%.5000f"},
    };
    for (const auto& c : cases) {
        // Cleared per case, or one case's error would hide another's silence.
        errors_.clear();
        EXPECT_EQ(formatText(c.format, c.args), c.result) << c.format;
        EXPECT_FALSE(errors_.empty()) << c.format;
    }
}

TEST_F(FormatTest, LargeFieldsWithinLimitAreFormattedWhole) {
    // A width of 1024 is accepted, unlike the precision of 5000 among the faults; a string's own
    // length isn't held to such a bound.
    EXPECT_EQ(formatText("%1024d", {7}).size(), 1024u);
    EXPECT_EQ(formatText("%s", {std::string(100000, 'z')}).size(), 100000u);
    // 301 digits before the point, the point and one decimal make 303.
    EXPECT_EQ(formatText("%.1f", {1e300}).size(), 303u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FormatTest, ResultIsCutAtWholeCharacters) {
    const std::string word = "\xe4\xbd\xa0\xe5\xa5\xbd";  // two 3-byte characters
    const struct { std::size_t maxBytes; std::string result; } cases[] = {
        {6, word}, {5, "\xe4\xbd\xa0"}, {3, "\xe4\xbd\xa0"}, {2, ""}, {0, ""},
    };
    for (const auto& c : cases) {
        errors_.clear();
        // At 5 bytes the second character would be split, so the result stops at 3; at 2 not even
        // the first fits.
        EXPECT_EQ(formatText("%s", {word}, c.maxBytes), c.result) << c.maxBytes;
        EXPECT_EQ(errors_.empty(), c.maxBytes >= word.size()) << c.maxBytes;
    }
    // The limit counts literal text too: "Level 123" is 9 bytes and loses its last digit.
    EXPECT_EQ(formatText("Level %d", {123}, 8), "Level 12");
}

}  // namespace
