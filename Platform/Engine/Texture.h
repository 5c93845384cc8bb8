// Images, headless: a texture knows the file it came from and its pixel size, read from the PNG
// (IHDR) or JPEG (start-of-frame) header of the file through the file layer, so signed images are
// decrypted first. Pixels are decoded only when something draws the texture for real (the frame
// renderer), once, through the file layer again; a run that draws nothing decodes nothing. The
// texture cache shares one texture per file; the
// sprite-frame cache names rectangles of textures, one by one or from a JSON atlas of this
// project's own:
//   {"texture": "ui.png", "frames": {"button": [x, y, w, h], ...}}
// where the texture is looked for beside the atlas first, then through the search paths.
// Both caches hold one reference to what they keep and give every one of them up when they are
// reset or destroyed (by `destroyInstance` or at exit); `removeUnused...` drops the entries that
// nothing else holds. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Types.h"

namespace engine {

// Decoded pixels: 32-bit words of premultiplied ARGB (alpha in the top byte), rows top first,
// width words per row.
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

class Texture2D : public Ref {
public:
    // Reads the size from the file's header; null (and a logged error) when the file is missing,
    // unreadable or not a PNG or JPEG image. The new texture's reference belongs to the caller.
    static Texture2D* createWithFile(const std::string& path);

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }

    // The image's pixels, decoded on the first call; null when the file can no longer be read or
    // does not decode (logged once per texture). Only PNG images decode.
    const TexturePixels* getPixels() const;

    // The pixel size of a PNG or JPEG image in memory; false when the bytes are neither or the
    // header is cut short or gives a zero size.
    static bool readImageSize(const std::vector<uint8_t>& bytes, int& width, int& height);

private:
    Texture2D() = default;

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    mutable TexturePixels pixels_;
    mutable bool decodeTried_ = false;
    mutable bool decoded_ = false;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    // Destroys the cache with its references; the next getInstance makes an empty one.
    static void destroyInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache() { removeAllTextures(); }

    // The cached texture of the file (keyed by its full path), loaded on first use; null when the
    // file is missing or not an image (logged). The cache keeps the reference.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;

    // Drops the textures whose only reference is the cache.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    void reset() { removeAllTextures(); }

private:
    TextureCache() = default;

    std::map<std::string, Texture2D*> textures_;
};

class SpriteFrame : public Ref {
public:
    // A named rectangle of a texture (which it retains); autoreleased. Null without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, const std::string& name = std::string());

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    const std::string& getName() const { return name_; }
    Size getOriginalSize() const { return rect_.size; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string name_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Destroys the cache with its references; the next getInstance makes an empty one.
    static void destroyInstance();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;
    ~SpriteFrameCache() { removeSpriteFrames(); }

    // Keeps the frame under the name (retained); a frame already under the name is replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Loads every frame of an atlas file; false (and a logged error) when the file, its texture
    // or its shape is wrong. Single bad frames are skipped with a logged error.
    bool addSpriteFramesWithFile(const std::string& atlasPath);
    // The frame, or null (logged) when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

    // Drops the frames whose only reference is the cache.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

    void reset() { removeSpriteFrames(); }

private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame*> frames_;
};

}  // namespace engine
