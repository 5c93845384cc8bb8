/*
 * Builds a GuideItem from one table row and turns the raw texts of its steps into typed values.
 * readGuideItem fills parallel lists in which index i of each list describes step i, and leaves
 * positions, contents and grants as text. The other readers each take one such text and produce a
 * tap target, a swipe path, rewards or a dialogue line. Nothing is kept between calls.
 */
#include "GUI/Start/GameGuideItem.h"

#include <algorithm>

#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "GUI/GameText.h"
#include "Logic/Bag.h"
#include "Logic/Currency.h"

GuideStepKind guideStepKind(int type) {
    struct Entry {
        int type;
        GuideStepKind kind;
    };
    static constexpr Entry kKinds[] = {
        {0, {false, GuideAction::Tap}},
        {1, {false, GuideAction::Swipe}},
        {2, {true, GuideAction::None}},
        {3, {true, GuideAction::Tap}},
    };
    // Type 3 matches the last row and gives dialogue then tap; a type such as 7 or -1 matches no
    // row and falls through to the return below.
    for (const Entry& entry : kKinds) {
        if (entry.type == type) {
            return entry.kind;
        }
    }
    return {true, GuideAction::Swipe};
}

std::vector<std::string> splitGuideText(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    // This guard is the difference from stepLines, which passes the empty text to the same split
    // because it needs one empty entry for the step.
    if (!text.empty()) {
        qel::QelString::split(pieces, text, delimiter);
    }
    return pieces;
}

namespace {

// One entry per line feed: the empty text is one empty line (a step with nothing to say).
std::vector<std::string> stepLines(const std::string& text) {
    std::vector<std::string> lines;
    qel::QelString::split(lines, text, "\n");
    return lines;
}

}  // namespace

bool readGuideItem(int itemId, GuideItem& item) {
    const rapidjson::Value* const row =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblGameGuideItem(), itemId);
    if (row == nullptr) {
        QEL_LOGE("TblGameGuideItem: no row %d", itemId);
        return false;
    }
    // The reset comes after the row check, so a failed read leaves the caller's item untouched.
    item = GuideItem();
    item.id = itemId;
    item.layerAlpha = std::clamp(config::readFloat(row, cols::TblGameGuideItem::LayerAlpha), 0.f, 255.f);
    item.guideId = config::readInt(row, cols::TblGameGuideItem::GameGuideId, -1);
    item.nextId = config::readInt(row, cols::TblGameGuideItem::NextID, -1);
    item.types = readIntList(config::readStr(row, cols::TblGameGuideItem::TypeList));
    item.holes = readIntList(config::readStr(row, cols::TblGameGuideItem::HoleType));
    // Line feeds separate steps here; a "|" inside a line separates parts of one step and stays in
    // the text for the later readers.
    item.positions = stepLines(config::readStr(row, cols::TblGameGuideItem::Position));
    item.dialoguePoints = stepLines(config::readStr(row, cols::TblGameGuideItem::DialogPos));
    item.contents = stepLines(config::readStr(row, cols::TblGameGuideItem::Content));
    item.grants = stepLines(config::readStr(row, cols::TblGameGuideItem::PrepareItem));

    const int switchCount = std::max(0, config::readInt(row, cols::TblGameGuideItem::SwitchCount));
    // With SwitchCount 5 and one list of 4 entries, covered is 4 and the item plays 4 steps; with
    // six entries in every list it still plays 5. Any step index below stepCount is therefore
    // valid in all six lists.
    const std::size_t covered =
        std::min({item.types.size(), item.holes.size(), item.positions.size(), item.dialoguePoints.size(),
                  item.contents.size(), item.grants.size()});
    item.stepCount = std::min(switchCount, static_cast<int>(covered));
    if (item.stepCount < switchCount) {
        QEL_LOGE("TblGameGuideItem %d: SwitchCount %d but its step lists cover %d steps; playing %d", itemId,
                 switchCount, static_cast<int>(covered), item.stepCount);
    }
    return true;
}

bool readTapTarget(const std::string& line, GuideTapTarget& target) {
    // Text that does not open with "{" gives no values and is refused by the size check. "{100,7}"
    // gives window 100 and tag 7; further numbers are ignored.
    const std::vector<int> values = !line.empty() && line.front() == '{' ? readIntList(line) : std::vector<int>();
    if (values.size() < 2) {
        QEL_LOGE("guide tap target \"%s\" is not {window id, tag}", line.c_str());
        return false;
    }
    target.windowId = values[0];
    target.tag = values[1];
    return true;
}

bool readSwipePath(const std::string& line, engine::Vec2& start, engine::Vec2& end) {
    const std::vector<std::string> points = splitGuideText(line, "|");
    // The order of these tests matters: the count must be known before points[1] is read, and
    // front() needs a non-empty string. On refusal start and end keep their old values.
    if (points.size() != 2 || points[0].empty() || points[0].front() != '[' || points[1].empty() ||
        points[1].front() != '[') {
        QEL_LOGE("guide swipe path \"%s\" is not [x,y]|[x,y]", line.c_str());
        return false;
    }
    start = qel::QelUtils::toPoint(points[0].c_str());
    end = qel::QelUtils::toPoint(points[1].c_str());
    return true;
}

std::vector<logic::Reward> readGuideGrants(const std::string& line) {
    std::vector<logic::Reward> rewards;
    if (line.empty() || line == "NA") {
        return rewards;
    }
    for (const std::string& entry : splitGuideText(line, "|")) {
        const std::vector<int> values = readIntList(entry);
        // The type decides how many numbers are required, so it is read first. An entry without
        // numbers counts as non-currency and fails the size check, which protects the indexing
        // below.
        const bool currency =
            !values.empty() && logic::isCurrencyItemType(values[0]);
        if (values.size() < (currency ? 2u : 3u)) {
            QEL_LOGE("guide grant \"%s\" is not {type,id,count}; skipped", entry.c_str());
            continue;
        }
        logic::Reward reward;
        reward.type = values[0];
        // "{2,500}" becomes type 2, id 0, count 500, while "{1,30,5}" becomes type 1, id 30, count
        // 5.
        reward.id = currency ? 0 : values[1];
        reward.count = currency ? values[1] : values[2];
        rewards.push_back(reward);
    }
    return rewards;
}

GuideDialogueLine readDialogueLine(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        QEL_LOGW("guide dialogue line \"%s\" names no portrait", line.c_str());
        return {std::string(), line};
    }
    // Later colons stay in the text: "a:b:c" gives portrait "a" and text "b:c".
    return {line.substr(0, colon), line.substr(colon + 1)};
}
