// The host's readable trace of the game as it runs: scenes entered, screens opened and closed,
// messages sent and received (their debug text, in which secret fields are redacted), the
// balances after each answer, and a closing summary. Lines go to standard output and, when asked,
// to a trace file as well.
#pragma once

#include <bitset>
#include <cstdio>
#include <string>
#include <vector>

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
    // Compares the open screens with the last frame's and writes what opened and closed.
    void checkScreens();
    void messageSent(const std::string& debugText);
    void messageReceived(const INetPacket& message);

    const std::vector<std::string>& scenes() const { return scenes_; }
    int sentCount() const { return sent_; }
    int receivedCount() const { return received_; }
    // The closing lines: the scenes, the message counts, the balances and the verdict.
    void summary(bool roadDone, const std::string& verdict, unsigned frames, double wallSeconds);

    static const char* sceneName(int id);
    static std::string windowName(int windowId);

private:
    void balances();

    std::string fileName_;
    std::FILE* file_ = nullptr;
    double gameTime_ = 0;
    std::bitset<101> open_;
    std::vector<std::string> scenes_;
    int sent_ = 0;
    int received_ = 0;
};
