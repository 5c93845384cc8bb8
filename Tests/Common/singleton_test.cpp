/*
 * Checks the life of singletons in two forms, one on a plain base and one on the engine's
 * reference count. Test services write their names to a shared list when destroyed, so the tests
 * can see whether and in which order that happens. An instance appears on the first instance()
 * call, and destroyInstance() makes the class forget it. The fixture clears the list before each
 * test and destroys the services afterwards, because instances would otherwise outlive the test
 * that made them.
 */
#include "Common/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> destroyed;

class PlainService : public qel::Singleton<PlainService, qel::SingletonBase> {
public:
    ~PlainService() override { destroyed.push_back("plain"); }
    int value = 0;
};

class CountedService : public qel::Singleton<CountedService, engine::Ref> {
public:
    ~CountedService() override { destroyed.push_back("counted"); }
    int value = 0;
};

// Destroys another service from its destructor, as the scene manager does.
class Owner : public qel::Singleton<Owner> {
public:
    // The destructor body finishes the other services before it adds its own name, so "owner"
    // comes last.
    ~Owner() override {
        CountedService::destroyInstance();
        PlainService::destroyInstance();
        destroyed.push_back("owner");
    }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { destroyed.clear(); }
    void TearDown() override {
        // Owner goes first because its destructor destroys the other two; the later calls then
        // find nothing and do nothing.
        Owner::destroyInstance();
        PlainService::destroyInstance();
        CountedService::destroyInstance();
    }
};

TEST_F(SingletonTest, CreatedOnFirstUseAndShared) {
    EXPECT_FALSE(PlainService::hasInstance());
    PlainService* const first = PlainService::instance();
    first->value = 5;
    EXPECT_TRUE(PlainService::hasInstance());
    EXPECT_EQ(PlainService::instance(), first);
    EXPECT_EQ(PlainService::instance()->value, 5);

    CountedService* const counted = CountedService::instance();
    EXPECT_EQ(CountedService::instance(), counted);
    EXPECT_EQ(counted->getReferenceCount(), 1u);  // owned by the singleton, not autoreleased
    EXPECT_FALSE(engine::AutoreleasePool::current().contains(counted));
}

TEST_F(SingletonTest, DestroyResetsToAFreshObject) {
    PlainService::instance()->value = 9;
    PlainService::destroyInstance();
    EXPECT_FALSE(PlainService::hasInstance());
    EXPECT_EQ(destroyed, std::vector<std::string>{"plain"});
    EXPECT_EQ(PlainService::instance()->value, 0);

    // The instance() call above made a second object, so this call destroys it and the list grows
    // to two names.
    PlainService::destroyInstance();
    PlainService::destroyInstance();  // nothing left: no effect
    EXPECT_EQ(destroyed.size(), 2u);
}

// PlainService is never created here, so "plain" must not appear: destroying a missing instance
// must not create one first.
TEST_F(SingletonTest, OwnerDestroysOthersInItsOrderOnlyIfCreated) {
    Owner::instance();
    CountedService::instance();
    Owner::destroyInstance();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"counted", "owner"}));
    EXPECT_FALSE(CountedService::hasInstance());
    EXPECT_FALSE(PlainService::hasInstance());
}

// retain() raises the count to 2 and destroyInstance() gives up only the singleton's share. The
// class forgets the object at once, but the destructor runs only at the final release().
TEST_F(SingletonTest, CountedInstanceLivesWhileRetainedElsewhere) {
    CountedService* const service = CountedService::instance();
    service->retain();
    CountedService::destroyInstance();
    EXPECT_TRUE(destroyed.empty());
    EXPECT_FALSE(CountedService::hasInstance());
    service->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"counted"});
}

TEST_F(SingletonTest, StrayReleaseForgetsTheInstance) {
    // The count is 1, so this release destroys the object without destroyInstance(). The class
    // must drop its pointer then, or the next instance() would return a dead object.
    CountedService::instance()->release();
    EXPECT_FALSE(CountedService::hasInstance());
    EXPECT_NE(CountedService::instance(), nullptr);
}

}  // namespace
