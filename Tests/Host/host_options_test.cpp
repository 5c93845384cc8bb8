// The host's command line: numbers and frame lists are read whole, and a bad one is refused with
// a message that names it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HostOptions.h"

namespace {

// What one call of the parser left behind: its return value, the options it had filled in by then,
// and all it wrote to standard error. A refused command line is judged by the error text alone.
struct Parsed {
    bool ok = false;
    HostOptions options;
    std::string error;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "qel_host");
    std::vector<char*> argv;
    // The loop takes each string by reference because argv keeps pointers into the strings of
    // args. Pointers into copies would dangle before the parser reads them, and args must not
    // change from here on.
    for (std::string& arg : args) argv.push_back(arg.data());
    Parsed parsed;
    bool help = false;
    // Only one capture of standard error can be open at a time, and GetCapturedStderr closes it,
    // so the two calls stay paired around the parser.
    testing::internal::CaptureStderr();
    parsed.ok = parseHostOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, help);
    parsed.error = testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(HostOptions, NumbersAndFrameListsAreRead) {
    // The list "1,20, 300" has a space after a comma, which is accepted, and --after takes 0 where
    // --step and --timeout refuse it.
    const Parsed parsed = parse({"--frames", "120", "--after", "0", "--step", "0.02", "--timeout", "5.5", "--seed",
                                 "3", "--start-time", "1700000000", "--platform", "9", "--snapshots", "shots",
                                 "--snapshot-frames", "1,20, 300"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_EQ(parsed.options.after, 0);
    EXPECT_FLOAT_EQ(parsed.options.step, 0.02f);
    EXPECT_DOUBLE_EQ(parsed.options.timeout, 5.5);
    EXPECT_EQ(parsed.options.seed, 3);
    EXPECT_EQ(parsed.options.startTime, 1700000000);
    EXPECT_EQ(parsed.options.platform, 9);
    EXPECT_EQ(parsed.options.snapshotFrames, (std::set<long>{1, 20, 300}));
}

TEST(HostOptions, BadNumbersAreRefusedByName) {
    // Each error is a fragment looked for anywhere in the output. Text that is no acceptable
    // number is quoted together with its option, while a 0 for --step or --timeout gets the
    // general message, which names the option only.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames", "12x"}, "bad value \"12x\" for --frames"},
        {{"--frames", ""}, "bad value \"\" for --frames"},
        {{"--after", "-1"}, "bad value \"-1\" for --after"},
        {{"--platform", "nan"}, "bad value \"nan\" for --platform"},
        {{"--seed", "inf"}, "bad value \"inf\" for --seed"},
        {{"--step", "0"}, "unknown option or bad value for \"--step\""},
        {{"--timeout", "0"}, "unknown option or bad value for \"--timeout\""},
        {{"--snapshots", "d", "--snapshot-frames", "1,,2"}, "takes frame numbers such as 1,60,120, not \"1,,2\""},
        {{"--snapshots", "d", "--snapshot-frames", "0"}, "not \"0\""},
        {{"--snapshots", "d", "--snapshot-frames", "1.5"}, "not \"1.5\""},
        {{"--snapshots", "d", "--snapshot-frames", "3,"}, "not \"3,\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Parsed parsed = parse(c.args);
        EXPECT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

}  // namespace
