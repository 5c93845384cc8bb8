// The frame renderer draws the recorded frame for real: colours, order, opacity, images by their
// pixels and rectangles, clipping, hidden nodes, progress, meshes, text in its box, placeholders
// for images that cannot be drawn, and the same bytes for the same frame.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/ClippingNode.h"
#include "Engine/Director.h"
#include "Engine/DrawNode.h"
#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/FrameRenderer.h"
#include "Engine/Label.h"
#include "Engine/LayerColor.h"
#include "Engine/ProgressTimer.h"
#include "Engine/Scene.h"
#include "Engine/Sprite.h"
#include "Engine/Texture.h"
#include "Engine/UILayout.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::Director;
using engine::DrawRecorder;
using engine::FrameRenderer;
using engine::Vec2;

// A PNG of w x h whose pixel (x, y from the top) is `argb` (premultiplied, as cairo keeps it).
std::string pngOf(int w, int h, const std::function<uint32_t(int, int)>& argb) {
    // The surface is opaque to callers: its pixels are filled straight in memory, then encoded, so
    // no drawing operation can round or blend the colours that argb returns.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride and not as w * 4, because cairo decides the row length
        // and may pad it. The cast fits ARGB32, which keeps a pixel as one native 32-bit value.
        auto* row = reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < w; ++x) row[x] = argb(x, y);
    }
    // Cairo has to be told about pixels written behind its back before it reads the surface again
    // for the encoding.
    cairo_surface_mark_dirty(surface);
    std::string bytes;
    // Cairo hands the PNG over in pieces, so the callback appends. It is a plain C function
    // pointer and the lambda can capture nothing, which is why the string travels as the closure
    // argument.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* chunk, unsigned int length) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(chunk), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    // The encoded bytes are already copied into the string, so the surface can go before the
    // return.
    cairo_surface_destroy(surface);
    return bytes;
}

// The layout is 0xAARRGGBB. With alpha at FF the premultiplied value equals the plain colour, so
// these can be compared directly with what the renderer shows.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Compares channel by channel with the limit included: 128 matches 131 at the default tolerance,
// 132 does not. Alpha is ignored, so a match says nothing about it.
bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Formats a colour for failure messages and leaves alpha out, as near() does.
std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Gives each test a fresh set of engine singletons, a temporary resource root holding two images,
// and a running scene. Tests add nodes with place() or box(), call frame() to record them, and
// pass the record to a FrameRenderer whose pixels they sample.
class FrameRendererTest : public ::testing::Test {
protected:
    // The singletons outlive a test, so they are reset here as well as in TearDown. The resource
    // root is set after the FileUtils reset, and both images exist before a test can ask for them
    // by name.
    void SetUp() override {
        Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        engine::TextureCache::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->reset();
        // Columns 0 to 9 are red and 10 to 19 green, so a flip or a wrong source rectangle shows
        // up as a changed colour.
        dir.write("halves.png", pngOf(20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; }));
        dir.write("white.png", pngOf(8, 8, [](int, int) { return kWhite; }));
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // Runs before the members are destroyed, so the engine is reset while the temporary directory
    // object still exists.
    void TearDown() override {
        Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->reset();
        engine::TextureCache::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    // Advances the engine by one step and returns the record of that step. Tests draw or inspect
    // it before they ask for the next frame.
    const DrawRecorder& frame() {
        Director::getInstance()->mainLoop(1.f / 60);
        return Director::getInstance()->getLastFrame();
    }
    // Returns the node with its own type, so that a call such as setScale can be chained onto the
    // placement.
    template <class T>
    T* place(T* node, float x, float y, int z = 0) {
        node->setPosition(x, y);
        scene->addChild(node, z);
        return node;
    }
    // The position is the lower left corner: a box at (100, 100) of size 100 covers 100 to 200 on
    // both axes.
    engine::LayerColor* box(const Color4B& color, float x, float y, float w, float h, int z = 0) {
        return place(engine::LayerColor::create(color, w, h), x, y, z);
    }

    testsupport::TempDir dir;
    engine::Scene* scene = nullptr;
};

TEST_F(FrameRendererTest, SampledPointsShowOrderOpacityImagesClippingAndNothingOfHiddenNodes) {
    // With z -10 it lies behind the other nodes, so a sampled point where nothing else was drawn
    // reads blue.
    box(Color4B(0, 0, 255, 255), 0, 0, 640, 1136, -10);          // the backdrop
    // This box and the next overlap from 150 to 200 on both axes. At (175, 175) red must win
    // through z 2 against z 1, although the green box was added later.
    box(Color4B(255, 0, 0, 255), 100, 100, 100, 100, 2);         // arrives first, drawn over
    box(Color4B(0, 255, 0, 255), 150, 150, 100, 100, 1);         // the one below
    // White at 128 of 255 over blue gives about 128 for red and green, while blue stays at 255.
    box(Color4B(255, 255, 255, 128), 400, 100, 100, 100);        // half opaque over blue
    box(Color4B(255, 255, 0, 255), 400, 300, 100, 100)->setVisible(false);

    place(engine::Sprite::create("halves.png"), 100, 500)->setScale(4);  // 80 x 40 around (100, 500)
    // The same image mirrored: the seam stays at x = 300, and green now covers 260 to 300.
    engine::Sprite* flipped = place(engine::Sprite::create("halves.png"), 300, 500);
    flipped->setScale(4);
    flipped->setFlippedX(true);
    engine::Texture2D* halves = engine::TextureCache::getInstance()->addImage("halves.png");
    // The frame is the green half, drawn 40 x 40 around (500, 500). The sample at x = 490 would be
    // red if the whole image were drawn, since that would span 460 to 540 with its seam at 500.
    engine::Sprite* rightHalf =
        place(engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::create(halves, engine::Rect(10, 0, 10, 10))), 500, 500);
    rightHalf->setScale(4);
    // White times the tint is the tint itself, so the expected colour is exactly magenta.
    engine::Sprite* tinted = place(engine::Sprite::create("white.png"), 100, 700);
    tinted->setScale(4);
    tinted->setColor(Color3B(255, 0, 255));

    // A child larger than its clipper's stencil shows only inside it; the inverted one only outside.
    for (const bool inverted : {false, true}) {
        // The stencil is 50 x 50 and the child 100 x 100 from the same corner. For the clipper at
        // (100, 850), the point (125, 875) is inside both, and (175, 925) is in the child but
        // outside the stencil. Inverting swaps the two results.
        engine::DrawNode* stencil = engine::DrawNode::create();
        stencil->drawSolidRect(Vec2(0, 0), Vec2(50, 50), Color4F(1, 1, 1, 1));
        engine::ClippingNode* clipper = place(engine::ClippingNode::create(stencil), inverted ? 400 : 100, 850);
        clipper->setInverted(inverted);
        clipper->addChild(engine::LayerColor::create(Color4B(255, 128, 0, 255), 100, 100));
    }

    // The renderer has the window's size, so pixelAt() takes the same coordinates as the nodes,
    // with y growing upwards.
    FrameRenderer renderer(Director::getInstance()->getWinSize());
    renderer.render(frame());
    struct Case {
        const char* what;
        Vec2 at;
        Color4B expected;
    };
    // The points keep clear of the shapes' edges, where smoothing could mix two colours. For
    // example, x = 70 is 10 inside the left edge of the image that starts at 60.
    const std::vector<Case> cases = {
        {"backdrop", Vec2(10, 10), Color4B(0, 0, 255, 255)},
        {"higher z over the later sibling", Vec2(175, 175), Color4B(255, 0, 0, 255)},
        {"the lower box where it is alone", Vec2(240, 240), Color4B(0, 255, 0, 255)},
        {"half opaque white over blue", Vec2(450, 150), Color4B(128, 128, 255, 255)},
        {"nothing of a hidden node", Vec2(450, 350), Color4B(0, 0, 255, 255)},
        {"the image's left half", Vec2(70, 500), Color4B(255, 0, 0, 255)},
        {"the image's right half", Vec2(130, 500), Color4B(0, 255, 0, 255)},
        {"flipped: green on the left", Vec2(270, 500), Color4B(0, 255, 0, 255)},
        {"flipped: red on the right", Vec2(330, 500), Color4B(255, 0, 0, 255)},
        {"a frame shows its rectangle only", Vec2(490, 500), Color4B(0, 255, 0, 255)},
        {"colour multiplies the image", Vec2(100, 700), Color4B(255, 0, 255, 255)},
        {"clipped child inside the stencil", Vec2(125, 875), Color4B(255, 128, 0, 255)},
        {"clipped child outside the stencil", Vec2(175, 925), Color4B(0, 0, 255, 255)},
        {"inverted clip inside the stencil", Vec2(425, 875), Color4B(0, 0, 255, 255)},
        {"inverted clip outside the stencil", Vec2(475, 925), Color4B(255, 128, 0, 255)},
    };
    // EXPECT is used so that a wrong sample does not hide the ones after it.
    for (const Case& c : cases) {
        const Color4B got = renderer.pixelAt(c.at);
        EXPECT_TRUE(near(got, c.expected)) << c.what << ": " << describe(got) << " instead of " << describe(c.expected);
    }
}

// Tinted images are kept between renders: each sprite still shows its own tint, also once the tint
// changes and once more tints were drawn than are kept.
TEST_F(FrameRendererTest, OneImageInManyTintsShowsEachTintAcrossRenders) {
    std::vector<engine::Sprite*> sprites;
    // The 8 x 8 sprites tile two rows of 40 without overlap: sprite 0 is centred at (4, 4), sprite
    // 40 at (4, 12) and sprite 79 at (316, 12). Each centre therefore shows one sprite's tint.
    for (int i = 0; i < 80; ++i) {
        sprites.push_back(place(engine::Sprite::create("white.png"), 4.f + 8 * (i % 40), 4.f + 8 * (i / 40)));
    }
    // The values stay within a byte: at i = 79 and round 1, red is 238, green 18 and blue 100.
    // Neighbours differ by 3 in red and green, and the rounds by 100 in blue.
    const auto tintOf = [](int i, int round) {
        return Color3B(static_cast<uint8_t>(3 * i + round), static_cast<uint8_t>(255 - 3 * i), static_cast<uint8_t>(round * 100));
    };
    // One renderer serves both rounds. A new one per round would have no tints left over from the
    // first and would miss a stale one.
    FrameRenderer renderer(Director::getInstance()->getWinSize());
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 80; ++i) sprites[static_cast<std::size_t>(i)]->setColor(tintOf(i, round));
        renderer.render(frame());
        for (int i = 0; i < 80; ++i) {
            const Color3B tint = tintOf(i, round);
            const Color4B expected(tint.r, tint.g, tint.b, 255);
            const Color4B got = renderer.pixelAt(Vec2(4.f + 8 * (i % 40), 4.f + 8 * (i / 40)));
            // The tolerance of 1 is below the step of 3 between neighbours, so a tint taken from
            // the wrong sprite fails.
            EXPECT_TRUE(near(got, expected, 1)) << "sprite " << i << " round " << round << ": " << describe(got)
                                                << " instead of " << describe(expected);
        }
    }
}

TEST_F(FrameRendererTest, GradientsProgressAndMeshes) {
    engine::ui::Layout* panel = place(engine::ui::Layout::create(), 0, 0);
    panel->setContentSize(engine::Size(100, 200));
    panel->setBackGroundColorType(engine::ui::BackGroundColorType::Gradient);
    panel->setBackGroundColor(Color3B(255, 0, 0), Color3B(0, 0, 255));

    engine::ProgressTimer* radial = place(engine::ProgressTimer::create(engine::Sprite::create("white.png")), 300, 100);
    radial->setScale(10);  // 80 x 80 around (300, 100)
    // A quarter of the turn, clockwise from 12 o'clock, covers the upper right of the square. That
    // is why (320, 120) is white, while the upper left and lower right stay black.
    radial->setPercentage(25);
    engine::ProgressTimer* bar = place(engine::ProgressTimer::create(engine::Sprite::create("white.png")), 500, 100);
    bar->setScale(10);
    bar->setType(engine::ProgressType::Bar);
    // The bar spans x 460 to 540. With the midpoint at the left edge it grows to the right, so 50
    // percent ends at x = 500.
    bar->setMidpoint(Vec2(0, 0));
    bar->setPercentage(50);

    FrameRenderer renderer(Director::getInstance()->getWinSize());
    renderer.render(frame());
    // This scene has no backdrop, so a point nothing covers is black.
    const Color4B black(0, 0, 0, 255);
    const Color4B white(255, 255, 255, 255);
    // At y = 5 of 200 the blend is 2.5 percent on its way to blue, which leaves red near 249. The
    // limit of 240 allows for rounding.
    EXPECT_GT(renderer.pixelAt(Vec2(50, 5)).r, 240);   // the start colour at the bottom
    EXPECT_GT(renderer.pixelAt(Vec2(50, 195)).b, 240);  // the end colour at the top
    EXPECT_TRUE(near(renderer.pixelAt(Vec2(320, 120)), white));  // the first quarter, clockwise from 12
    EXPECT_TRUE(near(renderer.pixelAt(Vec2(280, 120)), black));
    EXPECT_TRUE(near(renderer.pixelAt(Vec2(320, 80)), black));
    EXPECT_TRUE(near(renderer.pixelAt(Vec2(470, 100)), white));  // the bar's left half
    EXPECT_TRUE(near(renderer.pixelAt(Vec2(530, 100)), black));

    // A mesh draws its image through its triangles; one without an image shows the placeholder.
    engine::Node* owner = engine::Node::create();
    // The record is filled by hand, so the mesh drawing is tested without a scene node that
    // produces meshes.
    DrawRecorder record;
    engine::AffineTransform at;
    at.tx = 100;
    at.ty = 600;
    for (const char* texture : {"halves.png", "missing.png"}) {
        engine::DrawCommand& mesh = record.add(engine::DrawKind::Mesh, *owner, at);
        mesh.meshes.resize(1);
        mesh.meshes[0].texture = texture;
        // A 200 x 100 quad, listed from its lower left corner counter-clockwise. The v coordinate
        // runs from 1 at the bottom to 0 at the top, so the image stands upright. The two
        // triangles share the diagonal from corner 0 to corner 2.
        mesh.meshes[0].positions = {Vec2(0, 0), Vec2(200, 0), Vec2(200, 100), Vec2(0, 100)};
        mesh.meshes[0].uvs = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
        mesh.meshes[0].triangles = {0, 1, 2, 2, 3, 0};
        mesh.meshes[0].color = Color4B(255, 255, 255, 255);
        // Moves the second mesh up, away from the first, so each can be sampled by itself.
        at.ty = 800;
    }
    // The capture starts just before the render, so the line about the missing image must come
    // from drawing it.
    testsupport::LogCapture log;
    renderer.render(record);
    // (150, 650) is a quarter of the way across the quad, so u = 0.25 falls in the red half. (250,
    // 650) has u = 0.75 and falls in the green one.
    EXPECT_TRUE(near(renderer.pixelAt(Vec2(150, 650)), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(renderer.pixelAt(Vec2(250, 650)), Color4B(0, 255, 0, 255)));
    EXPECT_FALSE(near(renderer.pixelAt(Vec2(120, 880)), black, 20));
    EXPECT_TRUE(log.contains("missing.png"));
}

TEST_F(FrameRendererTest, AnImageThatCannotBeDrawnShowsAPlaceholderAndIsLoggedOnce) {
    struct Case {
        const char* what;
        std::function<void(const std::string& name)> spoil;  // after the sprite is made
    };
    // Both cases break a file that was good when the sprite was made, since creating a sprite from
    // a missing file yields null. The damaged one keeps a valid header, so its size can be read
    // but its pixels cannot.
    const std::vector<Case> cases = {
        {"damaged", [this](const std::string& name) { dir.write(name, testsupport::pngHeader(10, 10) + "garbage"); }},
        {"missing", [this](const std::string& name) { std::filesystem::remove(dir.file(name)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.what) + ".png";
        dir.write(name, pngOf(10, 10, [](int, int) { return kWhite; }));
        engine::Sprite* sprite = place(engine::Sprite::create(name), 320, 568);
        ASSERT_NE(sprite, nullptr);
        // The 10 x 10 image becomes 200 x 200 around (320, 568), so the sample at (250, 500) lies
        // well inside it.
        sprite->setScale(20);
        c.spoil(name);
        testsupport::LogCapture log;
        FrameRenderer renderer(Director::getInstance()->getWinSize());
        renderer.render(frame());
        const Color4B shown = renderer.pixelAt(Vec2(250, 500));
        // Neither white, the lost image, nor black, the empty background, may show; what remains
        // is the placeholder, whose exact colour is left open.
        EXPECT_FALSE(near(shown, Color4B(255, 255, 255, 255), 40)) << describe(shown);
        EXPECT_FALSE(near(shown, Color4B(0, 0, 0, 255), 20)) << describe(shown);
        // The second render by the same renderer meets the same failure and must not log it again.
        renderer.render(frame());
        int lines = 0;
        for (const auto& line : log.lines()) lines += line.text.find(name) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1);
        // Otherwise this broken sprite would still be drawn at the same place in the next case and
        // could satisfy its checks.
        sprite->removeFromParent();
    }
}

TEST_F(FrameRendererTest, TheTitleLayoutHasTextInEveryLabelBoxAndDrawsTheSameBytesTwice) {
    // The layout comes from the game's own data instead of the two images SetUp wrote.
    testsupport::useGameData();
    engine::Node* title = engine::ui::LayoutLoader::createNode("home.csb");
    ASSERT_NE(title, nullptr);
    scene->addChild(title);
    // Both renderers draw this one record. A second frame() could advance an animation and change
    // the bytes for a reason that has nothing to do with drawing.
    const DrawRecorder& drawn = frame();
    FrameRenderer renderer(Director::getInstance()->getWinSize());
    renderer.render(drawn);
    const std::vector<const engine::DrawCommand*> labels = drawn.all(engine::DrawKind::Label);
    ASSERT_GE(labels.size(), 3u);
    for (const engine::DrawCommand* label : labels) {
        const engine::Rect box = label->bounds();
        int textPixels = 0;
        for (float y = box.getMinY(); y < box.getMaxY(); y += 1) {
            for (float x = box.getMinX(); x < box.getMaxX(); x += 1) {
                // The half offsets sample the middle of each pixel when the box starts on a whole
                // coordinate.
                const Color4B c = renderer.pixelAt(Vec2(x + 0.5f, y + 0.5f));
                // Counts nearly white pixels, so the check relies on light label text. More than
                // 10 are asked for, so that a few stray bright pixels do not pass as text.
                textPixels += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(textPixels, 10) << label->text;
    }
    std::string first;
    std::string second;
    ASSERT_TRUE(renderer.encodePng(first));
    // A separate renderer shows that the bytes depend on the record alone and not on what the
    // first one has kept.
    FrameRenderer again(Director::getInstance()->getWinSize());
    again.render(drawn);
    ASSERT_TRUE(again.encodePng(second));
    EXPECT_EQ(first, second);
    // Two empty or trivial images would be equal too, so the size must show that something was
    // drawn.
    EXPECT_GT(first.size(), 1000u);
}

}  // namespace
