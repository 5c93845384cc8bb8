/*
 * Collects the game's events and writes them through `line`, the one place that prints. Most
 * events are written at once, but screen openings wait in `openings_` until `flushScreens` or a
 * closing drains them in order. Scene names and message counts add up over the run for `summary`.
 */
#include "HostTrace.h"

#include <cstdarg>

#include "GUI/Dialogs.h"
#include "GUI/Form.h"
#include "GUI/UIManager.h"
#include "GUI/Windows.h"
#include "HostScenes.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Net/INetPacket.h"

HostTrace::HostTrace(const std::string& traceFile) : fileName_(traceFile) {
    if (!traceFile.empty()) {
        // A failed open leaves `file_` null: lines still reach standard output, and `isFileOpen`
        // reports the failure.
        file_ = std::fopen(traceFile.c_str(), "w");
    }
}

HostTrace::~HostTrace() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void HostTrace::line(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    // Text beyond 2047 characters is cut off.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::printf("[%7.3f] %s\n", gameTime_, text);
    std::fflush(stdout);
    if (file_ != nullptr) {
        std::fprintf(file_, "[%7.3f] %s\n", gameTime_, text);
        // Flushing each line keeps the trace readable up to the last event if the process dies.
        std::fflush(file_);
    }
}

const char* HostTrace::sceneName(int id) {
    const SceneRow* const row = findScene(id);
    return row != nullptr ? row->traceName : "no scene";
}

std::string HostTrace::windowName(int windowId) {
    const WindowRow* const row = findWindow(windowId);
    return row != nullptr ? row->traceName : "window " + std::to_string(windowId);
}

void HostTrace::sceneEntered(int id) {
    scenes_.push_back(sceneName(id));
    line("scene %d (%s) entered", id, sceneName(id));
}

void HostTrace::screenRegistered(int id, const Form* form, bool opened) {
    if (opened) {
        // The form is only borrowed, so its entry must be written before the form is gone; the
        // closing branch below sees to that.
        openings_.push_back({id, form});
        return;
    }
    // Openings before this one are written first; this screen's own is written without its
    // text, as it is half destroyed by now.
    std::vector<Opening> earlier;
    earlier.swap(openings_);
    for (const Opening& opening : earlier) {
        // If A and B opened since the last flush and B now closes, A is written with its text, B
        // without, and then B's closing.
        writeOpening(opening, opening.form != form);
    }
    line("screen %s closed", windowName(id).c_str());
}

void HostTrace::flushScreens() {
    std::vector<Opening> built;
    built.swap(openings_);
    for (const Opening& opening : built) {
        writeOpening(opening, true);
    }
}

void HostTrace::writeOpening(const Opening& opening, bool built) {
    // With `built` false the pointer is not even cast, since a dynamic_cast would read the object.
    const auto* const box = built ? dynamic_cast<const DialogBase*>(opening.form) : nullptr;
    if (box != nullptr) {
        line("screen %s opened: \"%s\"", windowName(opening.id).c_str(), box->getContent().c_str());
    } else {
        line("screen %s opened", windowName(opening.id).c_str());
    }
}

void HostTrace::messageSent(const std::string& debugText) {
    ++sent_;
    line("-> %s", debugText.c_str());
}

void HostTrace::messageReceived(const INetPacket& message) {
    ++received_;
    line("<- %s", message.tostring().c_str());
}

void HostTrace::messageHandled(const INetPacket& message) {
    const std::string name = message.PacketName();
    // Finding the prefix at position 0 is a starts-with test: "ack_x" passes, "req_ack_x" does
    // not.
    if (name.rfind("ack_", 0) == 0 || name.rfind("notify_", 0) == 0) {
        balances();
    }
}

void HostTrace::balances() {
    const Player* const player = EntityMgr::currentPlayer();
    // Without a player there are no balances, and no line is written.
    if (player != nullptr) {
        line("   balances: gold %d, gouyu %d, daibi %d", player->gold, player->gouyu, player->daibi);
    }
}

void HostTrace::summary(bool roadDone, const std::string& verdict, unsigned frames) {
    std::string path;
    for (const std::string& scene : scenes_) {
        // The arrow goes only between names, as in "home -> battle".
        path += (path.empty() ? "" : " -> ") + scene;
    }
    line("summary: scenes %s", path.empty() ? "(none)" : path.c_str());
    line("summary: %d messages sent, %d received; %u frames", sent_, received_, frames);
    balances();
    line("summary: %s: %s", roadDone ? "road done" : "road FAILED", verdict.c_str());
}
