// Layout files: resolving the game's layout names, building the typed tree with its properties,
// finding nodes by name and tag, faults in the file (unknown types and properties, missing files
// and nodes), and the timeline's frames, events and end callback on the director's clock.
#include <functional>
#include <string>
#include <vector>

#include "Engine/UIButton.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIText.h"
#include "Engine/UITimeline.h"
#include "UiFixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Layout;
using engine::ui::LayoutLoader;
using engine::ui::Text;
using engine::ui::Timeline;

class LayoutLoaderTest : public UiFixture {
protected:
    // May return null, because gtest's ASSERT macros cannot be used in a function that returns a
    // value; each test asserts the result itself. The tree is put into the running scene so that
    // frames() also advances the timeline run on it.
    Node* load() {
        Node* root = LayoutLoader::createNode("uitest.csb");
        if (root) scene->addChild(root);
        return root;
    }
};

// The suffix makes no difference: .csb, .json and none lead to the same JSON file in the ui folder
// below the resource root. A name without a file gives an empty string, not the path it would have
// had.
TEST_F(LayoutLoaderTest, GameNamesResolveToTheJsonFiles) {
    const std::string expected = QEL_SOURCE_DIR "/Tests/UI/data/ui/uitest.json";
    EXPECT_EQ(LayoutLoader::resolve("uitest.csb"), expected);
    EXPECT_EQ(LayoutLoader::resolve("uitest.json"), expected);
    EXPECT_EQ(LayoutLoader::resolve("uitest"), expected);
    EXPECT_EQ(LayoutLoader::resolve("nothing.csb"), "");
}

// The expected values mirror uitest.json in the test data, so a change there must be made here
// too. Each lookup is asserted before its node is used, as a null would crash the whole test
// program instead of failing one test.
TEST_F(LayoutLoaderTest, BuildsTheTypedTreeWithItsProperties) {
    Node* root = load();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), Size(640, 1136));

    // seekByName gives null for a node of another kind, so the assertion checks the type along
    // with the name.
    auto* backdrop = engine::ui::seekByName<Layout>(root, "Panel_geceng");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getBackGroundColorOpacity(), 155);
    EXPECT_EQ(backdrop->getLocalZOrder(), -1);
    EXPECT_TRUE(backdrop->isTouchEnabled());

    auto* background = engine::ui::seekByName<ImageView>(root, "Image_bg");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getTag(), 7);
    EXPECT_EQ(background->getContentSize(), Size(200, 100));
    EXPECT_EQ(background->getPosition(), Vec2(320, 568));

    auto* text = engine::ui::seekByName<Text>(root, "Text_content");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "hello");
    EXPECT_EQ(text->getFontName(), "res/font/xingjian.ttf");
    EXPECT_EQ(text->getFontSize(), 24);
    EXPECT_EQ(text->getTextColor(), engine::Color4B(255, 255, 0, 255));
    EXPECT_EQ(text->getOutlineSize(), 2);
    // Each ASCII character counts as half the font size, 5 x 12 = 60, and a line is 1.2 times the
    // font size high, 28.8.
    EXPECT_EQ(text->getContentSize(), Size(60, 24 * 1.2f));  // five ASCII characters at 24

    auto* close = engine::ui::seekByName<Button>(root, "Button_close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTitleText(), "OK");
    EXPECT_EQ(close->getPressedFile(), "img/button_down.png");
    EXPECT_TRUE(close->isTouchEnabled());

    // An invisible node is still part of the tree and is found like the others.
    auto* hidden = engine::ui::seekByName<ImageView>(root, "Image_hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->getOpacity(), 128);
    EXPECT_EQ(hidden->getScaleX(), 0.5f);
    EXPECT_EQ(hidden->getScaleY(), 0.5f);
    EXPECT_EQ(hidden->getRotation(), 90);
    EXPECT_EQ(hidden->getAnchorPoint(), Vec2(0, 1));
}

TEST_F(LayoutLoaderTest, LookupIsDepthFirstByNameAndTag) {
    Node* root = load();
    ASSERT_NE(root, nullptr);
    // Tag 21 is the button and, deeper and later, the icon: the button comes first.
    EXPECT_EQ(engine::ui::seekWidgetByTag(root, 21), engine::ui::seekWidgetByName(root, "Button_close"));
    // The holder is a plain node: found as a node, never as a widget.
    EXPECT_NE(engine::ui::seekNodeByTag(root, 22), nullptr);
    // The same tag that found a node one line above gives null here, so a null from a widget
    // lookup does not prove that the tag is absent.
    EXPECT_EQ(engine::ui::seekWidgetByTag(root, 22), nullptr);
    EXPECT_EQ(engine::ui::seekWidgetByName(root, "Node_holder"), nullptr);
    EXPECT_NE(engine::ui::seekWidgetByName(root, "Image_icon"), nullptr);
    EXPECT_EQ(engine::ui::seekWidgetByName(root, "Button_missing"), nullptr);
    EXPECT_EQ(engine::ui::seekWidgetByTag(root, 999), nullptr);
    EXPECT_EQ(engine::ui::seekByName<Text>(root, "Button_close"), nullptr);  // another kind
    EXPECT_EQ(engine::ui::seekWidgetByName(nullptr, "Button_close"), nullptr);
}

// A fault costs only the faulty part: the node of unknown type becomes a plain Node that keeps its
// position and its children, and the rest of the layout is built. The log lines are compared in
// part, so rewording a message in the loader can fail this test.
TEST_F(LayoutLoaderTest, FaultsInTheFileAreLoggedAndSkipped) {
    Node* root = load();
    ASSERT_NE(root, nullptr);
    Node* unknown = engine::ui::seekNodeByName(root, "Node_unknown");
    ASSERT_NE(unknown, nullptr);
    // The exact type is compared, since a dynamic_cast to Node would accept a widget as well.
    EXPECT_EQ(typeid(*unknown), typeid(Node));
    EXPECT_EQ(unknown->getPosition(), Vec2(5, 6));
    EXPECT_NE(engine::ui::seekWidgetByName(unknown, "Text_inside"), nullptr);
    EXPECT_TRUE(loggedContaining("unknown node type \"Gizmo\""));
    EXPECT_TRUE(loggedContaining("a child of \"Image_bg\" is not an object"));
    EXPECT_TRUE(loggedContaining("unknown property \"colour\""));
    EXPECT_TRUE(loggedContaining("\"fontSize\" does not apply here"));
}

// The bounds are applied to the number as the file gives it, before it is narrowed: 1e308 does not
// fit a float and 2147483648 is one more than a 32-bit int holds. The components of a pair are
// clamped separately, so the size [-1, 2147483648] becomes 0 by 100000.
TEST_F(LayoutLoaderTest, NumbersOutsideWhatTheyCanMeanAreClampedAndLogged) {
    struct Case {
        const char* node;  // one node of the root's children
        // Returns a float for integer properties too, so that one table serves them all; the
        // limits used here, 1e9 included, are exact as floats and can be compared with EXPECT_EQ.
        std::function<float(Node&)> read;
        float expected;
        const char* logged;  // empty: a value in range, nothing logged
    };
    const Case cases[] = {
        {R"({"position": [1e308, -1e308]})", [](Node& n) { return n.getPosition().x; }, 100000.f,
         "\"position\": 1e+308 is outside [-100000, 100000], clamped to 100000"},
        {R"({"position": [1e308, -1e308]})", [](Node& n) { return n.getPosition().y; }, -100000.f, "\"position\""},
        {R"({"size": [-1, 2147483648]})", [](Node& n) { return n.getContentSize().width; }, 0.f,
         "\"size\": -1 is outside [0, 100000], clamped to 0"},
        {R"({"size": [-1, 2147483648]})", [](Node& n) { return n.getContentSize().height; }, 100000.f, "\"size\""},
        {R"({"tag": 2147483648})", [](Node& n) { return static_cast<float>(n.getTag()); }, 1e9f,
         "\"tag\": 2.14748e+09 is outside [-1e+09, 1e+09]"},
        {R"({"z": -1e308})", [](Node& n) { return static_cast<float>(n.getLocalZOrder()); }, -1e9f, "\"z\""},
        {R"({"opacity": -1})", [](Node& n) { return static_cast<float>(n.getOpacity()); }, 0.f, "\"opacity\""},
        {R"({"scale": 1e308})", [](Node& n) { return n.getScaleX(); }, 1000.f, "\"scale\""},
        {R"({"rotation": -1e308})", [](Node& n) { return n.getRotation(); }, -36000.f, "\"rotation\""},
        {R"({"type": "Text", "fontSize": -1})",
         [](Node& n) { return dynamic_cast<Text&>(n).getFontSize(); }, 1.f, "\"fontSize\": -1 is outside [1, 1000]"},
        {R"({"type": "LoadingBar", "percent": 1e308})",
         [](Node& n) { return dynamic_cast<engine::ui::LoadingBar&>(n).getPercent(); }, 100.f, "\"percent\""},
        {R"({"position": [320, -568], "opacity": 255, "tag": -7})", [](Node& n) { return n.getPosition().y; }, -568.f,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Without this a line logged for an earlier case could satisfy this one, and the last
        // case, which expects silence, would fail.
        errors.clear();
        // The case's node becomes the only child in the root's list; the closing text ends the
        // list, the root and the document. The second argument is the name given to this text in
        // place of a file name.
        Node* root = LayoutLoader::createNodeFromText(std::string(R"({"root": {"children": [)") + c.node + "]}}", "ranges");
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->getChildrenCount(), 1);
        EXPECT_EQ(c.read(*root->getChildren().at(0)), c.expected);
        // The silent case needs its own check: an empty part is found in whatever line was logged,
        // so loggedContaining would pass on an unwanted warning and fail on none.
        if (*c.logged == '\0') {
            // The message after << is evaluated only when the check fails, and then the list has a
            // first entry. The other branch can fail with an empty list, hence its extra test.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            EXPECT_TRUE(loggedContaining(c.logged)) << (errors.empty() ? "nothing logged" : errors.front());
        }
    }

    errors.clear();
    // The timeline's numbers are bounded in the same way. Its duration is counted in frames and
    // comes from the last key, so the key at 1e308, clamped to 1000000, gives a duration of
    // 1000000.
    Timeline* timeline = LayoutLoader::createTimelineFromText(R"({"root": {}, "timeline": {"fps": 1e308,
        "animations": {"a": {"tracks": [{"node": "n", "property": "x",
                                          "keys": [{"frame": 0, "value": 0}, {"frame": 1e308, "value": 1}]}]}}}})",
                                                              "timeline ranges");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getFps(), 1000.f);
    EXPECT_EQ(timeline->getDuration("a"), 1000000.f);
    EXPECT_TRUE(loggedContaining("\"fps\": 1e+308 is outside [1, 1000]"));
    EXPECT_TRUE(loggedContaining("\"frame\": 1e+308 is outside [0, 1e+06]"));

    // A key that is not an object is skipped with a log line; the track keeps its other keys.
    errors.clear();
    timeline = LayoutLoader::createTimelineFromText(R"({"root": {}, "timeline": {"animations": {"a": {"tracks": [
        {"node": "n", "property": "x", "keys": [7, [], "k", null, {"frame": 2, "value": 1}]}]}}}})",
                                                    "keys of every kind");
    ASSERT_NE(timeline, nullptr);
    // Only the object at frame 2 is left of the five entries. It stands last, so a duration of 2
    // shows that reading went on past the four bad ones.
    EXPECT_EQ(timeline->getDuration("a"), 2.f);
    EXPECT_TRUE(loggedContaining("bad key of \"x\""));
}

// Null covers four different failures: no such file, text that does not parse, an object without a
// root, and a document that is not an object. Callers must check for it before adding the result
// to a scene.
TEST_F(LayoutLoaderTest, MissingOrBrokenLayoutsGiveNull) {
    EXPECT_EQ(LayoutLoader::createNode("uimissing.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("uimissing.csb"), nullptr);
    EXPECT_TRUE(loggedContaining("no layout file for \"uimissing.csb\""));
    EXPECT_EQ(LayoutLoader::createNodeFromText("{\"root\": [", "broken"), nullptr);
    EXPECT_EQ(LayoutLoader::createNodeFromText("{\"timeline\": {}}", "rootless"), nullptr);
    EXPECT_EQ(LayoutLoader::createNodeFromText("[1, 2]", "array"), nullptr);
    EXPECT_TRUE(loggedContaining("rootless: no root node"));
    // A layout without animations has an empty timeline that refuses to play.
    Timeline* empty = LayoutLoader::createTimelineFromText("{\"root\": {}}", "plain");
    // Not null, unlike the timeline of a missing file: a caller can run it without a special case
    // and learns from play's false that there is no such animation.
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->play("ani1", false));
    EXPECT_FALSE(empty->isPlaying());
}

// The animation's 30 frames take 30 director steps of 1/60 s, so a step number can be read as a
// frame number.
TEST_F(LayoutLoaderTest, TimelineEndsAtItsLastFrameWithEventsOnTheWay) {
    Node* root = load();
    ASSERT_NE(root, nullptr);
    Timeline* timeline = LayoutLoader::createTimeline("uitest.csb");
    ASSERT_NE(timeline, nullptr);
    // The timeline advances as an action of the root, so it has to be run on it before frames()
    // can move it.
    root->runAction(timeline);
    Node* background = engine::ui::seekNodeByName(root, "Image_bg");
    Node* hidden = engine::ui::seekNodeByName(root, "Image_hidden");

    int endedAt = -1;
    // Declared outside the loop because both callbacks capture it by reference and note the step
    // at which they were called.
    int step = 0;
    std::vector<std::string> events;
    timeline->setLastFrameCallFunc([&] { endedAt = step; });
    timeline->setFrameEventCallFunc([&](const std::string& name) { events.push_back(name + "@" + std::to_string(step)); });
    ASSERT_TRUE(timeline->play("fade", false));
    EXPECT_EQ(timeline->getDuration(), 30);
    EXPECT_EQ(background->getOpacity(), 0);  // frame 0 at once
    // Runs ten steps past the end, so that a second end callback would overwrite endedAt and a
    // repeated event would lengthen the list.
    for (step = 1; step <= 40; ++step) {
        frames(1);
        if (step == 15) {
            // 255 x 15 / 30 = 127.5, which becomes 128.
            EXPECT_EQ(background->getOpacity(), 128);  // halfway, rounded
            EXPECT_TRUE(hidden->isVisible());
        }
        // Visibility is not blended: the node is still hidden at frame 14 and shown at 15.
        if (step == 14) {
            EXPECT_FALSE(hidden->isVisible());
        }
        if (step == 29) {
            EXPECT_TRUE(timeline->isPlaying());
        }
    }
    EXPECT_EQ(endedAt, 30);
    EXPECT_EQ(events, std::vector<std::string>{"changecount@10"});
    EXPECT_FALSE(timeline->isPlaying());
    // The last key's value stays after the end; nothing is put back to what it was before play.
    EXPECT_EQ(background->getOpacity(), 255);
}

// A round of ani1 is 6 frames long, so 18 frames make 3 rounds, with the callback called at the
// end of each and the timeline still playing. Three more frames stop in the middle of the fourth
// round, where the text's position is read.
TEST_F(LayoutLoaderTest, LoopedTimelinesCallBackEachRoundAndCallbacksMayChain) {
    Node* root = load();
    ASSERT_NE(root, nullptr);
    Timeline* timeline = LayoutLoader::createTimeline("uitest.csb");
    root->runAction(timeline);
    int rounds = 0;
    timeline->setLastFrameCallFunc([&] { ++rounds; });
    ASSERT_TRUE(timeline->play("ani1", true));
    frames(18);
    EXPECT_EQ(rounds, 3);
    EXPECT_TRUE(timeline->isPlaying());
    Node* text = engine::ui::seekNodeByName(root, "Text_content");
    frames(3);
    EXPECT_EQ(text->getPosition(), Vec2(30, 15));

    // A callback that plays the next animation: the new one runs from its own start.
    std::vector<std::string> played;
    timeline->setLastFrameCallFunc([&] {
        // Noted before play is called, because play changes the current animation; at this point
        // it is still the one that has just ended.
        played.push_back(timeline->getCurrentAnimation());
        // Only the first call starts another animation. Without the condition fade would start
        // itself again at its own end.
        if (played.size() == 1) timeline->play("fade", false);
    });
    // Replaces the loop in mid-round and starts ani1 at its beginning.
    ASSERT_TRUE(timeline->play("ani1", false));
    // 6 frames for ani1 and 30 for fade: both ends fall within this count only if fade starts from
    // its own first frame with no step lost in between.
    frames(6 + 30);
    EXPECT_EQ(played, (std::vector<std::string>{"ani1", "fade"}));
    // A refused play leaves the current animation's name as it was.
    EXPECT_FALSE(timeline->play("nothing", false));
    EXPECT_EQ(timeline->getCurrentAnimation(), "fade");
}

}  // namespace
