// An image on screen. A sprite shows a texture (a whole image file through the texture cache, or
// the rectangle of a sprite frame); its content size is the image's or the frame's size and its
// anchor is the centre. Made from a missing file or an unknown frame name it is not made at all:
// the failure is logged and `create` returns null.
#pragma once

#include <string>

#include "Engine/Node.h"
#include "Engine/Ref.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite (no texture, zero size).
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows another image; false (logged, the sprite unchanged) when the file is missing.
    bool setTexture(const std::string& file);
    // Shows the whole texture; null clears the sprite's image.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The image path as the game named it (or the texture's path when made from a texture).
    const std::string& getTexturePath() const { return texturePath_; }

    void setSpriteFrame(SpriteFrame* frame);
    // False (logged, the sprite unchanged) when no frame has the name.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    // The part of the texture shown; setting it also sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    // The whole content rectangle counts (transparent pixels are not known headless).
    bool drawsAtPoint(const Vec2& nodePoint) const override;

protected:
    Sprite() = default;

private:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    std::string texturePath_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
