// The host's readable trace of the game as it runs: scenes entered, screens opened and closed
// (with the text of every message box), messages sent and received (their debug text, in which
// secret fields are redacted), the balances after each answer took effect, and a closing summary.
// Lines go to standard output and, when asked, to a trace file as well. Nothing in it depends on
// the machine or the wall clock (ports, durations), so two runs of one road can be compared.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class Form;
class INetPacket;

class HostTrace {
public:
    explicit HostTrace(const std::string& traceFile);
    ~HostTrace();
    HostTrace(const HostTrace&) = delete;
    HostTrace& operator=(const HostTrace&) = delete;

    bool isFileOpen() const { return file_ != nullptr || fileName_.empty(); }

    // One line, prefixed with the game time of the frame.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setGameTime(double seconds) { gameTime_ = seconds; }

    void sceneEntered(int id);
    // The registry's report of a screen made (opened) or destroyed. An opening is written once
    // the screen is built (`flushScreens`, or before a later closing), so a box can tell its text.
    void screenRegistered(int id, const Form* form, bool opened);
    void flushScreens();
    void messageSent(const std::string& debugText);
    void messageReceived(const INetPacket& message);
    // After the message's handler ran: the balances an answer or notice may have changed.
    void messageHandled(const INetPacket& message);

    const std::vector<std::string>& scenes() const { return scenes_; }
    // The closing lines: the scenes, the message counts, the balances and the verdict.
    void summary(bool roadDone, const std::string& verdict, unsigned frames);

    static const char* sceneName(int id);
    static std::string windowName(int windowId);

private:
    struct Opening {
        int id;
        const Form* form;
    };
    void writeOpening(const Opening& opening, bool built);
    void balances();

    std::string fileName_;
    std::FILE* file_ = nullptr;
    double gameTime_ = 0;
    std::vector<Opening> openings_;  // registered, not yet written
    std::vector<std::string> scenes_;
    int sent_ = 0;
    int received_ = 0;
};
