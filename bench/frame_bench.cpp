// Cost of one frame of a scene with 1,000 nodes running actions (a back-and-forth move and a
// spin each, for ever) and a per-frame callback on every tenth node: scheduler, action pass, draw
// record and pool drain. Reported per frame and per node.
#include <benchmark/benchmark.h>

#include "Engine/ActionComposite.h"
#include "Engine/ActionInterval.h"
#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/LayerColor.h"
#include "Engine/Scene.h"

namespace {

constexpr int kNodes = 1000;

engine::Scene* buildScene() {
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        engine::LayerColor* node = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 8, 8);
        node->setPosition(static_cast<float>(i % 40) * 16, static_cast<float>(i / 40) * 40);
        scene->addChild(node, i % 3);
        engine::MoveBy* move = engine::MoveBy::create(1.f, engine::Vec2(30, 0));
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(move, move->reverse())));
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.f, 360.f)));
        if (i % 10 == 0) {
            node->schedule([node](float dt) { node->setOpacity(static_cast<uint8_t>(128 + 127 * dt)); }, 0.f, "pulse");
        }
    }
    return scene;
}

void BM_FrameOf1000NodesWithActions(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->runWithScene(buildScene());
    director->mainLoop(1.f / 60);  // first steps of the actions, pool drained
    for (auto _ : state) {
        director->mainLoop(1.f / 60);
        benchmark::DoNotOptimize(director->getLastFrame().size());
    }
    if (director->getLastFrame().size() != static_cast<std::size_t>(kNodes)) state.SkipWithError("not every node drawn");
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
}

BENCHMARK(BM_FrameOf1000NodesWithActions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
