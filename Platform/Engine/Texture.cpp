/*
 * Loads images and sprite frames and shares them through two caches. A texture is created from the
 * size in its file header alone; its pixels are decoded on the first request. The texture cache
 * maps full paths to textures, and the frame cache maps names to rectangles of a texture, filled
 * singly or from a JSON atlas. Each cache owns one reference per entry and lends out plain
 * pointers, so callers that keep an object need a reference of their own. An entry whose count is
 * 1 is held by its cache alone, which is how unused ones are found.
 */
#include "Engine/Texture.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include <cairo.h>

#include "Engine/FileUtils.h"
#include "Engine/JsonParse.h"
#include "Engine/Log.h"

namespace engine {
namespace {

uint32_t bigEndian32(const uint8_t* p) {
    // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. The bytes 00 00 01 00 give 256.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t bigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Sizes beyond this are taken as a damaged header rather than an image.
constexpr uint32_t kLargestSide = 1 << 16;

// Reads only the header, so a file cut off later still yields a size. The outputs are written only
// on success.
bool readPngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i) {
        if (b[i] != kSignature[i]) return false;
    }
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    const uint32_t w = bigEndian32(&b[16]);
    const uint32_t h = bigEndian32(&b[20]);
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool isStartOfFrame(uint8_t marker) {
    // C0-CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from the start marker until a frame header gives the size. The loop condition
// keeps the marker byte after each 0xFF within the data.
bool readJpegSize(const std::vector<uint8_t>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    std::size_t pos = 2;
    while (pos + 1 < b.size()) {
        if (b[pos] != 0xFF) return false;  // every segment starts with a marker
        uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {  // fill byte
            // Steps one byte only, because the second 0xFF may itself begin the real marker.
            ++pos;
            continue;
        }
        pos += 2;
        // These markers stand alone; reading the next two bytes as a length would throw the walk
        // off.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
        if (pos + 2 > b.size()) return false;
        const std::size_t length = bigEndian16(&b[pos]);
        // The stored length counts its own two bytes, so less than 2 is invalid. The check against
        // the end also covers the frame header reads below.
        if (length < 2 || pos + length > b.size()) return false;
        if (isStartOfFrame(marker)) {
            // Length (2), precision (1), height (2) and width (2) need 7 bytes. After FF C0, the
            // bytes 00 11 08 01 E0 02 80 give a height of 480 and a width of 640.
            if (length < 7) return false;
            const uint16_t h = bigEndian16(&b[pos + 3]);
            const uint16_t w = bigEndian16(&b[pos + 5]);
            if (w == 0 || h == 0) return false;
            width = w;
            height = h;
            return true;
        }
        // Lands on the next marker, as the length runs from its own first byte to the end of the
        // segment.
        pos += length;
    }
    return false;
}

// Feeds cairo's PNG reader from bytes in memory.
struct ByteReader {
    // Held by reference, so the byte vector must outlive the reader; decodePng uses both within
    // one call.
    const std::vector<uint8_t>& bytes;
    std::size_t offset = 0;

    static cairo_status_t read(void* closure, unsigned char* out, unsigned int length) {
        auto* reader = static_cast<ByteReader*>(closure);
        // The offset never passes the size, so the subtraction cannot wrap. A request for more
        // than remains fails whole and moves nothing.
        if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, reader->bytes.data() + reader->offset, length);
        reader->offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// Decodes a PNG image; false with the reason when it does not decode.
bool decodePng(const std::vector<uint8_t>& bytes, TexturePixels& pixels, std::string& reason) {
    ByteReader reader{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ByteReader::read, &reader);
    // Cairo returns a surface object even on failure, so the status tells the result and the
    // surface must be destroyed on both paths.
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        reason = cairo_status_to_string(status);
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    pixels.width = cairo_image_surface_get_width(surface);
    pixels.height = cairo_image_surface_get_height(surface);
    // The stride is in bytes and may include padding, so rows are found by stride in the source
    // but packed at exactly width pixels in the output.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        // Each 32-bit value holds alpha in its top byte, and cairo's ARGB32 colours are already
        // multiplied by alpha; they are copied in that form.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        uint32_t* out = pixels.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width);
        for (int x = 0; x < pixels.width; ++x) {
            // Images without alpha come as RGB24, whose top byte is unused.
            out[x] = format == CAIRO_FORMAT_ARGB32 ? row[x] : (row[x] | 0xFF000000u);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace

const TexturePixels* Texture2D::getPixels() const {
    if (decodeTried_) return decoded_ ? &pixels_ : nullptr;
    // Set before the work starts, so a failed decode is not tried or logged again and later calls
    // return null at once.
    decodeTried_ = true;
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->readBytes(path_, bytes)) return nullptr;  // the file layer has logged why
    std::string reason = "not a PNG image";
    // Only PNG data is decoded. A JPEG texture has a size, read from its header, but its pixels
    // are null.
    const bool png = bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P';
    // When the first test fails, decodePng is not called and the reason keeps its initial text;
    // otherwise cairo's message replaces it.
    if (!png || !decodePng(bytes, pixels_, reason)) {
        QEL_LOGE("Texture: cannot decode %s (%s)", path_.c_str(), reason.c_str());
        pixels_ = TexturePixels();
        return nullptr;
    }
    decoded_ = true;
    return &pixels_;
}

bool Texture2D::readImageSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    // The two formats start with different bytes, so at most one reader gets past its first check.
    return readPngSize(bytes, width, height) || readJpegSize(bytes, width, height);
}

Texture2D* Texture2D::createWithFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        QEL_LOGE("image not found: %s", path.c_str());
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!files->readBytes(fullPath, bytes)) return nullptr;  // the file layer has logged why
    int width = 0;
    int height = 0;
    if (!readImageSize(bytes, width, height)) {
        QEL_LOGE("not a PNG or JPEG image: %s", path.c_str());
        return nullptr;
    }
    // The caller receives the creation reference and must release it; unlike a sprite frame, the
    // texture is not autoreleased.
    auto* texture = new Texture2D();
    texture->path_ = fullPath;
    texture->width_ = width;
    texture->height_ = height;
    return texture;
}

// --- TextureCache --------------------------------------------------------------------------------

namespace {

// The one texture cache; destroyed (with the references it holds) at exit at the latest.
std::unique_ptr<TextureCache>& textureCacheSlot() {
    static std::unique_ptr<TextureCache> slot;
    return slot;
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    std::unique_ptr<TextureCache>& slot = textureCacheSlot();
    // Made on demand, so a call after destroyInstance starts a new, empty cache. Pointers to the
    // old cache are invalid by then.
    if (!slot) slot.reset(new TextureCache());
    return slot.get();
}

void TextureCache::destroyInstance() { textureCacheSlot().reset(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    // The full path is the key, so different names that resolve to the same file share one
    // texture.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        QEL_LOGE("image not found: %s", path.c_str());
        return nullptr;
    }
    const auto it = textures_.find(fullPath);
    if (it != textures_.end()) return it->second;
    Texture2D* texture = Texture2D::createWithFile(fullPath);
    // Failures are not remembered; the next request for the same path tries the file again.
    if (!texture) return nullptr;
    textures_.emplace(fullPath, texture);  // the cache keeps the creation reference
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    // When the name no longer resolves, the raw path is tried as a key, so a texture can still be
    // found by its full path after its file has gone.
    const auto it = textures_.find(fullPath.empty() ? path : fullPath);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Only the cache's own reference is left, so the release destroys the texture. The
        // iterator returned by erase carries the loop on past the removed entry.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            // The entry goes first, so the map never holds a pointer to a destroyed texture. The
            // release may destroy the object, and nothing touches it afterwards.
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    // An unknown path passes null on, which matches no entry because null textures are never
    // stored, so nothing happens.
    removeTexture(getTextureForKey(path));
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> textures;
    // Empties the member map before any release runs, so code reached from a destructor would find
    // a cache that is already empty.
    textures.swap(textures_);
    for (auto& entry : textures) entry.second->release();
}

// --- SpriteFrame ---------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, const std::string& name) {
    if (!texture) {
        QEL_LOGE("sprite frame \"%s\" without a texture", name.c_str());
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->name_ = name;
    // The caller gets a borrowed frame and must retain it to keep it, as addSpriteFrame does.
    frame->autorelease();
    return frame;
}

// --- SpriteFrameCache ----------------------------------------------------------------------------

namespace {

// The one sprite-frame cache; destroyed (with the references it holds) at exit at the latest.
std::unique_ptr<SpriteFrameCache>& spriteFrameCacheSlot() {
    static std::unique_ptr<SpriteFrameCache> slot;
    return slot;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    std::unique_ptr<SpriteFrameCache>& slot = spriteFrameCacheSlot();
    if (!slot) slot.reset(new SpriteFrameCache());
    return slot.get();
}

void SpriteFrameCache::destroyInstance() { spriteFrameCacheSlot().reset(); }

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retaining before the old entry is released matters when the same frame is added again under
    // its name: the other order could destroy it first.
    frame->retain();
    const auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
        return;
    }
    frames_.emplace(name, frame);
}

namespace {

// The texture named by an atlas: beside the atlas file first, then through the search paths.
Texture2D* atlasTexture(const std::string& atlasFullPath, const std::string& textureName) {
    // Joining an absolute texture name replaces the folder, so such a name is checked as it
    // stands.
    const std::filesystem::path beside = std::filesystem::path(atlasFullPath).parent_path() / textureName;
    FileUtils* files = FileUtils::getInstance();
    const std::string name = files->isFileExist(beside.string()) ? beside.string() : textureName;
    return TextureCache::getInstance()->addImage(name);
}

bool readFrameRect(const rapidjson::Value& json, Rect& rect) {
    if (!json.IsArray() || json.Size() != 4) return false;
    float v[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!json[i].IsNumber()) return false;
        v[i] = static_cast<float>(json[i].GetDouble());
    }
    // A frame may start at 0 but must have a positive width and height. The rectangle is left
    // unchanged on every failure.
    if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) return false;
    rect = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasPath) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(atlasPath);
    std::string text;
    // The empty path is tested first, so no read is attempted for an atlas that was not found.
    if (fullPath.empty() || !files->readText(fullPath, text)) {
        QEL_LOGE("atlas not found: %s", atlasPath.c_str());
        return false;
    }
    JsonDocument json;
    std::string error;
    if (!json.parse(text, error)) {
        QEL_LOGE("atlas %s: %s", atlasPath.c_str(), error.c_str());
        return false;
    }
    const rapidjson::Document& document = json.root();
    // The tests run in this order because RapidJSON's operator[] needs an existing member; each
    // lookup comes after the check that makes it valid.
    if (!document.IsObject() || !document.HasMember("texture") ||
        !document["texture"].IsString() || !document.HasMember("frames") || !document["frames"].IsObject()) {
        QEL_LOGE("atlas %s: expected {\"texture\": name, \"frames\": {...}}", atlasPath.c_str());
        return false;
    }
    Texture2D* texture = atlasTexture(fullPath, document["texture"].GetString());
    if (!texture) {
        QEL_LOGE("atlas %s: texture %s cannot be loaded", atlasPath.c_str(), document["texture"].GetString());
        return false;
    }
    const Rect bounds(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    const rapidjson::Value& frames = document["frames"];
    for (auto member = frames.MemberBegin(); member != frames.MemberEnd(); ++member) {
        // The length is passed explicitly, so a name containing a zero character is kept whole.
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        Rect rect;
        // A frame may touch the edge but not cross it: in a 256 x 128 texture, [192, 96, 64, 32]
        // is accepted and [200, 0, 64, 32] is refused because it reaches 264.
        if (!readFrameRect(member->value, rect) || rect.getMaxX() > bounds.getMaxX() ||
            rect.getMaxY() > bounds.getMaxY()) {
            QEL_LOGE("atlas %s: frame \"%s\" is not a rectangle [x, y, w, h] inside the texture", atlasPath.c_str(),
                     name.c_str());
            // A bad frame is skipped alone; the others are still added and the method returns
            // true.
            continue;
        }
        // Names are shared by all atlases, so a later frame with the same name replaces the
        // earlier one in the cache.
        addSpriteFrame(SpriteFrame::create(texture, rect, name), name);
    }
    return true;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    if (it == frames_.end()) {
        QEL_LOGW("no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    // Borrowed from the cache: the pointer may become invalid once the entry is removed, unless
    // the caller has retained it.
    return it->second;
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A frame still referenced elsewhere, for example by a sprite showing it, has a higher
        // count and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto it = frames_.find(name);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, SpriteFrame*> frames;
    // The same swap as in removeAllTextures: the member map is empty before the first release.
    frames.swap(frames_);
    for (auto& entry : frames) entry.second->release();
}

}  // namespace engine
