// Cost of drawing one recorded frame into an image with the frame renderer, as a share of the
// frame budget of 1/60 s ("budget" 1.0 is a whole frame): the title layout, and a scene of 1,000
// nodes (scaled image sprites, labels, colour layers) over a backdrop, upright, with every sprite
// turned (cairo has no fast path for turned images), and with every sprite tinted in one of a few
// colours.
#include <benchmark/benchmark.h>

#include <string>

#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/FrameRenderer.h"
#include "Engine/Label.h"
#include "Engine/LayerColor.h"
#include "Engine/Scene.h"
#include "Engine/Sprite.h"
#include "Engine/Texture.h"
#include "Engine/UILayoutLoader.h"

namespace {

constexpr int kNodes = 1000;

void useGameData() {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(QEL_SOURCE_DIR "/Data");
    files->setSearchPaths({"res"});
}

engine::Scene* titleScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* title = engine::ui::LayoutLoader::createNode("home.csb");
    if (title != nullptr) scene->addChild(title);
    return scene;
}

enum class Look { Upright, Turned, Tinted };

engine::Scene* crowdedScene(Look look) {
    static const char* const kImages[] = {"uibag/xingnang_wupinlan_bai.png", "uibag/xingnang_wupinlan_lan.png",
                                          "uishop/shangcheng_jinbi_2.png", "uimessage/anniu.png"};
    static const engine::Color3B kTints[] = {{255, 120, 120}, {120, 255, 120}, {120, 120, 255}};
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(20, 30, 60, 255)));
    for (int i = 1; i < kNodes; ++i) {  // with the backdrop, kNodes drawing nodes
        const float x = static_cast<float>((i * 37) % 640);
        const float y = static_cast<float>((i * 91) % 1136);
        engine::Node* node = nullptr;
        if (i % 10 == 0) {
            node = engine::Label::createWithSystemFont("Lv " + std::to_string(i), "", 18);
        } else if (i % 10 == 1) {
            node = engine::LayerColor::create(engine::Color4B(200, 80, 40, 160), 24, 24);
        } else {
            node = engine::Sprite::create(kImages[i % 4]);
            if (node == nullptr) continue;
            if (look == Look::Turned) node->setRotation(static_cast<float>(i % 360));
            if (look == Look::Tinted) node->setColor(kTints[i % 3]);
            node->setScale(0.5f);
        }
        if (node == nullptr) continue;
        node->setPosition(x, y);
        scene->addChild(node, i % 3);
    }
    return scene;
}

template <class Build>
void renderFrames(benchmark::State& state, Build build, std::size_t fewestCommands) {
    useGameData();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->runWithScene(build());
    director->mainLoop(1.f / 60);
    const engine::DrawRecorder& frame = director->getLastFrame();
    engine::FrameRenderer renderer(director->getWinSize());
    renderer.render(frame);  // images decoded once, before the timing
    for (auto _ : state) {
        renderer.render(frame);
        benchmark::DoNotOptimize(renderer.pixelAt(engine::Vec2(320, 568)));
    }
    if (frame.size() < fewestCommands) state.SkipWithError("the scene did not draw");
    state.counters["commands"] = static_cast<double>(frame.size());
    // Seconds per frame over the budget of 1/60 s.
    state.counters["budget"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
    engine::TextureCache::getInstance()->reset();
}

void BM_RenderTitleLayout(benchmark::State& state) { renderFrames(state, titleScene, 4); }
void BM_RenderSceneOf1000Nodes(benchmark::State& state) {
    renderFrames(state, [] { return crowdedScene(Look::Upright); }, kNodes);
}
void BM_RenderSceneOf1000TurnedNodes(benchmark::State& state) {
    renderFrames(state, [] { return crowdedScene(Look::Turned); }, kNodes);
}
void BM_RenderSceneOf1000TintedNodes(benchmark::State& state) {
    renderFrames(state, [] { return crowdedScene(Look::Tinted); }, kNodes);
}

BENCHMARK(BM_RenderTitleLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSceneOf1000Nodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSceneOf1000TurnedNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSceneOf1000TintedNodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
