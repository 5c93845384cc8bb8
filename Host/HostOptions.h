// The host's command line: what to run against (the local servers and their saved state, or a
// login web service elsewhere), how to step (as fast as it can with a fixed step, or in real
// time), what the road must reach, and where the trace and the snapshots go.
#pragma once

#include <cstdint>
#include <set>
#include <string>

struct HostOptions {
    long frames = 0;     // 0: until the first game scene, then `after` frames
    long after = 180;    // frames run after the first game scene is entered
    float step = 1.f / 60;
    bool realTime = false;
    double timeout = 30;  // wall seconds for the road
    std::string data;
    std::string writable;  // empty: the file layer's default under the data folder
    std::string account = "host-player";
    int platform = 7;
    std::string state = "battle";  // the first scene expected after login: town, rest or battle
    std::string loginUrl;          // set: use that login web service, start no local servers
    std::string trace;
    bool storySeen = true;
    long seed = 1;              // both random streams
    std::int64_t startTime = 0;  // fixed-step runs: the clock at the first frame (0: now)
    std::string snapshots;       // folder of the snapshots; empty: none
    std::set<long> snapshotFrames;
};

// Parses the arguments; false (with a message on standard error) for a bad one. --help prints
// the usage and sets `helpShown`.
bool parseHostOptions(int argc, char** argv, HostOptions& options, bool& helpShown);
void printHostUsage();
