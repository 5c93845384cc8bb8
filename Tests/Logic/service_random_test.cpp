// The draws of the service rules: the unit number stays below 1 even for the largest lrand48
// value, and an index drawn from n items is min(n - 1, trunc(U x n)).
#include <gtest/gtest.h>

#include "Engine/System.h"
#include "Logic/ServiceRandom.h"

namespace {

class ServiceRandomTest : public ::testing::Test {
protected:
    void SetUp() override { engine::sys::reset(); }
    void TearDown() override { engine::sys::reset(); }
};

TEST_F(ServiceRandomTest, TheLargestDrawStaysBelowOne) {
    engine::sys::queueLrand48({2147483647L, 2147483647L});
    const double unit = logic::drawUnit();
    EXPECT_LT(unit, 1.0);
    EXPECT_EQ(static_cast<int>(unit * 7), 6);  // a count drawn below 7 never reaches 7
    EXPECT_EQ(logic::pickIndex(3), 2);
}

TEST_F(ServiceRandomTest, AnIndexIsTheTruncatedShareOfTheDraw) {
    engine::sys::queueLrand48({0, 1073741824L, 1073741823L});
    EXPECT_EQ(logic::pickIndex(4), 0);
    EXPECT_EQ(logic::pickIndex(4), 2);  // U = 0.5
    EXPECT_EQ(logic::pickIndex(4), 1);  // just below 0.5
    EXPECT_EQ(logic::pickIndex(0), 0);
}

}  // namespace
