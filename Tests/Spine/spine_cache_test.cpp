// The game's skeleton cache and dressed node: each file read once, failures not cached, removal,
// slot image replacement confined to the node that asked for it, bone positions, a node made
// playing its animation, and the tables' "stem|animation" text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Texture.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Skeleton/SkeletonFixture.h"
#include "Spine/SpineCache.h"

namespace {

using engine::Vec2;

using testsupport::pngHeader;

// Each test gets a fresh cache and a temporary resource root holding one skeleton with its atlas
// and two small images. Tests can therefore delete or add files freely without touching the game's
// data.
class SpineCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpineCache::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        dir.write("res/spine/hero.atlas", skeltest::kAtlas);
        dir.write("res/spine/hero.json", skeltest::kSkeleton);
        dir.write("res/Avatar/a.png", pngHeader(8, 8));
        dir.write("res/Avatar/b.png", pngHeader(4, 4));
    }
    void TearDown() override {
        // The cache is dropped before the texture cache and the director are reset, so its
        // skeletons do not outlive the services around them.
        SpineCache::destroyInstance();
        engine::TextureCache::getInstance()->reset();
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }

    // Drawing fills the node's own draw list; the recorder is only there because draw needs one.
    // The list is returned by value, so a result stays as it was when the node is drawn again.
    static std::vector<engine::skel::DrawItem> drawn(mySpine* node) {
        engine::DrawRecorder recorder;
        node->draw(recorder, engine::AffineTransform::identity());
        return node->getDrawList();
    }

    SpineCache* cache() { return SpineCache::instance(); }

    testsupport::TempDir dir;
};

TEST_F(SpineCacheTest, EachSkeletonFileIsReadOnce) {
    mySpine* first = cache()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    ASSERT_NE(first, nullptr);
    const SpineCache::Record* record = cache()->GetData("res/spine/hero.json");
    ASSERT_NE(record, nullptr);
    // With the files gone, further nodes and preloads still come from the cache.
    std::filesystem::remove(dir.file("res/spine/hero.json"));
    std::filesystem::remove(dir.file("res/spine/hero.atlas"));
    mySpine* second = cache()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    ASSERT_NE(second, nullptr);
    // Comparing addresses shows that both nodes use one shared data object and not two equal
    // copies.
    EXPECT_EQ(&second->getSkeletonData(), record->data.get());
    EXPECT_EQ(cache()->AddData("res/spine/hero.json", "res/spine/hero.atlas"), record->data.get());
    EXPECT_EQ(cache()->size(), 1u);
    EXPECT_TRUE(cache()->IsPreLoad("res/spine/hero.json"));
}

TEST_F(SpineCacheTest, ASkeletonWithItsAnimationPlaysItOnTrackZero) {
    // The first pass reads the files and the second is served from the cache, so the loop flag has
    // to belong to the node and not to the shared data.
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        mySpine* const node = cache()->AddSpineAni(SkeletonAnimation{"res/spine/hero.json", "res/spine/hero.atlas", "attack"}, loop);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getCurrent(0), nullptr);
        EXPECT_EQ(node->getCurrent(0)->getAnimation().name, "attack");
        EXPECT_EQ(node->getCurrent(0)->getLoop(), loop);
    }
    // A skeleton that cannot be loaded gives null and no empty node, so callers must check before
    // using the result.
    EXPECT_EQ(cache()->AddSpineAni(SkeletonAnimation{"res/spine/none.json", "res/spine/none.atlas", "attack"}, true), nullptr);
}

// A text ends in one of three ways: read; refused in silence, for an empty text or "NA", which
// stand for no skeleton; or refused with a log line, when a part is missing or there is a bar too
// many. Blanks around both parts are dropped.
TEST(SkeletonAnimationText, AStemAndAnAnimationOrNothing) {
    struct Case {
        const char* text;
        bool read;
        bool logged;
    };
    for (const Case& c : {Case{"res/spine/hero|attack", true, false}, Case{" res/spine/hero | attack ", true, false},
                          Case{"", false, false}, Case{"NA", false, false},
                          Case{"res/spine/hero", false, true}, Case{"|attack", false, true},
                          Case{"res/spine/hero|", false, true}, Case{"a|b|c", false, true}}) {
        SCOPED_TRACE(c.text);
        testsupport::LogCapture log;
        // Filled beforehand, so a successful read has to overwrite all three fields to pass.
        SkeletonAnimation skeleton{"before", "before", "before"};
        EXPECT_EQ(readSkeletonAnimation(c.text, skeleton), c.read);
        EXPECT_EQ(log.contains("not a skeleton and an animation"), c.logged);
        if (c.read) {
            EXPECT_EQ(skeleton.json, "res/spine/hero.json");
            EXPECT_EQ(skeleton.atlas, "res/spine/hero.atlas");
            EXPECT_EQ(skeleton.animation, "attack");
        }
    }
}

TEST_F(SpineCacheTest, FailedReadIsReportedAndNotCached) {
    testsupport::LogCapture log;
    // Valid JSON, but the bone's name is a number, so the failure comes from the skeleton reader
    // and not from a missing file or a syntax error.
    dir.write("res/spine/broken.json", "{\"bones\": [{\"name\": 3}]}");
    EXPECT_EQ(cache()->AddSpineAni("res/spine/none.json", "res/spine/none.atlas"), nullptr);
    EXPECT_EQ(cache()->AddData("res/spine/broken.json", "res/spine/hero.atlas"), nullptr);
    EXPECT_EQ(cache()->size(), 0u);
    EXPECT_TRUE(log.contains("Classes/Spine/SpineCache function:AddSpineAni line:"));
    EXPECT_TRUE(log.contains("broken.json not loaded"));

    // Once the file is there, the next call reads it.
    dir.write("res/spine/none.json", skeltest::kSkeleton);
    dir.write("res/spine/none.atlas", skeltest::kAtlas);
    // The same path failed above. Had the failure been cached, this call would still return null
    // although the files now exist.
    EXPECT_NE(cache()->AddSpineAni("res/spine/none.json", "res/spine/none.atlas"), nullptr);
    EXPECT_EQ(cache()->size(), 1u);
}

TEST_F(SpineCacheTest, RemoveDataOfAnUncachedPathIsFalseAndLiveNodesKeepWorking) {
    mySpine* node = cache()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    ASSERT_NE(node, nullptr);
    // The test holds its own reference until the release at the end, so the node's lifetime does
    // not depend on the cache.
    node->retain();
    EXPECT_FALSE(cache()->RemoveData("res/spine/other.json"));
    EXPECT_EQ(cache()->size(), 1u);
    EXPECT_TRUE(cache()->RemoveData("res/spine/hero.json"));
    EXPECT_FALSE(cache()->IsPreLoad("res/spine/hero.json"));
    // The node still holds the data it was made from.
    node->setAnimation(0, "attack", false);
    // Posing and drawing after the removal both read the skeleton data, so they would fail if the
    // cache had been its only owner.
    node->update(0.5f);
    EXPECT_EQ(drawn(node).size(), 2u);
    node->release();
}

TEST_F(SpineCacheTest, SetSkinFileTwiceKeepsTheSecondImage) {
    testsupport::LogCapture log;
    mySpine* node = cache()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    ASSERT_NE(node, nullptr);
    node->setSkinFile("body", "res/Avatar/a.png");
    node->setSkinFile("body", "res/Avatar/b.png");
    ASSERT_NE(node->getSkinFile("body"), nullptr);
    EXPECT_EQ(node->getSkinFile("body")->getPath(), dir.file("res/Avatar/b.png"));
    node->setSkinFile("body", "res/Avatar/missing.png");  // logged; the second image stays
    // A failed load must not clear the slot's replacement, or a missing file would undress the
    // node.
    EXPECT_EQ(node->getSkinFile("body")->getPath(), dir.file("res/Avatar/b.png"));
    EXPECT_GE(log.errorCount(), 1);
}

TEST_F(SpineCacheTest, ReplacementStretchesOverTheImageOnlyInTheDressedNode) {
    mySpine* dressed = cache()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    // Made from the same cached data as the dressed node, so a replacement written into shared
    // attachments would show up here.
    mySpine* plain = cache()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    ASSERT_TRUE(dressed && plain);
    dressed->setSkinFile("body", "res/Avatar/a.png");  // a region
    dressed->setSkinFile("cape", "res/Avatar/b.png");  // a mesh

    const auto dressedItems = drawn(dressed);
    ASSERT_EQ(dressedItems.size(), 2u);
    EXPECT_EQ(dressedItems[0].texture, dir.file("res/Avatar/a.png"));
    // A replacement image is used whole, so the corners run over 0 to 1 instead of the region's
    // part of the page. The corner order is the same as in the plain node.
    EXPECT_EQ(dressedItems[0].uvs, (std::vector<Vec2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(dressedItems[1].texture, dir.file("res/Avatar/b.png"));
    // The cape's atlas coordinates span u 0..0.25 and v 0.5..1; stretched, they span 0..1.
    EXPECT_EQ(dressedItems[1].uvs, (std::vector<Vec2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));

    const auto plainItems = drawn(plain);
    EXPECT_EQ(plainItems[0].texture, "res/spine/hero.png");
    EXPECT_EQ(plainItems[0].uvs, (std::vector<Vec2>{{0, 0.5f}, {0, 0}, {0.5f, 0}, {0.5f, 0.5f}}));
    EXPECT_EQ(plainItems[1].uvs, (std::vector<Vec2>{{0, 1}, {0.25f, 1}, {0.25f, 0.5f}, {0, 0.5f}}));
    // Drawing the dressed node again changes nothing in the shared data either.
    drawn(dressed);
    // Stretching happens on every draw. Done in place on the shared mesh, it would already have
    // changed the plain node's coordinates.
    EXPECT_EQ(drawn(plain)[1].uvs, plainItems[1].uvs);
}

TEST_F(SpineCacheTest, BonePositionInNodeSpaceAndZeroForAMissingBone) {
    mySpine* node = cache()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 100);  // node space: the node's own position does not count
    EXPECT_EQ(node->getBonePosition("hand"), Vec2(15, 2));
    // A missing bone gives (0, 0), which a bone at the node's origin would give too, so the result
    // does not tell whether the bone exists.
    EXPECT_EQ(node->getBonePosition("tail"), Vec2(0, 0));
}

TEST(SpineCacheKeys, EqualWhenBothPartsAre) {
    EXPECT_EQ((SpineCacheKey{"a.json", "a.atlas"}), (SpineCacheKey{"a.json", "a.atlas"}));
    // The same skeleton file with another atlas is a different key, since the atlas decides which
    // images the attachments use.
    EXPECT_FALSE((SpineCacheKey{"a.json", "a.atlas"}) == (SpineCacheKey{"a.json", "b.atlas"}));
    // Only its address is used: values compare by pointer, so one differing pointer is enough to
    // make them unequal.
    int x = 0;
    EXPECT_FALSE((SpineCacheValue{&x, nullptr}) == (SpineCacheValue{nullptr, nullptr}));
}

}  // namespace
