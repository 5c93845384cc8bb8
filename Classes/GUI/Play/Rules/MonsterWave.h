// The monster waves of a level as its row writes them: "MonsterID" holds one entry per wave
// (waves split by "|"), each a comma list of candidate monster ids; "MonsterSum" one entry per
// wave whose first number is how many monsters the wave has; "MonsterBornDIS" the pair lo,hi of
// screen distances at which a monster appears. A wave's monsters are drawn uniformly among its
// candidates, repeats allowed, and each one's distance uniformly between lo and hi, all from the
// engine's lrand48 stream. A wave whose entries are missing or unreadable has no monsters and
// says why, so the map can log it and go on.
#pragma once

#include <string>
#include <vector>

namespace play {

// The largest number of monsters one wave places; a larger count is cut to it (and said).
constexpr int kMaxWaveMonsters = 200;
// The largest number of waves one level has; a larger "WaveSum" is cut to it (and said), so that
// a level of empty waves is passed through in bounded time.
constexpr int kMaxLevelWaves = 100;

struct WavePlan {
    std::vector<int> candidates;
    int count = 0;
    float nearest = 0.f;   // lo
    float farthest = 0.f;  // hi
    std::string problem;   // empty when the row describes the wave fully
};

// Wave `wave` (1 for the first) of the three wave columns. A missing spawn range gives the
// window's right edge, `fallbackDistance`, for both ends.
WavePlan readWave(const std::string& monsterIds, const std::string& monsterSums, const std::string& bornDistances,
                  int wave, float fallbackDistance = 640.f);
// The wave's monster ids in order: `count` draws among the candidates.
std::vector<int> drawWaveMonsters(const WavePlan& plan);
// One spawn distance: lo + U x (hi - lo).
float drawSpawnDistance(const WavePlan& plan);

}  // namespace play
