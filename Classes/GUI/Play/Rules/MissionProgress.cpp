/*
 * Builds the popup's text and bar percent from the mission type, its value text and the progress
 * count. The type picks the branch; a branch that cannot work out a percent leaves it at 0 and
 * fills the problem text instead.
 */
#include "GUI/Play/Rules/MissionProgress.h"

#include <algorithm>
#include <vector>

#include "Logic/NumberLists.h"

namespace play {
namespace {

constexpr int kLevelMission = 0;
constexpr int kKillMission = 1;

float heldPercent(float percent) { return std::clamp(percent, 0.f, 100.f); }

}  // namespace

MissionProgress missionProgress(int missionType, const std::string& missionValue, int value) {
    MissionProgress out;
    if (missionType == kLevelMission) {
        out.text = std::to_string(value) + "/1";
        out.percent = heldPercent(static_cast<float>(value) * 100.f);
        return out;
    }
    if (missionType != kKillMission) {
        out.text = std::to_string(value);
        out.problem = "unknown mission type " + std::to_string(missionType);
        return out;
    }
    const std::vector<int> numbers = logic::intList(missionValue);
    const int target = numbers.size() >= 2 ? numbers[1] : 0;
    out.text = std::to_string(value) + "/" + (numbers.size() >= 2 ? std::to_string(target) : std::string("?"));
    // This guards the division below. The text is already set, so the popup still shows v/? for a
    // short list.
    if (target <= 0) {
        out.problem = "MissionValue \"" + missionValue + "\" has no positive count";
        return out;
    }
    // With a target of 10, a value of 12 gives 120, held to 100, while the text stays 12/10.
    out.percent = heldPercent(static_cast<float>(value) / static_cast<float>(target) * 100.f);
    return out;
}

}  // namespace play
