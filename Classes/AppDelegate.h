// The application delegate: what the engine calls at the application's turning points. At launch
// it fits the 640 x 1136 portrait design space to the screen (widened or lengthened to the
// screen's aspect), sets 60 frames a second, connects the game's layers (GameWiring.h) and asks
// the scene manager to start the game. Going to the background stops the animation and pauses all
// sound; coming back resumes both. Its destruction destroys the scene manager, which takes the
// game's singletons with it.
#pragma once

#include "Engine/Types.h"

// The colour, depth and stencil bits the game asks of the GL surface.
struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

class AppDelegate {
public:
    static constexpr float kDesktopWidth = 500.f;
    static constexpr float kDesktopHeight = 1000.f;
    static constexpr const char* kDesktopTitle = "VOSK";
    static constexpr double kAnimationInterval = 1.0 / 60;

    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    static GLContextAttrs glContextAttrs() { return {8, 8, 8, 8, 24, 8}; }

    // The device's surface (the Java side made it): its size in pixels. Without one, launch
    // opens a desktop window of 500 x 1000.
    void setSurfaceSize(const engine::Size& size);
    bool hasSurface() const { return hasSurface_; }

    // Fits the design space, sets the frame rate, wires the layers and starts the game. True.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    bool hasSurface_ = false;
};
