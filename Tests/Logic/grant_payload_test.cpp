/*
 * Checks how logic::putGrant spreads one grant, made of three currency amounts and three lists of
 * bag changes, over request messages with different fields. The first test reads each part back
 * from a request that has all six fields and from one with fewer. The second gives a request parts
 * it has no field for and expects one logged error naming the field.
 */
#include <gtest/gtest.h>

#include "Engine/support/ServiceTestSupport.h"
#include "Logic/GrantPayload.h"
#include "Net/Messages.h"

namespace {

// The three lists differ in content, so a list written to the wrong field fails the comparison.
const std::vector<obj_bag_keyValue> kCommon = {{3, "3|1|6|2|0|0|||"}};
const std::vector<obj_bag_keyValue> kStar = {{0, "0|4|101|1|0|0|||"}};
const std::vector<obj_bag_keyValue> kExtra = {{-1, ""}};

}  // namespace

TEST(GrantPayload, EveryPartLandsInTheFieldOfItsName) {
    req_mail_reward full;
    logic::putGrant(full, {10, 20, 30, kCommon, kStar, kExtra});
    EXPECT_EQ(full.gold_gain, 10);
    EXPECT_EQ(full.gouyu_gain, 20);
    EXPECT_EQ(full.daibi_gain, 30);
    EXPECT_EQ(full.common_changes, kCommon);
    EXPECT_EQ(full.star_changes, kStar);
    EXPECT_EQ(full.extra_changes, kExtra);

    // Another order of the same fields on the wire, and only some of them.
    req_role_openbox some;
    logic::putGrant(some, {7, 0, 0, kCommon, kStar, {}});
    EXPECT_EQ(some.gold_gain, 7);
    EXPECT_EQ(some.common_changes, kCommon);
    EXPECT_EQ(some.star_changes, kStar);
}

TEST(GrantPayload, APartTheRequestCannotCarryIsLoggedNotDroppedSilently) {
    struct Case {
        logic::GrantPayload grant;
        const char* field;  // null: everything fits
    };
    // Each failing row adds a single part that req_task_result lacks, so exactly one error is
    // expected.
    const Case cases[] = {
        {{5, 6, 0, kCommon, {}, {}}, nullptr},
        {{5, 6, 1, kCommon, {}, {}}, "daibi_gain"},
        {{5, 6, 0, kCommon, kStar, {}}, "star_changes"},
        {{5, 6, 0, kCommon, {}, kExtra}, "extra_changes"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        req_task_result request;
        logic::putGrant(request, c.grant);
        // The parts that fit must arrive even when another part is reported as not carried.
        EXPECT_EQ(request.gold_gain, 5);
        EXPECT_EQ(request.gouyu_gain, 6);
        EXPECT_EQ(request.common_changes, kCommon);
        if (c.field == nullptr) {
            EXPECT_EQ(log.errorCount(), 0);
        } else {
            EXPECT_EQ(log.errorCount(), 1) << c.field;
            EXPECT_TRUE(log.contains(c.field)) << c.field;
        }
    }
}
