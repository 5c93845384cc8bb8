// The music and sound-effect switches that the settings and pause screens share: two image pairs
// ("Image_music_off"/"Image_music_on", "Image_sound_off"/"Image_sound_on") of which the one that
// matches the sound manager's switch is shown; tapping the shown image turns the switch over,
// stores it through the sound manager and swaps the pair.
#pragma once

#include <functional>

namespace engine {
namespace ui {
class Widget;
}
class Node;
}  // namespace engine

class SoundSwitches {
public:
    enum class Kind { Music, Sound };
    using Handler = std::function<void()>;

    // Looks the four images up below `parent` (a missing one is logged naming `layout`), shows the
    // pairs as the switches stand and binds a tap on each image to its handler (the screen's own
    // handlers, which call `turn`).
    void bind(engine::Node* parent, const char* layout, Handler musicOff, Handler musicOn, Handler soundOff,
              Handler soundOn);

    // Sets the switch of the kind and shows its pair accordingly.
    void turn(Kind kind, bool on);
    // Shows the pair of the kind for a switch that is `on`.
    void show(Kind kind, bool on);

    engine::ui::Widget* image(Kind kind, bool on) const;

private:
    engine::ui::Widget* musicOff_ = nullptr;
    engine::ui::Widget* musicOn_ = nullptr;
    engine::ui::Widget* soundOff_ = nullptr;
    engine::ui::Widget* soundOn_ = nullptr;
};
