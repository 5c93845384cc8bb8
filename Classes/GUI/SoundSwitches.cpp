/*
 * Keeps two pairs of images in step with the sound manager: binding reads its state and attaches
 * the handlers, and each turn writes the new state before the pair is redrawn.
 */
#include "GUI/SoundSwitches.h"

#include <utility>

#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "Sound/SoundManage.h"

void SoundSwitches::bind(engine::Node* parent, const char* layout, Handler musicOff, Handler musicOn,
                         Handler soundOff, Handler soundOn) {
    musicOff_ = formkit::find<engine::ui::Widget>(parent, "Image_music_off", layout);
    musicOn_ = formkit::find<engine::ui::Widget>(parent, "Image_music_on", layout);
    soundOff_ = formkit::find<engine::ui::Widget>(parent, "Image_sound_off", layout);
    soundOn_ = formkit::find<engine::ui::Widget>(parent, "Image_sound_on", layout);
    const SoundManage* const sound = SoundManage::instance();
    // The pairs are set from the stored switches here, so the first display does not depend on
    // what the layout shows.
    show(Kind::Music, sound->isMusicOn());
    show(Kind::Sound, sound->isEffectOn());
    formkit::bindTap(musicOff_, std::move(musicOff));
    formkit::bindTap(musicOn_, std::move(musicOn));
    formkit::bindTap(soundOff_, std::move(soundOff));
    formkit::bindTap(soundOn_, std::move(soundOn));
}

void SoundSwitches::turn(Kind kind, bool on) {
    if (kind == Kind::Music) {
        SoundManage::instance()->setMusicOn(on);
    } else {
        SoundManage::instance()->setEffectOn(on);
    }
    show(kind, on);
}

void SoundSwitches::show(Kind kind, bool on) {
    // The two calls get opposite values, so one image of the pair is visible and the hidden one
    // takes no taps.
    formkit::showNode(image(kind, false), !on);
    formkit::showNode(image(kind, true), on);
}

// Gives null before bind has run or when the layout lacks the image.
engine::ui::Widget* SoundSwitches::image(Kind kind, bool on) const {
    if (kind == Kind::Music) {
        return on ? musicOn_ : musicOff_;
    }
    return on ? soundOn_ : soundOff_;
}
