// The host's command line: the road to play (a road file, or the login road to a first scene
// from the roads folder of the data set, after the opening story if asked), what to run against
// (the local servers, or a login web service elsewhere), how to step (as fast as it can with a
// fixed step, or in real time), and where the trace and the snapshots go.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct HostOptions {
    long frames = 0;     // 0: until the road ends, then `after` frames
    long after = 180;    // frames run after the road was played to its end
    float step = 1.f / 60;
    bool realTime = false;
    double timeout = 30;  // wall seconds for the road
    std::string data;
    std::string writable;  // empty: the file layer's default under the data folder
    std::string account = "host-player";
    int platform = 7;
    std::string road;   // a road file; empty: the login road of `state`
    std::string state;  // the road of this saved state, roads/STATE.road (empty: the chapter road)
    bool story = false;   // the opening story's road first
    std::string loginUrl;  // set: use that login web service, start no local servers
    std::string trace;
    long seed = 1;              // both random streams
    std::int64_t startTime = 0;  // fixed-step runs: the clock at the first frame (0: now)
    std::string snapshots;       // folder of the snapshots; empty: none
    std::set<long> snapshotFrames;
};

// Parses the arguments; false (with a message on standard error) for a bad one. --help prints
// the usage and sets `helpShown`.
bool parseHostOptions(int argc, char** argv, HostOptions& options, bool& helpShown);
void printHostUsage();

// The road files the options name, in the order they are played: the opening story's (with
// `--story`), then the road file or the login road of the state, from `roadsFolder`.
struct RoadSource;
std::vector<RoadSource> roadFilesOf(const HostOptions& options, const std::string& roadsFolder);
