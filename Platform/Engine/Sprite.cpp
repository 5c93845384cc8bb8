/*
 * Keeps the image state of a sprite node and turns it into draw commands. The factories allocate a
 * sprite and pass it, with the result of its init, to finishCreate; the init methods run Node's
 * init before they change the image. Image changes by file, texture or frame name come down to the
 * two pointer setters, which update texture, frame and path together and end in setTextureRect, so
 * the content size follows the rectangle shown. The draw and hit-test methods only read that
 * state.
 */
#include "Engine/Sprite.h"

#include "Engine/DrawRecorder.h"
#include "Engine/Log.h"
#include "Engine/Texture.h"

namespace engine {

Sprite* Sprite::create() {
    Sprite* sprite = new Sprite();
    return finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        QEL_LOGE("Sprite: no sprite frame named \"%s\"", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // The order matters: when init fails, the image is not loaded at all.
    return init() && setTexture(file);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        QEL_LOGE("Sprite: null texture");
        return false;
    }
    if (!init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        QEL_LOGE("Sprite: null sprite frame");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) {
        QEL_LOGE("Sprite: cannot load image \"%s\"", file.c_str());
        return false;
    }
    setTexture(texture);
    // Must come after the pointer overload, which writes the texture's own path; this puts back
    // the name the caller used.
    texturePath_ = file;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
    // Forgets the old frame; otherwise draw would go on recording its name beside the new texture.
    frame_.reset();
    texturePath_ = texture ? texture->getPath() : std::string();
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null is ignored and the old image stays, whereas a null texture clears the image.
    if (!frame) return;
    frame_ = RefPtr<SpriteFrame>(frame);
    texture_ = RefPtr<Texture2D>(frame->getTexture());
    texturePath_ = texture_ ? texture_->getPath() : std::string();
    setTextureRect(frame->getRect());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        QEL_LOGE("Sprite: no sprite frame named \"%s\"", frameName.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    DrawCommand& command = recorder.add(DrawKind::Sprite, *this, nodeToWorld);
    command.texture = texturePath_;
    if (frame_) command.frame = frame_->getName();
    command.textureRect = textureRect_;
    command.flippedX = flippedX_;
    command.flippedY = flippedY_;
}

bool Sprite::drawsAtPoint(const Vec2& nodePoint) const {
    if (!texture_) return false;
    const Size& size = getContentSize();
    // The test is in the sprite's own space, so the anchor plays no part: a 40 x 20 sprite covers
    // (0, 0) to (40, 20).
    return Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace engine
