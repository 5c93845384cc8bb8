// The user-default store: defaults, kinds of values, survival across a reload, damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/FileUtils.h"
#include "Engine/UserDefault.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

using engine::UserDefault;
using testsupport::LogCapture;
using testsupport::TempDir;

// Each test gets a store file of its own, but the store and the file helper are reached through
// getInstance() and outlive a test. SetUp and TearDown therefore both reset them, so no value,
// path or search setting leaks into the next test.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        // The reset has to come before setFilePath, because a reset also forgets a chosen path:
        // after one, the store goes back to its default place in the writable folder.
        store()->reset();
        store()->setFilePath(path);
    }
    void TearDown() override {
        store()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    static UserDefault* store() { return UserDefault::getInstance(); }

    TempDir dir;
    // Built from dir, so dir must stay declared above it; members are initialised in the order of
    // their declaration.
    const std::string path = dir.file("prefs/UserDefault.json");
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    EXPECT_TRUE(store()->getBoolForKey("IsFirstLogin", true));
    EXPECT_FALSE(store()->getBoolForKey("ShowedFirstStoryStatus", false));
    EXPECT_EQ(store()->getIntegerForKey("LiaoLiCount", 3), 3);
    EXPECT_EQ(store()->getFloatForKey("f", 0.5f), 0.5f);
    EXPECT_EQ(store()->getStringForKey("s", "none"), "none");
    // Reading a key with a default must not create the key.
    EXPECT_FALSE(store()->hasKey("IsFirstLogin"));
}

TEST_F(UserDefaultTest, ValuesSurviveAFlushAndReload) {
    // The values here are the opposite of the defaults given when they are read back (Music is
    // false, read with true), so a lost entry cannot pass for a stored one.
    store()->setBoolForKey("Music", false);
    store()->setBoolForKey("Effect", true);
    store()->setIntegerForKey("JiaoyisuoRefreshTime", 1700000000);
    store()->setIntegerForKey("negative", -42);
    // Both 2.0 and 0.25 are exact in binary, which allows the plain equality checks below. The
    // whole number also has to come back as a float even if its text form looks like an integer.
    store()->setFloatForKey("whole", 2.0f);
    store()->setFloatForKey("volume", 0.25f);
    // Holds a quote, a backslash, a three-byte UTF-8 character and a line feed, so both the
    // escaping and the raw bytes must survive the trip through JSON.
    store()->setStringForKey("name", "quote \" and \\ and \xe4\xbd\xa0\n");
    ASSERT_TRUE(store()->flush());

    // Unflushed changes are lost by a restart.
    store()->setIntegerForKey("negative", 7);
    // The reload throws away the 7 held in memory and reads the flushed file again, which is why
    // -42 is expected below.
    store()->reload();
    EXPECT_FALSE(store()->getBoolForKey("Music", true));
    EXPECT_TRUE(store()->getBoolForKey("Effect", false));
    EXPECT_EQ(store()->getIntegerForKey("JiaoyisuoRefreshTime"), 1700000000);
    EXPECT_EQ(store()->getIntegerForKey("negative"), -42);
    EXPECT_EQ(store()->getFloatForKey("whole"), 2.0f);
    EXPECT_EQ(store()->getFloatForKey("volume"), 0.25f);
    EXPECT_EQ(store()->getStringForKey("name"), "quote \" and \\ and \xe4\xbd\xa0\n");

    // A new process that only saves one value keeps the others it never read.
    store()->reset();
    store()->setFilePath(path);
    // Nothing has been read since the reset, so the set or the flush has to bring in the file's
    // other entries first. Writing just this key would lose JiaoyisuoRefreshTime.
    store()->setBoolForKey("IsFirstLogin", false);
    ASSERT_TRUE(store()->flush());
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("JiaoyisuoRefreshTime"), 1700000000);
    EXPECT_FALSE(store()->getBoolForKey("IsFirstLogin", true));
}

TEST_F(UserDefaultTest, KindsConvertOnlyWhereTheyMeanTheSame) {
    store()->setIntegerForKey("i", 5);
    store()->setBoolForKey("b", true);
    store()->setStringForKey("s", "12");
    store()->setFloatForKey("f", 1.5f);
    EXPECT_TRUE(store()->getBoolForKey("i", false));
    EXPECT_EQ(store()->getFloatForKey("i"), 5.0f);
    EXPECT_EQ(store()->getIntegerForKey("b"), 1);
    // A string is not parsed as a number and 1.5 is not cut down to 1. A kind that does not
    // convert counts as absent, so the caller's default comes back.
    EXPECT_EQ(store()->getIntegerForKey("s", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("f", -1), -1);
    EXPECT_EQ(store()->getStringForKey("i", "d"), "d");

    store()->setIntegerForKey("i", 6);  // a set replaces the kind as well
    store()->setStringForKey("i", "text");
    EXPECT_EQ(store()->getStringForKey("i"), "text");
    store()->deleteValueForKey("i");
    EXPECT_FALSE(store()->hasKey("i"));

    LogCapture log;
    // JSON has no form for NaN. The set is refused with one logged error, the earlier 1.5 stays,
    // and the store can still be flushed.
    store()->setFloatForKey("f", std::nanf(""));
    EXPECT_EQ(store()->getFloatForKey("f"), 1.5f);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(store()->flush());
}

TEST_F(UserDefaultTest, DamagedFilesGiveDefaultsAndALoggedError) {
    // The order matters for the check after the loop: the copy kept beside the file must hold the
    // garbage bytes, so the empty file that comes last must not replace it.
    const std::vector<std::string> damaged = {
        "{\"Music\": false, \"LiaoLiCount\": 1",  // cut off mid-write
        "[1, 2, 3]",                               // not an object
        "\x01\x02garbage",
        "",
    };
    for (const std::string& contents : damaged) {
        dir.write("prefs/UserDefault.json", contents);
        LogCapture log;
        store()->reload();
        // The cut-off file does contain Music false and LiaoLiCount 1. Getting true and 3 shows
        // that nothing read before the break is kept.
        EXPECT_TRUE(store()->getBoolForKey("Music", true)) << contents;
        EXPECT_EQ(store()->getIntegerForKey("LiaoLiCount", 3), 3) << contents;
        EXPECT_EQ(log.errorCount(), 1) << contents;
    }
    // The damaged file is kept before the next flush replaces it with a sound one.
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path + ".damaged"), "\x01\x02garbage");
    store()->setIntegerForKey("LiaoLiCount", 2);
    ASSERT_TRUE(store()->flush());
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("LiaoLiCount", 3), 2);
}

TEST_F(UserDefaultTest, UnsupportedEntriesAreSkippedOthersKept) {
    dir.write("prefs/UserDefault.json", "{\"ok\": 4, \"list\": [1], \"huge\": 50000000000, \"none\": null, "
                                        "\"beyondFloat\": 1e308, \"twice\": 1, \"twice\": 2}");
    LogCapture log;
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("ok"), 4);
    // 50000000000 is beyond a 32-bit integer, whose largest value is 2147483647, so the entry is
    // dropped rather than wrapped or clamped.
    EXPECT_EQ(store()->getIntegerForKey("huge", -1), -1);
    EXPECT_FALSE(store()->hasKey("list"));
    // 1e308 fits a double but not a float, which ends near 3.4e38, so the default is returned
    // instead of infinity.
    EXPECT_EQ(store()->getFloatForKey("beyondFloat", 0.5f), 0.5f);
    EXPECT_TRUE(log.contains("user default \"beyondFloat\" has an unsupported value"));
    // For a repeated key the later value wins, and the repeat is still logged.
    EXPECT_EQ(store()->getIntegerForKey("twice"), 2);
    EXPECT_TRUE(log.contains("user default \"twice\" appears more than once"));
    // One error each for list, huge, none, beyondFloat and the repeated twice; ok adds none.
    EXPECT_EQ(log.errorCount(), 5);
}

TEST_F(UserDefaultTest, DefaultPlaceIsTheWritableFolder) {
    store()->reset();
    engine::FileUtils::getInstance()->setWritablePath(dir.file("w"));
    EXPECT_EQ(store()->getFilePath(), dir.file("w") + "/UserDefault.json");
    store()->setBoolForKey("k", true);
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(dir.file("w/UserDefault.json")));

    LogCapture log;
    dir.write("blocker", "x");
    // blocker is an ordinary file, so no folder of that name can exist and the flush has to fail
    // with false and a logged error.
    store()->setFilePath(dir.file("blocker/UserDefault.json"));
    EXPECT_FALSE(store()->flush());
    EXPECT_GE(log.errorCount(), 1);
}

}  // namespace
