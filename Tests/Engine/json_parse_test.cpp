// The one JSON parse: nesting is capped (and never exhausts the stack), errors say what and where,
// pools are sized to the text, and every reader of the engine refuses a deeply nested file with a
// logged error and a defined outcome.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Engine/Director.h"
#include "Engine/JsonParse.h"
#include "Engine/ParticleSystem.h"
#include "Engine/Texture.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UserDefault.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Skeleton/Atlas.h"
#include "Skeleton/SkeletonJson.h"

namespace {

using engine::JsonDocument;
using testsupport::LogCapture;
using testsupport::TempDir;

// Depth 2 gives "[[]]": the innermost array is empty, so the brackets alone make the depth.
std::string nestedArrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Depth 2 gives {"a":{"a":1}}. Each level adds five characters before the next brace, which fixes
// the offsets expected below.
std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

// What a hostile or damaged file looks like: 200,000 opening brackets.
const std::string kDeep(200000, '[');

// Each case is parsed by a new document. An empty expected error means success; otherwise it is a
// part of the message that has to appear.
TEST(JsonParse, DepthIsCappedAndErrorsNameTheReasonAndOffset) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // empty when the text parses
    };
    // Offsets count from 0 and point at what stopped the parse. The 129th bracket is at 128, and
    // the 129th brace at 128 * 5 = 640. The unclosed object ends after 7 characters, and in "{} 1"
    // the extra value is at 3. The messages spell out 128, so they must change together with
    // kJsonMaxDepth.
    const Case cases[] = {
        {"arrays at the cap", nestedArrays(engine::kJsonMaxDepth), ""},
        {"objects at the cap", nestedObjects(engine::kJsonMaxDepth), ""},
        {"arrays one deeper", nestedArrays(engine::kJsonMaxDepth + 1),
         "arrays and objects nested deeper than 128 levels at offset 128"},
        {"objects one deeper", nestedObjects(engine::kJsonMaxDepth + 1), "nested deeper than 128 levels at offset 640"},
        {"200,000 brackets", kDeep, "nested deeper than 128 levels at offset 128"},
        {"unclosed object", "{\"a\": 1", "at offset 7"},
        {"empty text", "", "The document is empty. at offset 0"},
        {"trailing value", "{} 1", "at offset 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonDocument document;
        // A leftover text shows that a successful parse clears the error instead of leaving it
        // alone.
        std::string error = "stale";
        const bool parsed = document.parse(c.text, error);
        const std::string expected = c.error;
        EXPECT_EQ(parsed, expected.empty());
        if (expected.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_FALSE(document.root().IsNull());
        } else {
            EXPECT_NE(error.find(expected), std::string::npos) << error;
            // A failed parse leaves no partial tree behind: the root is null.
            EXPECT_TRUE(document.root().IsNull());
        }
    }
}

TEST(JsonParse, ACapCanBeTighterAndADocumentIsReusedAfterAFailure) {
    JsonDocument document;
    std::string error;
    // With a cap of 2 the third bracket, at offset 2, is refused. The same document then parses a
    // good text, so the failure leaves nothing behind that gets in the way.
    EXPECT_FALSE(document.parse(nestedArrays(3), error, 2));
    EXPECT_NE(error.find("deeper than 2 levels at offset 2"), std::string::npos) << error;
    ASSERT_TRUE(document.parse("{\"name\": \"a text longer than a short string\", \"list\": [1, 2.5, -3]}", error));
    EXPECT_STREQ(document.root()["name"].GetString(), "a text longer than a short string");
    EXPECT_EQ(document.root()["list"][2].GetInt(), -3);
    // The values must stay readable through the new owner. The old document is not used again.
    JsonDocument moved = std::move(document);
    EXPECT_EQ(moved.root()["list"].Size(), 3u);
}

TEST(JsonParse, APoolIsSizedFromItsTextInsteadOfAFixedBlock) {
    JsonDocument small;
    std::string error;
    ASSERT_TRUE(small.parse("{\"a\": [1, 2, 3]}", error));
    EXPECT_GT(small.usedBytes(), 0u);
    EXPECT_LE(small.reservedBytes(), 2048u);  // a fixed pool would be 64 KiB

    std::string big = "[";
    // Builds 20,000 strings, with a comma before all but the first. The pool may take at most
    // twice the text's length, so its growth is held to the input's size.
    for (int i = 0; i < 20000; ++i) big += (i ? ",\"" : "\"") + std::to_string(i) + " is a text of some length\"";
    big += "]";
    JsonDocument large;
    ASSERT_TRUE(large.parse(big, error));
    EXPECT_EQ(large.root().Size(), 20000u);
    EXPECT_LE(large.reservedBytes(), 2 * big.size());
}

// Each reader of the engine given the same deeply nested text: a logged error naming the depth,
// the reader's defined outcome, and the process goes on.
class DeepJsonReaders : public ::testing::Test {
protected:
    // The layout cache is purged and the singletons reset, so that no reader can answer from
    // something loaded by an earlier test.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        engine::UserDefault::getInstance()->reset();
        engine::ui::LayoutLoader::purgeCache();
    }
    void TearDown() override {
        engine::ui::LayoutLoader::purgeCache();
        engine::UserDefault::getInstance()->reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->reset();
        engine::Director::getInstance()->reset();
    }

    // Declared before the log, so it is destroyed after it.
    TempDir dir;
    LogCapture log;
};

TEST_F(DeepJsonReaders, EachRefusesTheFileWithALoggedErrorAndGoesOn) {
    // The full path is kept for the user defaults, which are given a path; the other readers get
    // the bare name and find it under the resource root.
    const std::string deepFile = dir.write("deep.json", kDeep);
    struct Case {
        const char* reader;
        std::function<bool()> refused;  // the reader's outcome for the file
    };
    // Refusal looks different for each reader: the layout is null, the sprite frames report false,
    // the particle system is still made but with endless duration, and the user defaults answer
    // with the caller's default.
    const Case cases[] = {
        {"layout", [] { return engine::ui::LayoutLoader::createNode("deep.json") == nullptr; }},
        {"sprite frames", [] { return !engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("deep.json"); }},
        {"particles",
         [] {
             engine::ParticleSystem* const system = engine::ParticleSystem::create("deep.json");
             return system != nullptr && system->getDuration() == engine::ParticleSystem::kDurationInfinity;
         }},
        {"user defaults",
         [&deepFile] {
             engine::UserDefault::getInstance()->setFilePath(deepFile);
             // The 3 is the default passed in, so getting it back means that no value was read
             // from the file.
             return engine::UserDefault::getInstance()->getIntegerForKey("LiaoLiCount", 3) == 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // Cleared for each reader, or the line logged by the one before would satisfy the check.
        log.clear();
        EXPECT_TRUE(c.refused());
        EXPECT_TRUE(log.contains("nested deeper than 128 levels")) << (log.lines().empty() ? "" : log.lines()[0].text);
    }
}

TEST_F(DeepJsonReaders, SkeletonAndAtlasTextsAreRefusedWithTheReason) {
    std::string error;
    // These two take the text itself and report through the error string, not the log. The name
    // passed in appears in the atlas message, so a failure can be traced to its source.
    EXPECT_EQ(engine::skel::Atlas::parse(kDeep, "deep.atlas", error), nullptr);
    EXPECT_NE(error.find("atlas deep.atlas: arrays and objects nested deeper"), std::string::npos) << error;
    // The skeleton reader needs an atlas by reference, so a valid one without pages is made first.
    // The skeleton text is refused before its content matters.
    const auto atlas = engine::skel::Atlas::parse(R"({"pages": []})", "empty.atlas", error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(engine::skel::readSkeletonJson(kDeep, *atlas, 1.f, error), nullptr);
    EXPECT_NE(error.find("skeleton: arrays and objects nested deeper"), std::string::npos) << error;
}

}  // namespace
