// The town hub's scenery: the background of four parallax layers ("farLayer", "farLayer_1",
// "middleLayer", "nearLayer", moving at 0.1, 0.3, 0.5 and 0.7 of the scroll) and the front layer
// "Panel_prebg" of the town layout, each doubled by a copy one width to its right so that the pair
// wraps without a gap. A carousel turn starts half a second of background scroll in its direction
// and moves the front layer one screen over 0.5 s; every frame the pairs that went a whole width
// out are put back behind their partners. Missing layers are logged once and left out.
#pragma once

#include <array>

#include "GUI/Town/TownRules.h"

namespace engine {
class Node;
}

class TownScenery {
public:
    static constexpr const char* kLayout = "res/select_bg.csb";
    static constexpr int kLayerCount = 4;
    static constexpr std::array<const char*, kLayerCount> kLayerNames = {"farLayer", "farLayer_1", "middleLayer",
                                                                        "nearLayer"};
    static constexpr std::array<float, kLayerCount> kFactors = {0.1f, 0.3f, 0.5f, 0.7f};
    static constexpr int kFrontZ = 2;
    static constexpr float kScrollSeconds = 0.5f;
    static constexpr float kIdleTimer = 1.5f;
    static constexpr float kScreenWidth = 640.f;
    static constexpr float kFrontMoveSeconds = 0.5f;

    // The background under `form` at z-order 0 (`initBgUI`); false when its layout is missing.
    bool initBackground(engine::Node* form);
    // The front layer of the town layout and its copy (`initUI`'s last step).
    void initFrontLayer(engine::Node* root);

    // Per frame: the front pair wraps, then the background scrolls while a turn's half second runs.
    void update(float dt);
    // A turn began: `right` true scrolls the background right (a turn to the previous group).
    void startScroll(bool right);
    // The front pair moves by one screen over 0.5 s, to the left when `left` is set.
    void updatePreBgLayer(bool left, float distance);
    // Moves every layer pair by `distance` times its factor, right when `right` is set, and wraps.
    void updateBgLayer(bool right, float distance);
    void refreshPreBgLayer();

    // Fills `target` with duplicates of `source`'s children: layouts as new layouts of the same
    // name, size and place filled the same way, other widgets as their clones; other nodes skipped.
    static void copyNode(engine::Node* target, engine::Node* source);

    bool isScrollingRight() const { return scrollRight_; }
    float getScrollTimer() const { return scrollTimer_; }
    engine::Node* layer(int k) const { return layers_[static_cast<std::size_t>(k)]; }
    engine::Node* layerCopy(int k) const { return copies_[static_cast<std::size_t>(k)]; }
    float layerWidth(int k) const { return widths_[static_cast<std::size_t>(k)]; }
    engine::Node* front() const { return front_; }
    engine::Node* frontCopy() const { return frontCopy_; }
    float frontWidth() const { return frontWidth_; }

private:
    static engine::Node* copyBeside(engine::Node* layer, float width);

    engine::Node* background_ = nullptr;  // children of the form and of the town layout
    std::array<engine::Node*, kLayerCount> layers_{};
    std::array<engine::Node*, kLayerCount> copies_{};
    std::array<float, kLayerCount> widths_{};
    engine::Node* front_ = nullptr;
    engine::Node* frontCopy_ = nullptr;
    float frontWidth_ = 0.f;
    bool scrollRight_ = true;
    float scrollTimer_ = 1.f;
};
