// Skeleton and atlas files come from the resource folder, possibly damaged. The input is an atlas
// text, a zero byte and a skeleton text: the atlas and then the skeleton read against it either
// fail with a message or give data that poses, animates and draws without reading outside it.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzHarness.h"
#include "Skeleton/AnimationState.h"
#include "Skeleton/Atlas.h"
#include "Skeleton/Skeleton.h"
#include "Skeleton/SkeletonDraw.h"
#include "Skeleton/SkeletonJson.h"

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string atlasText = input.substr(0, split);
    const std::string skeletonText = split < input.size() ? input.substr(split + 1) : std::string();

    std::string error;
    const auto atlas = engine::skel::Atlas::parse(atlasText, "spine/fuzz.atlas", error);
    fuzz::require(atlas != nullptr || !error.empty());
    if (!atlas) return;
    error.clear();
    const auto skeletonData = engine::skel::readSkeletonJson(skeletonText, *atlas, 1.f, error);
    fuzz::require(skeletonData != nullptr || !error.empty());
    if (!skeletonData) return;

    engine::skel::Skeleton skeleton(*skeletonData);
    for (const auto& skin : skeletonData->skins) skeleton.setSkin(skin->getName());
    engine::skel::AnimationState state(*skeletonData);
    std::vector<engine::skel::DrawItem> items;
    int track = 0;
    for (const engine::skel::Animation& animation : skeletonData->animations) {
        state.setAnimation(track++ % 3, animation.name, true);
        for (int step = 0; step < 4; ++step) {
            state.update(0.25f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    engine::skel::collectDrawItems(skeleton, {1.f, 1.f, 1.f, 1.f}, items);
}
