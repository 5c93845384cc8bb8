/*
 * Counts destructor runs to check that manual references, the autorelease pool and the smart
 * pointer destroy an object exactly when its last reference goes.
 */
#include <gtest/gtest.h>

#include "Engine/Ref.h"

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectLivesUntilTheDrainAndRetainsOutliveIt) {
    int deaths = 0;
    auto* a = new Counted(&deaths);
    auto* b = new Counted(&deaths);
    a->autorelease();
    b->autorelease();
    b->retain();
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(a));
    // a had only the pool's reference and dies; b was at 2 and keeps 1.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(engine::AutoreleasePool::current().size(), 0u);
}

TEST(Ref, RefPtrHoldsOneReference) {
    int deaths = 0;
    auto* a = new Counted(&deaths);
    {
        engine::RefPtr<Counted> p(a);
        engine::RefPtr<Counted> q = p;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        // The count falls from 3 to 2; p and q drop the rest at the brace.
        a->release();
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
