// The desktop host: plays the device and runs the engine's main loop headless. For now it starts
// the director on a 640 x 1136 frame, runs a small scene whose nodes run scheduled callbacks for
// a number of frames at a fixed step, and prints a short trace.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Label.h"
#include "Engine/LayerColor.h"
#include "Engine/Scene.h"
#include "Engine/Scheduler.h"

namespace {

struct Options {
    long frames = 180;
    float step = 1.f / 60;
    std::string data;
};

void printUsage() {
    std::printf(
        "usage: qel_host [--frames N] [--step SECONDS] [--data DIR]\n"
        "  --frames N   frames to run (default 180)\n"
        "  --step S     fixed step of one frame in seconds (default 1/60)\n"
        "  --data DIR   resource root of the file layer\n");
}

// False (after printing why) when the arguments are wrong.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0) {
            printUsage();
            std::exit(0);
        } else if (std::strcmp(arg, "--frames") == 0 && hasValue) {
            char* end = nullptr;
            options.frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.frames < 0) {
                std::fprintf(stderr, "qel_host: bad frame count \"%s\"\n", argv[i]);
                return false;
            }
        } else if (std::strcmp(arg, "--step") == 0 && hasValue) {
            char* end = nullptr;
            options.step = std::strtof(argv[++i], &end);
            if (*end != '\0' || !(options.step > 0.f) || options.step > 10.f) {
                std::fprintf(stderr, "qel_host: bad step \"%s\"\n", argv[i]);
                return false;
            }
        } else if (std::strcmp(arg, "--data") == 0 && hasValue) {
            options.data = argv[++i];
        } else {
            std::fprintf(stderr, "qel_host: unknown or incomplete option \"%s\"\n", arg);
            printUsage();
            return false;
        }
    }
    return true;
}

// A scene with a backdrop, a title whose text a one-second timer rewrites, and a marker moved by a
// per-frame update.
engine::Scene* makeHostScene(int* seconds) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("HostScene");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)), -1, "backdrop");

    engine::Label* title = engine::Label::createWithSystemFont("seconds 0", "Arial", 32);
    title->setPosition(win.width / 2, win.height * 0.9f);
    scene->addChild(title, 1, "title");
    title->schedule([title, seconds](float) {
        ++*seconds;
        title->setString("seconds " + std::to_string(*seconds));
    }, 1.f, "tick");

    engine::LayerColor* marker = engine::LayerColor::create(engine::Color4B(255, 200, 0, 255), 20, 20);
    scene->addChild(marker, 2, "marker");
    marker->schedule([marker, win](float dt) {
        const float x = marker->getPositionX() + 100.f * dt;  // 100 points a second, wrapping
        marker->setPositionX(x > win.width ? 0.f : x);
    }, 0.f, "move");
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    if (!options.data.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.data);

    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(640, 1136));
    director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60);

    int seconds = 0;
    director->runWithScene(makeHostScene(&seconds));
    std::printf("qel host: %ld frames of %.4f s, scene \"%s\"\n", options.frames, static_cast<double>(options.step),
                director->getRunningScene()->getName().c_str());
    for (long frame = 1; frame <= options.frames && !director->isEnding(); ++frame) {
        director->mainLoop(options.step);
        if (frame % 60 == 0 || frame == options.frames) {
            const engine::DrawRecorder& drawn = director->getLastFrame();
            const engine::DrawCommand* marker = drawn.findByName("marker");
            std::printf("frame %ld: scene \"%s\", %zu draw commands, text \"seconds %d\", marker x %.1f\n", frame,
                        director->getRunningScene()->getName().c_str(), drawn.size(), seconds,
                        marker ? static_cast<double>(marker->quad[0].x) : -1.0);
        }
    }
    std::printf("qel host: done after %u frames\n", director->getTotalFrames());
    director->end();
    director->mainLoop(0.f);
    return 0;
}
