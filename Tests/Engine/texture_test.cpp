// Textures read their size from PNG and JPEG headers; the texture and sprite-frame caches share,
// name and drop what nothing else holds.
#include <gtest/gtest.h>

#include <string>

#include "Engine/FileUtils.h"
#include "Engine/Ref.h"
#include "Engine/Texture.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;
using testsupport::LogCapture;
using testsupport::TempDir;

using testsupport::be32;
using testsupport::pngHeader;

// Two bytes, most significant first, as JPEG segments write their numbers: 300 becomes 0x01 0x2C.
std::string be16(uint16_t v) { return {char(v >> 8), char(v)}; }

// A JPEG start: SOI, an APP0 segment, a fill byte, then a baseline frame header.
std::string jpegHeader(uint16_t w, uint16_t h, char sof = '\xC0') {
    // A segment's length counts its own two bytes: 2 + 14 = 16. The explicit string sizes are
    // needed because the data holds zero bytes, where a plain literal would end.
    const std::string app0 = std::string("\xFF\xE0", 2) + be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    // The length 17 is 2 for itself, 1 for the sample precision, 2 each for height and width, and
    // 10 for the component data. Height comes before width, so swapping them would turn 300 x 200
    // into 200 x 300.
    const std::string frame = std::string("\xFF", 1) + sof + be16(17) + "\x08" + be16(h) + be16(w) +
                              std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return std::string("\xFF\xD8", 2) + app0 + "\xFF" + frame + std::string("\xFF\xD9", 2);
}

TEST(ImageSize, HeadersOfPngAndJpeg) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int w, h;
    };
    const std::string png = pngHeader(640, 1136);
    const std::string jpeg = jpegHeader(300, 200);
    // The cut files end at telling places. Twenty bytes of the PNG reach just past the width, so
    // the height is missing. Thirty bytes of the JPEG still hold both sizes, but the frame segment
    // claims more than is there and must be refused. The overlong segment claims 65535 bytes in a
    // file of six.
    const std::vector<Case> cases = {
        {"png", png, true, 640, 1136},
        {"jpeg baseline", jpeg, true, 300, 200},
        {"jpeg progressive", jpegHeader(17, 9, '\xC2'), true, 17, 9},
        {"png cut short", png.substr(0, 20), false, 0, 0},
        {"png zero width", pngHeader(0, 5), false, 0, 0},
        {"png absurd size", pngHeader(0x7fffffff, 5), false, 0, 0},
        {"jpeg cut inside the frame header", jpeg.substr(0, 30), false, 0, 0},
        {"jpeg without a frame", std::string("\xFF\xD8\xFF\xD9", 4), false, 0, 0},
        {"jpeg segment longer than the file", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6), false, 0, 0},
        {"gif", "GIF89a\x10\x00\x10\x00", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        int w = -1, h = -1;
        EXPECT_EQ(Texture2D::readImageSize(bytes, w, h), c.ok) << c.name;
        // The sizes are compared only on success; what a failed read leaves in w and h is not part
        // of the test.
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.name;
            EXPECT_EQ(h, c.h) << c.name;
        }
    }
}

// Each test gets its own directory as resource root, with "res" as search path, two valid images
// and one text file. The caches and the file layer are singletons, so they are reset afterwards.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        engine::FileUtils::getInstance()->addSearchPath("res");
        dir.write("res/hero.png", pngHeader(64, 32));
        dir.write("res/photo.jpg", jpegHeader(120, 80));
        dir.write("res/notes.txt", "not an image");
    }
    void TearDown() override {
        // Pending autoreleases go first, then the frame cache before the texture cache, because
        // frames hold references to their textures.
        drain();
        SpriteFrameCache::getInstance()->reset();
        TextureCache::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    // Gives back the references still waiting in the autorelease pool, so that reference counts
    // and "unused" checks see only real holders.
    static void drain() { engine::AutoreleasePool::current().drain(); }
    static TextureCache* textures() { return TextureCache::getInstance(); }
    static SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }

    TempDir dir;
};

TEST_F(TextureTest, CacheSharesOneTexturePerFile) {
    Texture2D* hero = textures()->addImage("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getPixelsWide(), 64);
    EXPECT_EQ(hero->getPixelsHigh(), 32);
    EXPECT_EQ(hero->getPath(), dir.file("res/hero.png"));
    // Both names lead to the same file, through the search path or directly from the root, so no
    // second texture is made.
    EXPECT_EQ(textures()->addImage("res/hero.png"), hero);  // same file, other name
    EXPECT_EQ(textures()->getTextureForKey("hero.png"), hero);
    Texture2D* photo = textures()->addImage("photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getContentSize(), engine::Size(120, 80));
    EXPECT_EQ(textures()->getTextureCount(), 2u);

    LogCapture log;
    EXPECT_EQ(textures()->addImage("missing.png"), nullptr);
    EXPECT_EQ(textures()->addImage("notes.txt"), nullptr);
    // One error for the file that is missing and one for the file that is no image. Neither leaves
    // an entry in the cache.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.contains("missing.png"));
    EXPECT_EQ(textures()->getTextureCount(), 2u);

    textures()->removeTextureForKey("photo.jpg");
    EXPECT_EQ(textures()->getTextureForKey("photo.jpg"), nullptr);
    EXPECT_EQ(textures()->getTextureCount(), 1u);
}

TEST_F(TextureTest, SignedImagesAreDecryptedFirst) {
    const std::string png = pngHeader(48, 24);
    const std::vector<uint8_t> cipher =
        engine::xxtea::encrypt(reinterpret_cast<const uint8_t*>(png.data()), png.size(), "imgkey");
    // The file is the sign followed by the encrypted image. The key and sign must be set before
    // addImage, since the PNG header can be read only after the sign is cut off and the rest
    // decrypted.
    dir.write("res/secret.png", "imgkeySIGNED" + std::string(cipher.begin(), cipher.end()));
    engine::FileUtils::getInstance()->setXXTEAKeyAndSign("imgkey", "imgkeySIGNED");
    Texture2D* texture = textures()->addImage("secret.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 48);
}

TEST_F(TextureTest, UnusedTexturesAndFramesAreDroppedInOrder) {
    Texture2D* hero = textures()->addImage("hero.png");
    Texture2D* photo = textures()->addImage("photo.jpg");
    ASSERT_TRUE(hero && photo);
    photo->retain();  // a sprite holds the photo
    frames()->addSpriteFrame(SpriteFrame::create(hero, engine::Rect(0, 0, 16, 16), "head"), "head");
    // Without this the pool could still hold the new frame, and the counts below would not show
    // who really uses it.
    drain();

    textures()->removeUnusedTextures();  // the frame holds the hero texture, a sprite the photo
    EXPECT_EQ(textures()->getTextureCount(), 2u);

    SpriteFrame* head = frames()->getSpriteFrameByName("head");
    ASSERT_NE(head, nullptr);
    head->retain();  // a sprite shows the frame
    // The extra reference keeps the frame in the cache here; once it is released, the same call
    // drops it.
    frames()->removeUnusedSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 1u);
    head->release();
    frames()->removeUnusedSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);

    // The hero texture lost its last holder besides the cache when its frame went, so it is
    // dropped and the pointer must not be used any more. The photo stays because of its retain.
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->getTextureCount(), 1u);
    EXPECT_EQ(textures()->getTextureForKey("photo.jpg"), photo);
    photo->release();
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->getTextureCount(), 0u);
}

// A cache that goes (as both do at exit) gives each reference it holds back exactly once: what
// others still hold stays alive with their references, and the next cache starts empty.
TEST_F(TextureTest, DestroyedCachesGiveBackEachReferenceOnce) {
    Texture2D* hero = textures()->addImage("hero.png");
    ASSERT_NE(hero, nullptr);
    hero->retain();  // a sprite holds the texture
    frames()->addSpriteFrame(SpriteFrame::create(hero, engine::Rect(0, 0, 16, 16), "head"), "head");
    drain();
    SpriteFrame* head = frames()->getSpriteFrameByName("head");
    ASSERT_NE(head, nullptr);
    head->retain();  // a sprite shows the frame
    // Exact counts are the point of this test: a reference given back twice or not at all would
    // show as a wrong number in the steps below.
    EXPECT_EQ(hero->getReferenceCount(), 3u);  // the cache, the frame and the sprite
    EXPECT_EQ(head->getReferenceCount(), 2u);  // the frame cache and the sprite

    SpriteFrameCache::destroyInstance();
    EXPECT_EQ(head->getReferenceCount(), 1u);
    // Asking for the instance after destroyInstance makes a new, empty cache, while head lives on
    // with the sprite's reference.
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    TextureCache::destroyInstance();
    // From three to two: the cache's reference is gone, those of the frame and the sprite remain.
    EXPECT_EQ(hero->getReferenceCount(), 2u);
    EXPECT_EQ(textures()->getTextureCount(), 0u);
    EXPECT_EQ(textures()->getTextureForKey("hero.png"), nullptr);

    head->release();  // the frame goes and gives its texture reference back
    EXPECT_EQ(hero->getReferenceCount(), 1u);
    // The last reference; the texture goes here, though the cache that loaded it is long gone.
    hero->release();
}

TEST_F(TextureTest, AtlasFramesLoadWithTheirTexture) {
    dir.write("res/ui/ui.png", pngHeader(100, 50));
    // The texture is 100 x 50. "cancel" ends exactly at its edges (40 + 60 = 100, 0 + 50 = 50) and
    // is accepted, while "outside" reaches 90 + 20 = 110. "short" has three numbers instead of
    // four, and "words" has a string for a number.
    dir.write("res/ui/buttons.json",
              R"({"texture": "ui.png", "frames": {
                    "ok": [0, 0, 40, 20], "cancel": [40, 0, 60, 50],
                    "outside": [90, 0, 20, 20], "short": [1, 2, 3], "words": ["a", 0, 1, 1]}})");
    LogCapture log;
    // Bad entries do not fail the whole atlas: each of the three logs an error and is skipped, and
    // the two good ones are added.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("ui/buttons.json"));
    EXPECT_EQ(frames()->getSpriteFrameCount(), 2u);
    EXPECT_EQ(log.errorCount(), 3);
    SpriteFrame* cancel = frames()->getSpriteFrameByName("cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getRect(), engine::Rect(40, 0, 60, 50));
    EXPECT_EQ(cancel->getName(), "cancel");
    // The texture name is taken relative to the atlas file's folder, so "ui.png" in
    // ui/buttons.json is the cached "ui/ui.png".
    EXPECT_EQ(cancel->getTexture(), textures()->getTextureForKey("ui/ui.png"));
    EXPECT_EQ(frames()->getSpriteFrameByName("outside"), nullptr);

    dir.write("res/ui/broken.json", R"({"texture": "ui.png", "frames": [1, 2]})");
    dir.write("res/ui/no_texture.json", R"({"texture": "gone.png", "frames": {}})");
    // These fail as a whole: frames given as an array instead of an object, a texture that cannot
    // be loaded, and an atlas file that does not exist.
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("ui/broken.json"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("ui/no_texture.json"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("ui/none.json"));
}

}  // namespace
