// What the battle's mission-progress popup shows for a mission: its progress text and the bar's
// percent. A level mission ("MissionType" 0) is done or not: v/1 and v x 100 %. A kill mission
// (type 1) counts toward the second number n of its "MissionValue" list: v/n and v / n x 100 %.
// The percent is held to 0-100; a kill mission without a positive n shows 0 % and says why.
#pragma once

#include <string>

namespace play {

struct MissionProgress {
    std::string text;
    float percent = 0.f;
    std::string problem;  // empty when the row describes the mission fully
};

MissionProgress missionProgress(int missionType, const std::string& missionValue, int value);

}  // namespace play
