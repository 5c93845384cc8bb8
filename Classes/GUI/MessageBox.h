// The message boxes of the game, built from a text or from a `TblMessage` id ("DialogNN"). Every
// function fills a `MessageBoxArg` and hands it to `UIFactory::showMessgeBox`, which picks the
// dialog by `MT_TYPE`. Table texts used as printf formats go through the checked formatter: a
// conversion without a fitting argument stays as written, and the result is cut to the buffer's
// size (127 bytes for one argument, 255 for three) at a whole character.
#pragma once

#include <map>
#include <string>

#include "GUI/AlertHandler.h"

class Form;

// The kind of a message box (which dialog class, which window).
enum MT_TYPE : int {
    MT_YES = 0,          // one button, the default box
    MT_YESNO = 1,        // two buttons, the default box
    MT_SYS_YESNO = 3,    // two buttons, the system box
    MT_SYS_YES = 4,      // one button, the system box
    MT_EXIT_YESNO = 5,   // two buttons, the log-out question
};

// The style of a keyword in a box's text (carried, not used by the dialogs).
struct FontStyle {
    std::string fontName;
    float fontSize = 0.f;
};

struct MessageBoxArg {
    std::string content;
    const AlertHandler& handler;  // valid during the call only; the dialog copies it
    MT_TYPE type = MT_YES;
    std::map<std::string, FontStyle> keywords;
    std::string textId;
};

// The kinds of box: which dialog and which window an `MT_TYPE` opens.
struct MessageBoxKind {
    bool twoButtons;
    int windowId;
};
MessageBoxKind messageBoxKind(int type);

constexpr std::size_t kMessageOneArgBytes = 127;
constexpr std::size_t kMessageThreeArgBytes = 255;

// One-button box of the text, no callback.
Form* showMessageBox(const std::string& text);
Form* showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type);
// The same, keeping the text id (which chooses the box's background).
Form* showMessageBox(const std::string& id, const std::string& text, const AlertHandler& handler, MT_TYPE type);

// One-button box of the row's text.
Form* showMessageBoxID(const std::string& id);
// The row's text as it is (no text id kept).
Form* showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type);
// The row's text as a format with one text argument; keeps the id.
Form* showMessageBoxID(const std::string& id, const std::string& s1, const AlertHandler& handler, MT_TYPE type);
// The row's text as a format with three text arguments; keeps the id.
Form* showMessageBoxID(const std::string& id, const std::string& s1, const std::string& s2, const std::string& s3,
                       const AlertHandler& handler, MT_TYPE type);
