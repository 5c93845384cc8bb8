/*
 * Keeps scenery layers in pairs, an original and a copy one width to its right, and slides both so
 * that one fills the space the other leaves. The background pairs are moved directly from update()
 * while the timer started by startScroll() runs. The front pair is moved by engine actions
 * instead, and update() merely wraps it. Layers that were not found stay null and are passed over.
 */
#include "GUI/Town/TownScenery.h"

#include "Common/QelLayout.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/UILayout.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"

namespace {

constexpr int kBackgroundZ = 0;

}  // namespace

bool TownScenery::initBackground(engine::Node* form) {
    background_ = engine::ui::LayoutLoader::createNode(kLayout);
    if (background_ == nullptr) {
        QEL_LOGE("TownScenery: %s cannot be loaded; the town has no background", kLayout);
        return false;
    }
    form->addChild(background_, kBackgroundZ);
    background_->setScale(QEL_SCALE_X, QEL_SCALE_Y);
    if (engine::Node* const still = formkit::findNode(background_, "staticLayer", kLayout)) {
        still->setScale(QEL_SCALE_X, QEL_SCALE_Y);
        formkit::scalePosition(still);
    }
    for (int k = 0; k < kLayerCount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        engine::Node* const layer = formkit::findNode(background_, kLayerNames[i], kLayout);
        if (layer == nullptr) {
            // The slot stays null in layers_, which is how updateBgLayer() knows to skip this
            // pair.
            continue;
        }
        layers_[i] = layer;
        // The width is left unscaled because the layer moves inside background_, which carries the
        // scale itself.
        widths_[i] = layer->getContentSize().width;
        copies_[i] = copyBeside(layer, widths_[i]);
        background_->addChild(copies_[i]);
        // The index serves as depth, so the near layer is drawn over the far ones, and a copy
        // shares the depth of its original.
        layer->setLocalZOrder(k);
        copies_[i]->setLocalZOrder(k);
    }
    return true;
}

void TownScenery::initFrontLayer(engine::Node* root) {
    front_ = formkit::findNode(root, "Panel_prebg", "select.csb");
    if (front_ == nullptr) {
        return;
    }
    front_->setScaleX(QEL_SCALE_X);
    // Here the layer itself is scaled, so the distance between the pair has to include the scale.
    frontWidth_ = front_->getContentSize().width * QEL_SCALE_X;
    frontCopy_ = copyBeside(front_, frontWidth_);
    root->addChild(frontCopy_);
    front_->setLocalZOrder(kFrontZ);
    frontCopy_->setLocalZOrder(kFrontZ);
}

engine::Node* TownScenery::copyBeside(engine::Node* layer, float width) {
    engine::ui::Layout* const copy = engine::ui::Layout::create();
    copy->setContentSize(layer->getContentSize());
    copy->setScale(layer->getScaleX(), layer->getScaleY());
    copy->setPosition(layer->getPositionX() + width, layer->getPositionY());
    copyNode(copy, layer);
    return copy;
}

void TownScenery::copyNode(engine::Node* target, engine::Node* source) {
    for (engine::Node* const child : source->getChildren()) {
        if (child == nullptr) {
            continue;
        }
        // A Layout is a Widget too, so this test must come first. Layouts are rebuilt child by
        // child and take over name, size and position only.
        if (auto* const layout = dynamic_cast<engine::ui::Layout*>(child)) {
            engine::ui::Layout* const copy = engine::ui::Layout::create();
            copy->setName(layout->getName());
            copy->setContentSize(layout->getContentSize());
            copy->setPosition(layout->getPosition());
            copyNode(copy, layout);
            target->addChild(copy);
        } else if (auto* const widget = dynamic_cast<engine::ui::Widget*>(child)) {
            target->addChild(widget->clone());
        }
    }
}

void TownScenery::update(float dt) {
    refreshPreBgLayer();
    scrollTimer_ += dt;
    if (scrollTimer_ > kScrollSeconds) {
        // Parked above the limit, the timer stays idle and does not grow frame by frame.
        scrollTimer_ = kIdleTimer;
        return;
    }
    // At two screens a second, half a second covers up to one screen of 640 before scaling; the
    // factors turn that into 64 for the farthest layer and 448 for the nearest.
    updateBgLayer(scrollRight_, 2.f * dt * kScreenWidth * QEL_SCALE_X);
}

void TownScenery::startScroll(bool right) {
    scrollRight_ = right;
    // A turn during a scroll starts the half second afresh in the new direction.
    scrollTimer_ = 0.f;
}

void TownScenery::refreshPreBgLayer() {
    if (front_ == nullptr || frontCopy_ == nullptr) {
        return;
    }
    const town::LayerPair pair =
        town::wrapEitherWay({front_->getPositionX(), frontCopy_->getPositionX()}, frontWidth_);
    front_->setPositionX(pair.a);
    frontCopy_->setPositionX(pair.b);
}

void TownScenery::updatePreBgLayer(bool left, float distance) {
    const float move = left ? -distance : distance;
    // Both nodes get the same move, which keeps the distance between them.
    for (engine::Node* const node : {front_, frontCopy_}) {
        if (node != nullptr) {
            node->runAction(engine::MoveBy::create(kFrontMoveSeconds, engine::Vec2(move, 0.f)));
        }
    }
}

void TownScenery::updateBgLayer(bool right, float distance) {
    const float shift = right ? distance : -distance;
    for (std::size_t k = 0; k < layers_.size(); ++k) {
        if (layers_[k] == nullptr) {
            continue;
        }
        // Both copies are moved before the wrap, since the wrap places one by the other's new
        // position. A shift of 20 at factor 0.7 takes 630 and -10 to 644 and 4, and at width 640
        // the first then goes to -636.
        const town::LayerPair moved = {layers_[k]->getPositionX() + shift * kFactors[k],
                                       copies_[k]->getPositionX() + shift * kFactors[k]};
        const town::LayerPair wrapped =
            right ? town::wrapMovingRight(moved, widths_[k]) : town::wrapMovingLeft(moved, widths_[k]);
        layers_[k]->setPositionX(wrapped.a);
        copies_[k]->setPositionX(wrapped.b);
    }
}
