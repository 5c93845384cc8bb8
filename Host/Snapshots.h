// The host's snapshots: PNG images of what a player would see, drawn from the director's last
// recorded frame by the engine's frame renderer at the design resolution.
//
// A snapshot is asked for each time a screen opens or a scene is entered, and is taken once the
// opening has settled: the screen is open (the scene is the running one) and the frame has looked
// the same for a quarter of a second of game time, or, when something keeps moving (a looping
// animation), two and a half seconds after it was asked for. A screen that closes, or a scene that is left,
// before that is not taken. Chosen frame numbers are taken as they end. Files are named by order
// and by the screen, scene or frame ("003-screen-title-screen.png"); each one written is named in
// the trace. Without a folder nothing is drawn and no image is decoded.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HostTrace;

namespace engine {
class DrawRecorder;
class FrameRenderer;
class Node;
}  // namespace engine

class Snapshots {
public:
    Snapshots(std::string folder, std::set<long> frames, HostTrace& trace);
    ~Snapshots();
    Snapshots(const Snapshots&) = delete;
    Snapshots& operator=(const Snapshots&) = delete;

    bool enabled() const { return !folder_.empty(); }
    // Whether a snapshot waits for its screen or scene to settle; the host holds its own taps
    // meanwhile, so the image shows what opened, as a player would look at it.
    bool isWaiting() const { return !pending_.empty(); }

    void screenOpened(int windowId, const std::string& name);
    // `scene` is the scene node being entered (it may start running at the next frame).
    void sceneEntered(const std::string& name, const engine::Node* scene);
    // After each frame (counted from 1, game time in seconds): takes what is due.
    void frameEnded(long frame, double gameTime);

private:
    struct Pending {
        std::string label;                    // "screen-title-screen", "scene-home"
        int windowId = -1;                    // -1: a scene
        const engine::Node* scene = nullptr;  // compared with the running scene, never used
        double askedAt = -1;                  // game time of the first frame after the ask
        bool seen = false;                    // has been open / running
    };

    bool isPresent(const Pending& pending) const;
    void take(const std::string& label, const char* note);

    std::string folder_;
    std::set<long> frames_;
    HostTrace& trace_;
    std::vector<Pending> pending_;
    std::unique_ptr<engine::FrameRenderer> renderer_;
    uint64_t lastLook_ = 0;
    double steadySince_ = 0;
    long renderedFrame_ = -1;
    long currentFrame_ = 0;
    int written_ = 0;
};
