/*
 * Checks how the design size, the two scales and the nine-point screen grid follow from the frame
 * size. launchOn repeats the start-up order for a given screen, after which the layout values are
 * read. Those values and the director outlive a test, so the fixture resets both before and after
 * each one.
 */
#include "Common/QelLayout.h"

#include "Engine/Director.h"
#include "Engine/Node.h"

#include <gtest/gtest.h>

namespace {

class QelLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        QelLayout::QelLayoutReset();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        QelLayout::QelLayoutReset();
    }

    // The launch sequence: frame size, design size from it, show-all design resolution.
    static void launchOn(float width, float height) {
        engine::Director* const director = engine::Director::getInstance();
        // Order matters: the layout works from the frame size, and the design resolution takes the
        // width and height the layout has just worked out.
        director->setFrameSize(engine::Size(width, height));
        QelLayout::QelLayoutInit();
        director->setDesignResolutionSize(QEL_DEFAULT_W, QEL_DEFAULT_H, engine::ResolutionPolicy::ShowAll);
    }
};

TEST_F(QelLayoutTest, DesignSizeFollowsTheScreenAspect) {
    // The base is 640 x 1136 and at most one side grows. For 1536 x 2048 the height stays and the
    // width becomes 1136 * 1536 / 2048 = 852, so the x scale is 852 / 640 = 1.33125.
    const struct { float frameW, frameH, designW, designH, scaleX, scaleY; } cases[] = {
        {640, 1136, 640, 1136, 1, 1},
        {1280, 2272, 640, 1136, 1, 1},                    // same aspect, larger
        {1080, 1920, 640, 1137.7778f, 1, 1.0015649f},     // a little longer: lengthened
        {1125, 2436, 640, 1385.8133f, 1, 1.2199061f},     // much longer
        {1536, 2048, 852, 1136, 1.33125f, 1},             // wider: widened
        {1136, 640, 2016.4f, 1136, 3.150625f, 1},         // landscape
    };
    for (const auto& c : cases) {
        // There is no reset between cases, so each launch has to recompute values that are already
        // set.
        launchOn(c.frameW, c.frameH);
        EXPECT_NEAR(QEL_DEFAULT_W, c.designW, 1e-3) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(QEL_DEFAULT_H, c.designH, 1e-3) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(QEL_SCALE_X, c.scaleX, 1e-6) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(QEL_SCALE_Y, c.scaleY, 1e-6) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(engine::Director::getInstance()->getWinSize().width, c.designW, 1e-3);
    }
}

TEST_F(QelLayoutTest, MinMaxScalesAndCentres) {
    launchOn(1536, 2048);
    EXPECT_FLOAT_EQ(QelLayout::QelGegMinScale(), 1.f);
    EXPECT_FLOAT_EQ(QelLayout::QelGegMaxScale(), 1.33125f);
    EXPECT_NEAR(QelLayout::QelGetCenterX(), 426.f, 1e-3);
    EXPECT_NEAR(QelLayout::QelGetCenterY(), 568.f, 1e-3);
    EXPECT_EQ(QelLayout::QelGetCenterXY(), engine::Vec2(QelLayout::QelGetCenterX(), QelLayout::QelGetCenterY()));
}

TEST_F(QelLayoutTest, ScalesAreComputedOnFirstUse) {
    // Until something computes them the sizes are 500 and 1000. Reading QEL_SCALE_X below triggers
    // the computation, which updates QEL_DEFAULT_W too, so these lines can't be reordered.
    EXPECT_EQ(QEL_DEFAULT_W, 500.f);
    EXPECT_EQ(QEL_DEFAULT_H, 1000.f);
    engine::Director::getInstance()->setFrameSize(engine::Size(1536, 2048));
    EXPECT_FLOAT_EQ(QEL_SCALE_X, 1.33125f);
    EXPECT_EQ(QEL_DEFAULT_W, 852.f);
}

TEST_F(QelLayoutTest, GridOnTheBaseDesign) {
    launchOn(640, 1136);
    // Columns run left to right and rows bottom to top: alignment % 3 adds 0, 320 or 640 to x, and
    // alignment / 3 adds 0, 568 or 1136 to y. Alignment 5 gives 10 + 640 and 20 + 568.
    const engine::Vec2 expected[9] = {
        {10, 20},    {330, 20},   {650, 20},
        {10, 588},   {330, 588},  {650, 588},
        {10, 1156},  {330, 1156}, {650, 1156},
    };
    for (int alignment = 0; alignment < 9; ++alignment) {
        EXPECT_EQ(QelLayout::QelGetScreenPoint(10, 20, alignment), expected[alignment]) << alignment;
        EXPECT_EQ(QelLayout::QelGetScreenPoint(engine::Vec2(10, 20), alignment), expected[alignment]);
    }
    // Outside 0..8 no offset is added.
    EXPECT_EQ(QelLayout::QelGetScreenPoint(10, 20, 9), engine::Vec2(10, 20));
    EXPECT_EQ(QelLayout::QelGetScreenPoint(10, 20, -1), engine::Vec2(10, 20));
}

TEST_F(QelLayoutTest, GridOnAWideScreenScalesAndOffsets) {
    launchOn(1536, 2048);  // design 852 x 1136
    // The point is scaled first and the offset added unscaled: at the centre x is 10 * 1.33125 +
    // 426 = 439.3125.
    const struct { int alignment; engine::Vec2 point; } cases[] = {
        {QEL_ALIGN_LEFT_BOTTOM, {13.3125f, 20}},
        {QEL_ALIGN_CENTER, {439.3125f, 588}},
        {QEL_ALIGN_RIGHT_TOP, {865.3125f, 1156}},
        {QEL_ALIGN_LEFT_TOP, {13.3125f, 1156}},
    };
    for (const auto& c : cases) {
        const engine::Vec2 point = QelLayout::QelGetScreenPoint(10, 20, c.alignment);
        EXPECT_NEAR(point.x, c.point.x, 1e-3) << c.alignment;
        EXPECT_NEAR(point.y, c.point.y, 1e-3) << c.alignment;
    }
}

TEST_F(QelLayoutTest, RelativePositionAndScales) {
    launchOn(1125, 2436);  // scale 1 x 1.2199061
    // The mode affects only the node's scale. A chosen axis takes the layout's scale in place of
    // its own, so 0.5 becomes 1 rather than being multiplied; the other axis keeps 0.5.
    const struct { int scale; float scaleX, scaleY; } cases[] = {
        {QEL_SCALE_NONE, 0.5f, 0.5f},
        {QEL_SCALE_ONLY_X, 1.f, 0.5f},
        {QEL_SCALE_ONLY_Y, 0.5f, 1.2199061f},
        {QEL_SCALE_BOTH, 1.f, 1.2199061f},
    };
    for (const auto& c : cases) {
        engine::RefPtr<engine::Node> node(engine::Node::create());
        node->setScale(0.5f);
        QelLayout::setRelativePos(node.get(), engine::Vec2(100, 100), QEL_ALIGN_CENTER_TOP, c.scale);
        EXPECT_NEAR(node->getPositionX(), 420.f, 1e-3) << c.scale;
        // 100 * 1.2199061 plus the design height 1385.8133, the same in all four modes.
        EXPECT_NEAR(node->getPositionY(), 1507.8039f, 1e-2) << c.scale;
        EXPECT_NEAR(node->getScaleX(), c.scaleX, 1e-6) << c.scale;
        EXPECT_NEAR(node->getScaleY(), c.scaleY, 1e-6) << c.scale;
    }
    QelLayout::setRelativePos(nullptr, 1, 2, 0, QEL_SCALE_BOTH);  // nothing happens
}

}  // namespace
