// Loading, posing and drawing of the skeleton runtime: world transforms through a parent chain,
// animation poses by track order, skins, the colour and blend rules, and malformed files.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Skeleton/AnimationState.h"
#include "Skeleton/Skeleton.h"
#include "Skeleton/SkeletonDraw.h"
#include "Engine/support/ServiceTestSupport.h"
#include "SkeletonFixture.h"

namespace {

using namespace engine::skel;
using engine::Color4B;
using engine::Color4F;
using engine::Vec2;

// Compares each component with a tolerance of 1e-4, because rotated positions come out of float
// sines and cosines and rarely hit a whole number exactly. The checks are non-fatal, so a wrong x
// still lets y be reported.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(loaded.data, nullptr); }
    // Must stay declared ahead of skeleton and state: members are initialised in declaration order
    // and both of their initialisers read loaded.data. Destruction runs in reverse, so it also
    // outlives them.
    skeltest::Loaded loaded = skeltest::load();
    Skeleton skeleton{*loaded.data};
    AnimationState state{*loaded.data};
};

// No animation state is applied here, so the world positions read are those the skeleton has
// straight after construction, in its setup pose.
TEST_F(SkeletonTest, WorldTransformsFollowTheParentChain) {
    const Bone* body = skeleton.findBone("body");
    const Bone* hand = skeleton.findBone("hand");
    ASSERT_TRUE(body && hand);
    expectNear({body->worldX, body->worldY}, {15, 0});  // root at x 10, body 5 further
    expectNear({hand->worldX, hand->worldY}, {15, 2});  // body turned 90 degrees: its x axis points up
    // The local point (10, 0) becomes 20 long through the scale of 2 and points up after the
    // quarter turn: (15, 2 + 20). The next point lies on the unscaled y axis, which now points
    // left: (15 - 10, 2).
    expectNear(hand->toWorld({10, 0}), {15, 22});       // hand scaled 2 along its own x
    expectNear(hand->toWorld({0, 10}), {5, 2});
    EXPECT_EQ(skeleton.findBone("nope"), nullptr);
}

// One state is carried through the whole test, so each step starts from the track times the
// previous one left. Only update moves time and only apply takes the skeleton, so a change to the
// tracks shows in the bones after the next apply.
TEST_F(SkeletonTest, AnimationPosesAndTrackOrder) {
    state.setAnimation(0, "attack", false);
    state.update(0.5f);
    state.apply(skeleton);
    // In the setup pose the hand is at (15, 2), so half a second of attack has moved it by (50,
    // 10).
    expectNear({skeleton.findBone("hand")->worldX, skeleton.findBone("hand")->worldY}, {65, 12});

    // A higher track's keys win over a lower one's for the same bone property.
    state.setAnimation(1, "fade", false);
    // A zero step leaves attack at 0.5 s and poses fade at its very start. The expected 3 is
    // counted from the setup value 10, not from what track 0 made of root's x, so the higher track
    // replaces the lower one's value instead of adding to it.
    state.update(0.f);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("root")->x, 3.f, 1e-4f);  // setup 10 + fade's -7

    // A completed entry holds its last pose; clearing the tracks returns to the setup pose.
    state.clearTrack(1);
    // Takes attack from 0.5 s to 5.5 s, past its end. With track 1 cleared, track 0 governs root
    // again: setup 10 plus a final offset of 100 gives 110.
    state.update(5.f);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("root")->x, 110.f, 1e-4f);
    state.clearTracks();
    // clearTracks is given no skeleton and cannot touch the pose, so this apply with no tracks
    // left is what puts root back at 10.
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("root")->x, 10.f, 1e-4f);
}

// The entry is queued with a delay of 1 s and only 0.5 s pass, so apply must skip it and leave
// root at its setup x. Posing it early would show attack's first frames before their time.
TEST_F(SkeletonTest, WaitingEntryPosesNothing) {
    state.addAnimation(0, "attack", false, 1.f);
    state.update(0.5f);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("root")->x, 10.f, 1e-4f);
}

TEST_F(SkeletonTest, SlotKeysChangeColourAndAttachment) {
    state.setAnimation(0, "fade", false);
    state.update(0.125f);
    state.apply(skeleton);
    // Taken once and read after both applies: a slot is changed in place, so the pointer follows
    // the pose and need not be looked up again.
    const Slot* body = skeleton.findSlot("body");
    EXPECT_NEAR(body->color.a, 0.25f, 1e-4f);
    EXPECT_NE(body->attachment, nullptr);
    // The two steps of 0.125 add up to exactly 0.25 in binary floating point, so the time equals
    // the key's time without rounding. A key counts as reached at its own time, not only after it.
    state.update(0.125f);  // the attachment key at 0.25 hides it
    state.apply(skeleton);
    EXPECT_EQ(body->attachment, nullptr);
}

TEST_F(SkeletonTest, SkinsResolveBeforeTheDefaultSkin) {
    const Attachment* setup = skeleton.findSlot("body")->attachment;
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->path, "body");
    // Switching the skin exchanges the attachment a slot already shows, so the new path is visible
    // at once without an apply.
    EXPECT_TRUE(skeleton.setSkin("red"));
    EXPECT_EQ(skeleton.findSlot("body")->attachment->path, "body_red");
    EXPECT_EQ(skeleton.findSlot("cape")->attachment->path, "cape");  // only in the default skin
    // An unknown skin returns false and changes nothing: red is still the current skin on the next
    // line.
    EXPECT_FALSE(skeleton.setSkin("blue"));
    EXPECT_EQ(skeleton.getSkin()->getName(), "red");
    EXPECT_TRUE(skeleton.setSkin(""));
    EXPECT_EQ(skeleton.findSlot("body")->attachment->path, "body");
}

TEST_F(SkeletonTest, DrawItemsCarryWorldVerticesAtlasUvsColourAndBlend) {
    std::vector<DrawItem> items;
    collectDrawItems(skeleton, Color4F(1, 1, 1, 1), items);
    // Items come in drawing order, body before cape, and the checks below rely on those positions.
    ASSERT_EQ(items.size(), 2u);
    const DrawItem& body = items[0];
    EXPECT_EQ(body.slotName, "body");
    EXPECT_EQ(body.texture, "res/spine/hero.png");
    ASSERT_EQ(body.positions.size(), 4u);
    // Region 64 x 32 centred on the body bone, which is turned by 90 degrees.
    expectNear(body.positions[0], {31, -32});  // bottom-left
    expectNear(body.positions[2], {-1, 32});   // top-right
    ASSERT_EQ(body.uvs.size(), 4u);
    // Texture v grows downwards while world y grows upwards, so the bottom-left corner carries the
    // larger v. The region covers the left half and the top half of its page.
    expectNear(body.uvs[0], {0, 0.5f});
    expectNear(body.uvs[2], {0.5f, 0});
    // Colour bytes stay at 255 while alpha is 128: with straight alpha the transparency is left to
    // the blend function and not multiplied into the colour.
    EXPECT_EQ(body.color, Color4B(255, 255, 255, 128));
    EXPECT_EQ(body.blend, (BlendFunc{BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha}));

    const DrawItem& cape = items[1];
    EXPECT_EQ(cape.type, AttachmentType::Mesh);
    // The same point that hand->toWorld({10, 0}) gives in WorldTransformsFollowTheParentChain.
    expectNear(cape.positions[1], {15, 22});
    expectNear(cape.uvs[0], {0, 1});      // region "cape" is the lower-left quarter of the page
    expectNear(cape.uvs[2], {0.25f, 0.5f});
    EXPECT_EQ(cape.blend, (BlendFunc{BlendFactor::SourceAlpha, BlendFactor::One}));
    EXPECT_EQ(cape.triangles.size(), 6u);
}

// One row of the colour rule: the three tints are multiplied channel by channel, limited to 1 and
// turned into bytes. With premultiplied set, the colour channels are multiplied by the resulting
// alpha as well.
struct ColorCase {
    Color4F skeleton, slot, attachment;
    bool premultiplied;
    Color4B expected;
};

TEST(SkeletonDrawRules, VertexColour) {
    // In the second row green is 0.5 x 1 x 1, and 0.5 x 255 = 127.5 is cut to 127, not rounded up.
    // In the third row white at alpha 0.5 becomes 127 in each channel. In the last row red is 2
    // and must stop at 255, since 510 does not fit a byte.
    const ColorCase cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, false, {255, 255, 255, 255}},
        {{1, 0.5f, 1, 0.5f}, {1, 1, 0.5f, 1}, {1, 1, 1, 1}, false, {255, 127, 127, 127}},
        {{1, 1, 1, 0.5f}, {1, 1, 1, 1}, {1, 1, 1, 1}, true, {127, 127, 127, 127}},  // premultiplied
        {{1, 1, 1, 1}, {2, 1, 1, 1}, {1, 1, 1, 1}, false, {255, 255, 255, 255}},    // clamped
    };
    for (const ColorCase& c : cases) {
        EXPECT_EQ(vertexColorFor(c.skeleton, c.slot, c.attachment, c.premultiplied), c.expected);
    }
}

TEST(SkeletonDrawRules, BlendFunctionByMode) {
    using F = BlendFactor;
    EXPECT_EQ(blendFuncFor(BlendMode::Normal, false), (BlendFunc{F::SourceAlpha, F::OneMinusSourceAlpha}));
    // A premultiplied texture already holds colour times alpha, so the source factor is One;
    // SourceAlpha would apply alpha twice and darken soft edges.
    EXPECT_EQ(blendFuncFor(BlendMode::Normal, true), (BlendFunc{F::One, F::OneMinusSourceAlpha}));
    // The destination factor One keeps the whole background, so additive drawing can only brighten
    // it.
    EXPECT_EQ(blendFuncFor(BlendMode::Additive, false), (BlendFunc{F::SourceAlpha, F::One}));
    EXPECT_EQ(blendFuncFor(BlendMode::Additive, true), (BlendFunc{F::One, F::One}));
    // The result is source x destination + destination x (1 - alpha): at alpha 1 a plain product,
    // and at alpha 0 with premultiplied black the background unchanged.
    EXPECT_EQ(blendFuncFor(BlendMode::Multiply, true), (BlendFunc{F::DestinationColor, F::OneMinusSourceAlpha}));
    // The result is source + destination x (1 - source), so 0.5 over 0.5 gives 0.75 and the sum
    // never passes 1.
    EXPECT_EQ(blendFuncFor(BlendMode::Screen, false), (BlendFunc{F::One, F::OneMinusSourceColor}));
}

TEST(SkeletonJsonErrors, MalformedFilesAreRefusedWithAReason) {
    struct Case {
        const char* json;
        // A fragment of the expected message, searched for anywhere in it, so the message may also
        // say where the fault is.
        const char* reason;
    };
    // The mesh row has three vertices, so indices 0 to 2 are valid and 3 is the first one refused.
    // The event row puts an event at 2 in an animation of length 1. The last rows repeat a key
    // within one JSON object, which must be reported and not settled by taking either value.
    const Case cases[] = {
        {"[1]", "not a JSON object"},
        {"{\"bones\": []}", "no bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent b"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "\"x\" is not a number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "unknown bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "blend": "glow"}]})", "unknown blend"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"path": "missing"}}}}})", "not in the atlas"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"m": {"type": "mesh", "path": "body", "vertices": [0,0,1,0,1,1],
              "uvs": [0,0,1,0,1,1], "triangles": [0,1,3]}}}}})", "triangle index"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 0, "name": "boom"}]}}})", "not declared"},
        {R"({"bones": [{"name": "a"}], "events": {"e": {}},
             "animations": {"x": {"duration": 1, "events": [{"time": 2, "name": "e"}]}}})", "after the end"},
        {R"({"bones": [{"name": "a"}], "events": {"e": {}, "e": {"int": 2}}})", "event e is declared twice"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {}, "x": {"duration": 2}}})",
         "animation x is declared twice"},
        {R"({"bones": [{"name": "a"}], "skins": {"default": {}, "default": {}}})", "skin default is declared twice"},
    };
    std::string error;
    const auto atlas = Atlas::parse(skeltest::kAtlas, "hero.atlas", error);
    ASSERT_NE(atlas, nullptr);
    for (const Case& c : cases) {
        // Without this a reason left by the previous row could satisfy the search for the next
        // one.
        error.clear();
        EXPECT_EQ(readSkeletonJson(c.json, *atlas, 1.f, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(SkeletonJsonErrors, NumbersOutsideTheirMeaningAreClampedAndLogged) {
    testsupport::LogCapture log;
    std::string error;
    // The page width is cut to 65536, and x 60000 still lies inside that. The region's y is raised
    // from -5 to 0, and its height of 100 may then reach no further than the page height: 64 - 0 =
    // 64.
    const auto atlas = Atlas::parse(R"({"pages": [{"image": "hero.png", "width": 1e10, "height": 64,
        "regions": [{"name": "body", "x": 60000, "y": -5, "width": 64, "height": 100}]}]})", "hero.atlas", error);
    ASSERT_NE(atlas, nullptr) << error;
    const AtlasRegion* body = atlas->findRegion("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->page->width, 65536);
    EXPECT_EQ(body->x, 60000);
    EXPECT_EQ(body->y, 0);
    EXPECT_EQ(body->height, 64);  // cut at the page's edge
    EXPECT_TRUE(log.contains("atlas hero.atlas: page hero.png: \"width\": 1e+10 is outside [0, 65536]"));
    EXPECT_TRUE(log.contains("atlas hero.atlas: region body: \"height\": 100 is outside [0, 64], clamped to 64"));

    // Drops the atlas messages, so those checked below come from reading the skeleton.
    log.clear();
    // 1e308 is a valid double but far beyond float, and 1e10 is beyond int. Both must be limited
    // before the conversion, because converting an out-of-range double to either type is undefined
    // in C++. Values inside their range, such as scaleX 2, pass unchanged.
    const auto data = readSkeletonJson(R"({
        "bones": [{"name": "root", "x": 1e308, "rotation": -1e308, "scaleX": 2}],
        "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
        "skins": {"default": {"s": {"m": {"type": "mesh", "path": "body", "vertices": [0, 0, 1, 0, 1, 1],
                                          "uvs": [0, 0, 2, 0, 1, -1], "triangles": [0, 1, 2]}}}},
        "events": {"hit": {"int": 1e10, "float": 0.5}}})", *atlas, 1.f, error);
    ASSERT_NE(data, nullptr) << error;
    const BoneData* root = data->findBone("root");
    EXPECT_EQ(root->x, 1e6f);
    EXPECT_EQ(root->rotation, -1e6f);
    EXPECT_EQ(root->scaleX, 2.f);
    EXPECT_EQ(data->findEvent("hit")->intValue, INT_MAX);
    // Skins are searched by slot index and attachment name; 0 is the index of the only slot.
    const Attachment* mesh = data->getDefaultSkin()->find(0, "m");
    ASSERT_NE(mesh, nullptr);
    // The file's mesh coordinates run from 0 to 1 across the region, but the loaded ones are page
    // coordinates: 0 becomes the region's u or v, and 1 its u2 on the horizontal axis.
    EXPECT_FLOAT_EQ(mesh->uvs[1].x, body->u2);  // 2 is cut to the region's right edge
    EXPECT_FLOAT_EQ(mesh->uvs[2].y, body->v);
    EXPECT_TRUE(log.contains("skeleton: bone root: \"x\": 1e+308 is outside [-1e+06, 1e+06], clamped to 1e+06"));
    EXPECT_TRUE(log.contains("skeleton: bone root: \"rotation\""));
    EXPECT_TRUE(log.contains("skeleton: event hit: \"int\": 1e+10"));
    EXPECT_TRUE(log.contains("\"uvs\": 2 is outside [0, 1], clamped to 1"));
    EXPECT_TRUE(log.contains("\"uvs\": -1 is outside [0, 1], clamped to 0"));
}

TEST(SkeletonJsonErrors, AMeshWithMoreVerticesThanItsIndicesReachIsRefused) {
    std::string error;
    const auto atlas = Atlas::parse(skeltest::kAtlas, "hero.atlas", error);
    ASSERT_NE(atlas, nullptr);
    std::string coordinates = "0";
    // Starts at 1 because the text already holds one zero. The result is 131074 numbers, or 65537
    // vertices, one more than the indices 0 to 65535 can name. The index 65536 in the triangle
    // does exist in this mesh, so a check against the vertex count alone would let it through.
    for (int i = 1; i < 2 * 65537; ++i) coordinates += ",0";
    const std::string skeleton = R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
        "skins": {"default": {"s": {"m": {"type": "mesh", "path": "body", "vertices": [)" + coordinates +
                                 "], \"uvs\": [" + coordinates + "], \"triangles\": [0, 1, 65536]}}}}}";
    EXPECT_EQ(readSkeletonJson(skeleton, *atlas, 1.f, error), nullptr);
    EXPECT_NE(error.find("a mesh has more than 65536 vertices"), std::string::npos) << error;
}

TEST(SkeletonJsonErrors, MalformedAtlasIsRefused) {
    std::string error;
    EXPECT_EQ(Atlas::parse("{}", "a.atlas", error), nullptr);
    // A width of 0 lies inside the range that page sizes are clamped to, so it needs a refusal of
    // its own: texture coordinates are fractions of the page size and cannot be formed from zero.
    EXPECT_EQ(Atlas::parse(R"({"pages": [{"image": "a.png", "width": 0, "height": 4}]})", "a.atlas", error), nullptr);
    EXPECT_EQ(Atlas::parse(R"({"pages": [{"image": "a.png", "width": 4, "height": 4, "regions": [{"x": 1}]}]})",
                           "a.atlas", error),
              nullptr);
    EXPECT_NE(error.find("no name"), std::string::npos);
}

TEST(SkeletonJson, DurationDefaultsToTheLastKeyAndScaleAppliesToLengths) {
    std::string error;
    const auto atlas = Atlas::parse(skeltest::kAtlas, "hero.atlas", error);
    // A scale of 2 doubles lengths, so root's x goes from 10 to 20, while the body's rotation
    // stays at 90 degrees.
    const auto data = readSkeletonJson(skeltest::kSkeleton, *atlas, 2.f, error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_FLOAT_EQ(data->findAnimation("flash")->duration, 0.f);
    EXPECT_FLOAT_EQ(data->findBone("root")->x, 20.f);
    EXPECT_FLOAT_EQ(data->findBone("body")->rotation, 90.f);
    // The default skin is the first entry of the skins list.
    EXPECT_EQ(data->skins.front()->getName(), "default");
}

}  // namespace
