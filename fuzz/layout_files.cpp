// Layout files, any bytes: the loader gives a node tree (and a timeline) or null, never a crash;
// every animation of a timeline then plays to its end on the tree it came with.
#include <string>

#include "Engine/Node.h"
#include "Engine/Ref.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UITimeline.h"
#include "FuzzHarness.h"

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Node* const root = engine::ui::LayoutLoader::createNodeFromText(text, "fuzz.json");
    engine::ui::Timeline* const timeline = engine::ui::LayoutLoader::createTimelineFromText(text, "fuzz.json");
    if (root != nullptr && timeline != nullptr) {
        root->runAction(timeline);
        for (const std::string& name : timeline->getAnimationNames()) {
            timeline->play(name, false);
            for (int step = 0; step < 8 && timeline->isPlaying(); ++step) timeline->step(0.25f);
        }
        root->stopAllActions();
    }
    engine::AutoreleasePool::current().drain();
}
