// Cost of one frame of a scene with 1,000 nodes running actions (a back-and-forth move and a
// spin each, for ever) and a timed callback on every tenth node: scheduler, action pass, draw
// record and pool drain. Reported per frame and per node.
//
// Also the cost of building such a scene in the running scene, of tearing it down by a scene
// switch and of removing its nodes one by one, from 100 to 100,000 nodes. Each must grow linearly
// with the number of nodes: the fitted complexity is printed after each series (the *_BigO line)
// and the time per node should stay nearly flat (it rises somewhat once the scene outgrows the
// caches, as the frame's own cost per node does).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Engine/ActionComposite.h"
#include "Engine/ActionInterval.h"
#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/LayerColor.h"
#include "Engine/Scene.h"

namespace {

constexpr int kNodes = 1000;

void populate(engine::Scene* scene, int nodes) {
    for (int i = 0; i < nodes; ++i) {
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
}

engine::Scene* buildScene(int nodes = kNodes) {
    engine::Scene* scene = engine::Scene::create();
    populate(scene, nodes);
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

// Time per node, next to the total, so that linear growth shows as a flat column.
void reportPerNode(benchmark::State& state, int nodes) {
    state.SetComplexityN(nodes);
    state.SetItemsProcessed(state.iterations() * nodes);
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * nodes,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Adding the nodes to a running scene, each starting its actions and every tenth its callback.
void BM_BuildScene(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        state.ResumeTiming();
        populate(scene, nodes);
        state.PauseTiming();
        if (scene->getChildrenCount() != static_cast<std::size_t>(nodes)) state.SkipWithError("nodes missing");
        director->reset();
        state.ResumeTiming();
    }
    reportPerNode(state, nodes);
}

// Switching from a scene of running nodes to an empty one: every node leaves, is cleaned up
// (actions stopped, callbacks unscheduled) and destroyed.
void BM_TearDownScene(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        director->runWithScene(buildScene(nodes));
        director->mainLoop(1.f / 60);
        state.ResumeTiming();
        director->replaceScene(engine::Scene::create());
        director->mainLoop(1.f / 60);
        state.PauseTiming();
        if (director->getLastFrame().size() != 0) state.SkipWithError("the old scene still draws");
        state.ResumeTiming();
    }
    director->reset();
    reportPerNode(state, nodes);
}

// Removing the nodes of a running scene one at a time, in the order they were added (as a battle
// removes what dies), and letting them go.
void BM_RemoveNodesOneByOne(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        engine::Scene* scene = buildScene(nodes);
        director->runWithScene(scene);
        director->mainLoop(1.f / 60);
        std::vector<engine::Node*> byArrival(scene->getChildren());
        std::sort(byArrival.begin(), byArrival.end(), [](const engine::Node* a, const engine::Node* b) {
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        state.ResumeTiming();
        for (engine::Node* node : byArrival) node->removeFromParent();
        director->mainLoop(1.f / 60);
        state.PauseTiming();
        if (scene->getChildrenCount() != 0) state.SkipWithError("nodes left");
        state.ResumeTiming();
    }
    director->reset();
    reportPerNode(state, nodes);
}

BENCHMARK(BM_BuildScene)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TearDownScene)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RemoveNodesOneByOne)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
