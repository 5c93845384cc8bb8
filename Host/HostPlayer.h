// What the host does as a player, once per frame, through the engine's event dispatcher: on the
// logo screen it taps through the opening story whenever the story waits for a tap; on the title
// screen it taps the start button once the web login has answered and the button takes touches.
// Each tap is written to the trace before it is made, so whatever it causes comes after it.
#pragma once

namespace engine {
class Node;
}
class HostTrace;

class HostPlayer {
public:
    explicit HostPlayer(HostTrace& trace) : trace_(trace) {}

    void play();
    bool hasTappedStart() const { return tappedStart_; }

private:
    void tapStoryWhenWaiting();
    void tapStartWhenReady();
    // Taps the centre of the node; false when nothing took the touch.
    bool tap(engine::Node* node, const char* what);

    HostTrace& trace_;
    bool tappedStart_ = false;
};
