/*
 * Builds nodes of each drawing kind and checks what they report about themselves and what they
 * leave in the recorded frame, without drawing a pixel. Most tests share a fixture that resets the
 * engine's singletons and runs an empty scene; they add nodes, step the director and look up the
 * resulting draw commands. Label sizes and progress bars are checked from tables, without a scene.
 * A command belongs to the frame that recorded it, so a test that changes a node steps again
 * before it looks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/ClippingNode.h"
#include "Engine/Director.h"
#include "Engine/DrawNode.h"
#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Label.h"
#include "Engine/LayerColor.h"
#include "Engine/Log.h"
#include "Engine/ParticleSystem.h"
#include "Engine/ProgressTimer.h"
#include "Engine/Scene.h"
#include "Engine/Sprite.h"
#include "Engine/Texture.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

using namespace engine;
using testsupport::pngHeader;

// Holds a temporary resource root with one icon, a log capture and a running scene. The log
// belongs to the test, so error counts can be compared directly.
class NodeKinds : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // A header is enough: these tests need the image's size, 64 x 32, and never its pixels.
        write("res/icon.png", pngHeader(64, 32));
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        TextureCache::getInstance()->reset();
        SpriteFrameCache::getInstance()->reset();
        // Drops whatever the setup logged, so that errorCount() starts at zero for the test body.
        log.clear();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        SpriteFrameCache::getInstance()->reset();
        TextureCache::getInstance()->reset();
        FileUtils::getInstance()->reset();
    }
    void write(const std::string& name, const std::string& bytes) { dir.write(name, bytes); }
    // The step length is a parameter because the particle tests depend on exact elapsed time.
    const DrawRecorder& frame(float dt = 1.f / 60) {
        Director::getInstance()->mainLoop(dt);
        return Director::getInstance()->getLastFrame();
    }

    testsupport::TempDir dir;
    testsupport::LogCapture log;
    Scene* scene = nullptr;
};

TEST_F(NodeKinds, SpriteFromAFileKnowsItsPathAndSizeAndIsDrawnCentredOnItsPosition) {
    Sprite* sprite = Sprite::create("res/icon.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 100);
    sprite->setFlippedX(true);
    sprite->setName("icon");
    scene->addChild(sprite);
    const DrawCommand* drawn = frame().findByName("icon");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, DrawKind::Sprite);
    EXPECT_EQ(drawn->texture, "res/icon.png");
    EXPECT_TRUE(drawn->flippedX);
    // The anchor is the middle, so the lower left corner is (100 - 32, 100 - 16) = (68, 84).
    // Flipping mirrors the image but not the bounds.
    EXPECT_EQ(drawn->bounds(), Rect(68, 84, 64, 32));
}

TEST_F(NodeKinds, AMissingImageOrFrameLogsAndYieldsNull) {
    EXPECT_EQ(Sprite::create("res/missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_GT(log.errorCount(), 0);

    Sprite* sprite = Sprite::create("res/icon.png");
    // A failed change returns false and must leave both path and size alone, so the sprite can
    // still be drawn as before.
    EXPECT_FALSE(sprite->setTexture("res/missing.png"));
    EXPECT_EQ(sprite->getTexturePath(), "res/icon.png");  // unchanged
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
}

TEST_F(NodeKinds, SpriteFromAFrameShowsTheFramesRectangle) {
    Texture2D* texture = TextureCache::getInstance()->addImage("res/icon.png");
    ASSERT_NE(texture, nullptr);
    // The name is given twice: to the frame itself, which the draw command later reports, and as
    // the key under which the cache finds it.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 16, 8), "dot"), "dot");
    Sprite* sprite = Sprite::createWithSpriteFrameName("dot");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    scene->addChild(sprite);
    const DrawCommand* drawn = frame().find(sprite);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->frame, "dot");
    // Setting a whole texture drops the frame, so the size goes from 16 x 8 back to the image's 64
    // x 32.
    sprite->setTexture(texture);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
}

// One row of the label table. A maxWidth of 0 means no wrapping, and size is the expected content
// size.
struct MetricsCase {
    const char* text;
    float fontSize;
    float maxWidth;
    std::vector<std::string> lines;
    Size size;
};

class LabelMetrics : public ::testing::TestWithParam<MetricsCase> {};

// Widths and heights allow a small difference because they are products of floats, while the lines
// must match exactly.
TEST_P(LabelMetrics, MeasuresByCodePointsAndLines) {
    const MetricsCase& c = GetParam();
    Director::getInstance()->reset();
    Label* label = Label::createWithSystemFont(c.text, "Arial", c.fontSize, Size(c.maxWidth, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLines(), c.lines) << c.text;
    EXPECT_NEAR(label->getContentSize().width, c.size.width, 1e-4) << c.text;
    EXPECT_NEAR(label->getContentSize().height, c.size.height, 1e-4) << c.text;
    // No main loop runs in this test, so the pool is emptied by hand to let go of the label.
    AutoreleasePool::current().drain();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelMetrics,
    ::testing::Values(MetricsCase{"abc", 20, 0, {"abc"}, {30, 24}},
                      MetricsCase{"\xe4\xb8\xad\xe6\x96\x87", 20, 0, {"\xe4\xb8\xad\xe6\x96\x87"}, {40, 24}},
                      MetricsCase{"+12", 16, 0, {"+12"}, {24, 19.2f}},
                      MetricsCase{"ab\n\xe4\xb8\xad\xe6\x96\x87", 10, 0, {"ab", "\xe4\xb8\xad\xe6\x96\x87"}, {20, 24}},
                      MetricsCase{"", 10, 0, {""}, {0, 12}},
                      MetricsCase{"hello world", 20, 60, {"hello", "world"}, {60, 48}},
                      MetricsCase{"\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad\xe6\x96\x87", 10, 25,
                                  {"\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"}, {25, 24}},
                      MetricsCase{"a\xff", 10, 0, {"a\xff"}, {15, 12}}));  // a malformed byte: 1.0 wide

TEST_F(NodeKinds, LabelRecordsItsTextFontColourAndOutline) {
    Label* label = Label::createWithTTF("Lv 12", "res/font/missing.ttf", 18);
    ASSERT_NE(label, nullptr);  // a missing font is logged, the label still made
    EXPECT_GT(log.errorCount(), 0);
    label->setTextColor(Color4B(255, 255, 0, 255));
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    Node* holder = Node::create();
    holder->setCascadeOpacityEnabled(true);
    // The holder passes its opacity down, so a fully opaque label is recorded with 128.
    holder->setOpacity(128);
    holder->addChild(label);
    scene->addChild(holder);
    const DrawRecorder& drawn = frame();
    ASSERT_TRUE(drawn.hasText("Lv 12"));
    const DrawCommand* command = drawn.find(label);
    EXPECT_EQ(command->font, "res/font/missing.ttf");
    EXPECT_EQ(command->fontSize, 18.f);
    EXPECT_EQ(command->textColor, Color4B(255, 255, 0, 255));
    EXPECT_EQ(command->outlineWidth, 2);
    EXPECT_EQ(command->opacity, 128);
    // Changing the text is enough: the next frame no longer has the old one.
    label->setString("");
    EXPECT_FALSE(frame().hasText("Lv 12"));
}

TEST_F(NodeKinds, LayerColorCoversTheWindowInItsColour) {
    // Without a size the layer takes the window's. Its alpha is recorded as opacity, apart from
    // the colour, which stays plain black.
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 155));
    scene->addChild(layer);
    const DrawCommand* drawn = frame().find(layer);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, DrawKind::LayerColor);
    EXPECT_EQ(drawn->opacity, 155);
    EXPECT_EQ(drawn->color, Color3B::black());
    EXPECT_EQ(drawn->bounds(), Rect(0, 0, 640, 1136));
}

TEST_F(NodeKinds, DrawNodeRecordsItsShapesInWorldSpaceAndHitTestsThem) {
    DrawNode* shapes = DrawNode::create();
    // The offset separates the two coordinate systems: hit tests below use the node's own
    // coordinates, while the recorded points include the 100.
    shapes->setPosition(100, 0);
    shapes->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 0, 0, 1));
    shapes->drawRect(Vec2(50, 50), Vec2(70, 70), Color4F(1, 1, 1, 1));
    shapes->drawDot(Vec2(0, 100), 5, Color4F(1, 1, 1, 1));
    shapes->drawSegment(Vec2(0, 200), Vec2(100, 200), 2, Color4F(1, 1, 1, 1));
    const Vec2 two[2] = {Vec2(0, 0), Vec2(1, 1)};
    // Two points enclose no area, so nothing is added and the count stays at four.
    shapes->drawPolygon(two, 2, Color4F(1, 1, 1, 1), 0, Color4F());  // refused
    EXPECT_EQ(shapes->getShapes().size(), 4u);

    EXPECT_TRUE(shapes->drawsAtPoint(Vec2(5, 5)));
    EXPECT_FALSE(shapes->drawsAtPoint(Vec2(60, 60)));  // inside an outline only
    EXPECT_TRUE(shapes->drawsAtPoint(Vec2(50, 60)));   // on it
    // The distance from the dot's centre is the root of 9 + 9, about 4.2, which is within the
    // radius of 5.
    EXPECT_TRUE(shapes->drawsAtPoint(Vec2(3, 103)));
    // The segment reaches 2 to each side of y = 200, so 201.5 is on it and 203 is not.
    EXPECT_TRUE(shapes->drawsAtPoint(Vec2(50, 201.5f)));
    EXPECT_FALSE(shapes->drawsAtPoint(Vec2(50, 203)));

    scene->addChild(shapes);
    const DrawCommand* drawn = frame().find(shapes);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->shapes.size(), 4u);
    // Point 2 is the corner opposite the first: (10, 10) in the node, (110, 10) in the world.
    EXPECT_EQ(drawn->shapes[0].points[2], Vec2(110, 10));
    // A node without shapes records no command at all, instead of an empty one.
    shapes->clear();
    EXPECT_EQ(frame().find(shapes), nullptr);
}

TEST_F(NodeKinds, InvertedClippingCutsAHoleWhereTheStencilDraws) {
    // The tutorial's highlight: a dark layer over the window, clipped by an ellipse around a
    // 100 x 60 target centred at (200, 300).
    const Size win = Director::getInstance()->getWinSize();
    DrawNode* stencil = DrawNode::create();
    std::vector<Vec2> ellipse;
    // 200 steps of 0.03141593 make one full turn, so the outline closes without repeating its
    // first point.
    for (int i = 0; i < 200; ++i) {
        const float angle = static_cast<float>(i) * 0.03141593f;
        ellipse.emplace_back(50 * std::cos(angle), 30 * std::sin(angle));
    }
    stencil->drawPolygon(ellipse, Color4F(1, 1, 0, 1), 0, Color4F(1, 1, 0, 1));
    stencil->setPosition(200, 300);
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->setInverted(true);
    // With the window's size, a centred anchor and a position in the middle, the clipper's origin
    // falls on (0, 0). Stencil positions are therefore the same as window positions.
    clipper->setContentSize(win);
    clipper->setAnchorPoint(Vec2(0.5f, 0.5f));
    clipper->setPosition(win.width / 2, win.height / 2);
    LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 180));
    clipper->addChild(dark);
    scene->addChild(clipper, 3);
    // The stencil is not added as a child, yet it has to enter the scene together with its
    // clipper.
    EXPECT_TRUE(stencil->isRunning());

    EXPECT_TRUE(clipper->isPointInStencil(Vec2(200, 300)));
    // Relative to the centre, (45, 0) gives 0.9 squared = 0.81, below 1 and so inside the ellipse.
    // (45, 25) gives 0.81 + 0.69 = 1.5, which is outside although the box contains it.
    EXPECT_TRUE(clipper->isPointInStencil(Vec2(245, 300)));
    EXPECT_FALSE(clipper->isPointInStencil(Vec2(245, 325)));  // inside the box, outside the ellipse
    EXPECT_FALSE(clipper->isPointShown(Vec2(200, 300)));       // the hole
    EXPECT_TRUE(clipper->isPointShown(Vec2(10, 10)));          // the dark rest

    const DrawRecorder& drawn = frame();
    // The order matters to whoever draws the record: begin, the stencil's shapes, the clipped
    // children, end. Only the shapes are marked as stencil, so they cut without being painted, and
    // the dark layer is one clip deep.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn.at(0).kind, DrawKind::ClipBegin);
    EXPECT_TRUE(drawn.at(0).inverted);
    EXPECT_EQ(drawn.at(1).kind, DrawKind::Shapes);
    EXPECT_TRUE(drawn.at(1).stencil);
    EXPECT_EQ(drawn.at(2).node, dark);
    EXPECT_EQ(drawn.at(2).clipDepth, 1);
    EXPECT_FALSE(drawn.at(2).stencil);
    EXPECT_EQ(drawn.at(3).kind, DrawKind::ClipEnd);

    // Removing the clipper may destroy it and release its stencil. The extra hold keeps the
    // stencil alive for the check and is given back afterwards.
    stencil->retain();
    clipper->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    stencil->release();
}

// One row of the bar table. The midpoint is the place the bar grows from, and the rate tells which
// axes follow the percentage.
struct BarCase {
    const char* name;
    Vec2 midpoint;
    Vec2 rate;
    float percentage;
    Rect shown;  // of a 100 x 10 bar
};

class ProgressBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBar, ShowsThePartGivenByMidpointRateAndPercentage) {
    const BarCase& c = GetParam();
    Director::getInstance()->reset();
    Sprite* sprite = Sprite::create();
    // No image is needed, because the rectangle alone gives the sprite its 100 x 10 size.
    sprite->setTextureRect(Rect(0, 0, 100, 10));
    ProgressTimer* bar = ProgressTimer::create(sprite);
    bar->setType(ProgressType::Bar);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    const Rect shown = bar->getShownRect();
    EXPECT_NEAR(shown.origin.x, c.shown.origin.x, 1e-4) << c.name;
    EXPECT_NEAR(shown.origin.y, c.shown.origin.y, 1e-4) << c.name;
    EXPECT_NEAR(shown.size.width, c.shown.size.width, 1e-4) << c.name;
    EXPECT_NEAR(shown.size.height, c.shown.size.height, 1e-4) << c.name;
    AutoreleasePool::current().drain();
}

// An axis with rate 1 shrinks to the percentage, and one with rate 0 keeps its full length. The
// origin is the midpoint times what is left over: at 30 percent from the right, 1 * (100 - 30) =
// 70, and at 50 percent from the centre, 0.5 * (100 - 50) = 25. The last two rows pin the limits
// to 0 and 100.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressBar,
    ::testing::Values(BarCase{"from the left", {0, 0.5f}, {1, 0}, 30, {0, 0, 30, 10}},
                      BarCase{"from the right", {1, 0.5f}, {1, 0}, 30, {70, 0, 30, 10}},
                      BarCase{"from the centre", {0.5f, 0.5f}, {1, 0}, 50, {25, 0, 50, 10}},
                      BarCase{"both axes", {0, 0}, {1, 1}, 50, {0, 0, 50, 5}},
                      BarCase{"above 100 is clamped", {0, 0}, {1, 0}, 250, {0, 0, 100, 10}},
                      BarCase{"below 0 is clamped", {0, 0}, {1, 0}, -5, {0, 0, 0, 10}}));

TEST_F(NodeKinds, RadialProgressSweepsFromTwelveOClock) {
    Sprite* sprite = Sprite::create("res/icon.png");  // 64 x 32, centre (32, 16)
    ProgressTimer* timer = ProgressTimer::create(sprite);
    // A timer cannot exist without a sprite, so null in gives null out.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    timer->setPercentage(25);
    // 25 percent of 360 degrees is 90. Reversing the direction turns the sign, and with it the
    // quarter that is hit.
    EXPECT_FLOAT_EQ(timer->getSweepDegrees(), 90.f);
    EXPECT_TRUE(timer->drawsAtPoint(Vec2(40, 20)));   // upper right quarter
    EXPECT_FALSE(timer->drawsAtPoint(Vec2(20, 20)));  // upper left
    timer->setReverseDirection(true);
    EXPECT_FLOAT_EQ(timer->getSweepDegrees(), -90.f);
    EXPECT_TRUE(timer->drawsAtPoint(Vec2(20, 20)));
    EXPECT_FALSE(timer->drawsAtPoint(Vec2(40, 20)));

    scene->addChild(timer);
    const DrawCommand* drawn = frame().find(timer);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, DrawKind::ProgressRadial);
    EXPECT_EQ(drawn->value, 25.f);
    EXPECT_EQ(drawn->texture, "res/icon.png");
    // At zero there is nothing to show, so no command is recorded and the node can stay in the
    // scene.
    timer->setPercentage(0);
    EXPECT_EQ(frame().find(timer), nullptr);
}

TEST_F(NodeKinds, ParticlesPlayForTheirDurationThenStopOrRemoveThemselves) {
    // Both systems last one second and differ only in whether they remove themselves, so the end
    // of the same steps shows both outcomes.
    ParticleSystem* kept = ParticleSystem::createWithDuration(1.f);
    ParticleSystem* gone = ParticleSystem::createWithDuration(1.f);
    gone->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(gone);
    frame(0.5f);
    EXPECT_TRUE(kept->isActive());
    // After 0.5 + 0.4 seconds both still play; the next 0.1 completes the second and ends them.
    EXPECT_EQ(frame(0.4f).count(DrawKind::Particles), 2u);
    frame(0.1f);
    EXPECT_FALSE(kept->isActive());
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the other removed itself
    // The finished system is still a child of the scene but no longer draws.
    EXPECT_EQ(frame().count(DrawKind::Particles), 0u);

    // Restarting sets the clock back, so after the next half second the elapsed time is 0.5 and
    // not 1.5.
    kept->resetSystem();
    EXPECT_TRUE(kept->isActive());
    frame(0.5f);
    EXPECT_FLOAT_EQ(kept->getElapsed(), 0.5f);
}

TEST_F(NodeKinds, ParticlesFromAFileTakeItsDurationAndAMissingFileYieldsNull) {
    write("res/burst.json", R"({"duration": 0.3})");
    // This file gives no duration, and the system then plays without end. That differs from a file
    // that does not exist, which yields null.
    write("res/rain.plist", "<plist/>");
    ParticleSystem* burst = ParticleSystem::create("res/burst.json");
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->getDuration(), 0.3f);
    EXPECT_EQ(burst->getFile(), "res/burst.json");
    ParticleSystem* rain = ParticleSystem::create("res/rain.plist");
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->getDuration(), ParticleSystem::kDurationInfinity);
    // The earlier loads may have logged something, so the count starts again to prove that the
    // missing file gives exactly one error.
    log.clear();
    EXPECT_EQ(ParticleSystem::create("res/none.plist"), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
