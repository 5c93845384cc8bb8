/*
 * Launch is a chain in which each step uses what an earlier one stored: the frame size feeds the
 * layout, the layout's design size feeds the director, and the game starts last, after its wiring.
 * A device surface has to be reported through `setSurfaceSize` before launch, or the desktop size
 * is taken.
 */
#include "AppDelegate.h"

#include "Common/QelLayout.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "GameWiring.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"

AppDelegate::AppDelegate() { engine::logLine(engine::LogLevel::Debug, "main", "application delegate created"); }

AppDelegate::~AppDelegate() { SceneManager::destroyInstance(); }

void AppDelegate::setSurfaceSize(const engine::Size& size) {
    engine::Director::getInstance()->setFrameSize(size);
    hasSurface_ = true;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* const director = engine::Director::getInstance();
    if (!hasSurface_) {
        QEL_LOGI("no device surface: a desktop window \"%s\" of %.0f x %.0f", kDesktopTitle,
                 static_cast<double>(kDesktopWidth), static_cast<double>(kDesktopHeight));
        director->setFrameSize(engine::Size(kDesktopWidth, kDesktopHeight));
        hasSurface_ = true;
    }
    // Needs the frame size to be set already, and must run before the next line reads the design
    // size. The desktop window has ratio 500/1000 = 0.5, below 640/1136, so it gives 640 x 1280.
    QelLayout::QelLayoutInit();
    director->setDesignResolutionSize(QEL_DEFAULT_W, QEL_DEFAULT_H, engine::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(kAnimationInterval);
    wiring::installGameWiring();
    SceneManager::instance()->onGameInit();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    SoundManage::instance()->pauseSound();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    SoundManage::instance()->resumeSound();
}
