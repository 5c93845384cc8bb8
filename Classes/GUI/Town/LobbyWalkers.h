// The decisions of the martial-trial lobby's ambient walkers as plain functions over plain
// numbers: how many walkers come, which design rows they wear, on which lane each stands and
// where, what a walker does at each of its two-second decisions and how far it moves in a frame.
// The lobby screen and the walker node own the nodes; the random numbers are passed in, so a
// seeded stream gives the same street every time.
//
// Every number r is lrand48() x 2^-31 in single precision (`drawLobbyUnit`), which rounds up to
// 1.0 for the largest draws; every value made from it is held to its range (20..34 walkers, lane
// 0..4, row 0..rows-1, idle pick 0..4 with 5 counting as 0).
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace town {

// A number r in [0, 1] from the lrand48 stream, computed in single precision.
float drawLobbyUnit();
using UnitDraw = std::function<float()>;

// What a walker is doing: idle, walking left (1, 2) or walking right (3, 4).
enum ERoleStatus : int {
    ROLE_IDLE = 0,
    ROLE_LEFT_1 = 1,
    ROLE_LEFT_2 = 2,
    ROLE_RIGHT_1 = 3,
    ROLE_RIGHT_2 = 4,
};

constexpr int kMinWalkers = 20;
constexpr int kMaxWalkers = 34;
constexpr int kLaneCount = 5;
// The lanes' y before the design scale, back to front: the front lane is drawn over the others.
constexpr std::array<float, kLaneCount> kLaneY = {500.f, 460.f, 420.f, 380.f, 340.f};
constexpr float kDecisionSeconds = 2.0f;
constexpr float kWalkSpeed = 300.f;  // design units a second
constexpr int kStreetPages = 3;       // the street is three windows wide
// Draws a distinct row pick may take before it settles for the first unused row.
constexpr int kDrawsPerDistinctRow = 64;

// trunc(20 + 15 r), held to 20..34.
int walkerCount(float r);
// trunc(5 r), at most 4.
int laneOf(float r);
// trunc(r x rows), at most rows - 1 (0 for an empty table).
int rowOf(float r, int rows);

// The distinct rows of a street of `count` walkers over a table of `rows` rows, in the order they
// were drawn: one draw per pick, drawn again while the row is taken. Thin data never hangs the
// lobby: the count is held to the rows there are, and a pick that has drawn taken rows
// `kDrawsPerDistinctRow` times takes the first unused row instead.
std::vector<int> chooseWalkerRows(int count, int rows, const UnitDraw& draw);

// Where a new walker stands: its lane (drawn first) and x = r x 3 x W (drawn second).
struct WalkerPlace {
    int lane = 0;
    float x = 0.f;
};
WalkerPlace placeWalker(float windowWidth, const UnitDraw& draw);

// One decision, from one draw r: left of the street (x < 0) it walks right (4 when r < 0.5, else
// 3); right of it (x > 3 W) it walks left (2 or 1); a walking walker stops when r < 0.5 and goes
// on otherwise; an idle one takes trunc(5 r) (5 counting as 0), so it starts walking with
// probability 0.8.
ERoleStatus decideStatus(ERoleStatus current, float x, float windowWidth, float r);

bool isWalking(ERoleStatus status);
bool isWalkingLeft(ERoleStatus status);
// How far a walker of that status moves in dt: -300 dt, +300 dt or 0.
float walkStep(ERoleStatus status, float dt);

}  // namespace town
