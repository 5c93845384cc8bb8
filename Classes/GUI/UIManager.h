// The registry of open screens: one slot per `WINDOW_ID` (0..100). A screen registers itself from
// its constructor to its destructor, so "open" means "alive". The registry does not own screens;
// the scene graph does.
//
// Message boxes of one id may be open together. The slot names the newest screen of its id that
// is still alive: a closing screen takes only itself out, so closing an older box leaves the newer
// one registered, and closing the newest brings back the one below it (a plain slot that the first
// closing box cleared would forget a box that is still on screen).
//
// An observer (the host's trace) hears every screen registered and released, as it happens, so
// nothing needs to poll the slots.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "Common/Singleton.h"
#include "GUI/Windows.h"

class Form;

class UIManager : public qel::Singleton<UIManager, engine::Ref> {
public:
    // Called by the Form constructor; id -1 is ignored, other ids outside 0..100 are logged.
    void createForm(int id, Form* form);
    // The newest open screen of the id, or null (also for ids outside 0..100).
    Form* findForm(int id) const;
    // Called by the Form destructor: takes this screen out of its slot.
    void releaseForm(int id, Form* form);
    // How many screens of the id are open.
    std::size_t openCount(int id) const;

    // Hears each registration (opened true) and release of a valid id. The screen is being
    // constructed or destroyed at that moment: only its address and id may be used.
    using FormObserver = std::function<void(int id, const Form* form, bool opened)>;
    void setFormObserver(FormObserver observer) { observer_ = std::move(observer); }

private:
    friend class qel::Singleton<UIManager, engine::Ref>;
    UIManager() = default;

    // Open screens of each id, oldest first.
    std::array<std::vector<Form*>, kWindowSlotCount> slots_;
    FormObserver observer_;
};
