/*
 * Brings the overloads together in one helper, which fills the argument and returns the form the
 * factory gives back. They differ in whether the text is given or read from a row, and in whether
 * the text id travels with it; an empty id means none was kept.
 */
#include "GUI/MessageBox.h"

#include "Common/QelFormat.h"
#include "GUI/GameText.h"
#include "GUI/UIFactory.h"

namespace {

Form* showArg(const std::string& id, const std::string& text, const AlertHandler& handler, MT_TYPE type) {
    // `arg` only refers to the handler. A temporary `AlertHandler()` from a one-button overload
    // lives until this call has returned, which covers the whole of `showMessgeBox`.
    const MessageBoxArg arg{text, handler, type, {}, id};
    return UIFactory::instance()->showMessgeBox(arg);
}

// A row that is missing shows its id, so the player sees something and the log says why.
std::string rowText(const std::string& id) {
    const std::string text = getMessageStringID(id);
    return text.empty() ? id : text;
}

}  // namespace

MessageBoxKind messageBoxKind(int type) {
    switch (type) {
        case MT_YES: return {false, WINDOW_DIALOG};
        case MT_SYS_YES: return {false, WINDOW_SYSTEM_DIALOG};
        case MT_SYS_YESNO: return {true, WINDOW_SYSTEM_DIALOG};
        case MT_EXIT_YESNO: return {true, WINDOW_EXIT_DIALOG};
        // `MT_YESNO` and numbers without a kind of their own, such as 2, open the ordinary
        // two-button box.
        default: return {true, WINDOW_DIALOG};
    }
}

Form* showMessageBox(const std::string& text) { return showArg("", text, AlertHandler(), MT_YES); }

Form* showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type) {
    return showArg("", text, handler, type);
}

Form* showMessageBox(const std::string& id, const std::string& text, const AlertHandler& handler, MT_TYPE type) {
    return showArg(id, text, handler, type);
}

Form* showMessageBoxID(const std::string& id) { return showArg("", rowText(id), AlertHandler(), MT_YES); }

Form* showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type) {
    return showArg("", rowText(id), handler, type);
}

Form* showMessageBoxID(const std::string& id, const std::string& s1, const AlertHandler& handler, MT_TYPE type) {
    return showArg(id, qel::formatText(rowText(id), {s1}, kMessageOneArgBytes), handler, type);
}

Form* showMessageBoxID(const std::string& id, const std::string& s1, const std::string& s2, const std::string& s3,
                       const AlertHandler& handler, MT_TYPE type) {
    // Empty strings still count as arguments, so text conversions given them print nothing instead
    // of staying as written; the exit window relies on this.
    return showArg(id, qel::formatText(rowText(id), {s1, s2, s3}, kMessageThreeArgBytes), handler, type);
}
