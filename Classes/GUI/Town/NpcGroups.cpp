/*
 * Builds an NpcGroup from one table row by cutting its text columns into lists and joining them
 * again by index. The NPCID column sets how many NPCs are tried; the other columns are read at the
 * same index, and a short one yields default values, not an error. A missing row is logged and
 * gives a group without NPCs.
 */
#include "GUI/Town/NpcGroups.h"

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "GUI/FormKit.h"
#include "GUI/Town/TownRules.h"

namespace town {

namespace {

// The delimiter belongs to the column, a comma, a bar or a newline, and must match how the table
// text is written.
template <class Column>
std::vector<std::string> piecesOf(const rapidjson::Value* row, Column column, const char* delimiter) {
    return formkit::splitList(config::readStr(row, column), delimiter);
}

// Each piece gives one number, since atoi turns text without a leading number into 0.
std::vector<int> numbersOf(const std::vector<std::string>& pieces) {
    std::vector<int> numbers;
    numbers.reserve(pieces.size());
    for (const std::string& piece : pieces) {
        numbers.push_back(std::atoi(piece.c_str()));
    }
    return numbers;
}

// Missing and blank pieces both come back empty, so one test covers them. The static string keeps
// the returned reference valid when the index is out of range.
const std::string& pieceAt(const std::vector<std::string>& pieces, std::size_t i) {
    static const std::string kNone;
    return i < pieces.size() ? pieces[i] : kNone;
}

}  // namespace

NpcGroup readNpcGroup(int group) {
    NpcGroup result;
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->npcs(), group);
    if (row == nullptr) {
        QEL_LOGE("TblNPC: no group %d; it shows no NPC", group);
        return result;
    }
    result.image = config::readStr(row, cols::TblNPC::NPCImg);
    result.leftHints = numbersOf(piecesOf(row, cols::TblNPC::leftTipsId, ","));
    result.rightHints = numbersOf(piecesOf(row, cols::TblNPC::rightTipsId, ","));
    const std::vector<std::string> tags = piecesOf(row, cols::TblNPC::NPCID, ",");
    const std::vector<std::string> animations = piecesOf(row, cols::TblNPC::NPCAniID, ",");
    const std::vector<std::string> shows = piecesOf(row, cols::TblNPC::NPCShowAniID, ",");
    const std::vector<std::string> scales = piecesOf(row, cols::TblNPC::NPCAniScale, ",");
    const std::vector<std::string> positions = piecesOf(row, cols::TblNPC::NPCPos, "|");
    const std::vector<std::string> sizes = piecesOf(row, cols::TblNPC::NPCSize, "|");
    const std::vector<std::string> nameImages = piecesOf(row, cols::TblNPC::NPCNameImg, "\n");
    const std::vector<std::string> namePositions = piecesOf(row, cols::TblNPC::NPCNamePos, "\n");
    const std::vector<std::string> hints = piecesOf(row, cols::TblNPC::currTipsId, ",");
    const std::vector<std::string> names = piecesOf(row, cols::TblNPC::NPCName, "|");
    for (std::size_t i = 0; i < tags.size(); ++i) {
        TownNpc npc;
        npc.tag = std::atoi(tags[i].c_str());
        // i counts table entries, including those left out, so a dropped NPC still uses up a place
        // but doesn't shift the others. With tags "3,-1,5" and room for three, tag 5 still reads
        // its columns at index 2, though it is stored second.
        if (i >= static_cast<std::size_t>(kMaxNpcsPerGroup) || npc.tag < 0 || npc.tag >= kNpcTagCount) {
            QEL_LOGE("TblNPC %d: NPC %zu (tag %s) has no place or no tag 0..11; left out", group, i, tags[i].c_str());
            continue;
        }
        // Indexing the list directly is allowed only after pieceAt returned text, which proves i
        // is in range. -1 marks a missing animation, as 0 can be a real value in the table.
        npc.animation = pieceAt(animations, i).empty() ? -1 : std::atoi(animations[i].c_str());
        npc.showAnimation = pieceAt(shows, i).empty() ? -1 : std::atoi(shows[i].c_str());
        const float scale = pieceAt(scales, i).empty() ? 1.f : static_cast<float>(std::atof(scales[i].c_str()));
        // Zero, negative and unreadable scales (atof gives 0) become 1, while "0.8" is kept.
        npc.scale = scale > 0.f ? scale : 1.f;
        npc.position = qel::QelUtils::toPoint(pieceAt(positions, i));
        npc.size = qel::QelUtils::toSize(pieceAt(sizes, i));
        npc.nameImage = pieceAt(nameImages, i).empty() ? std::string("NA") : nameImages[i];
        npc.namePosition = qel::QelUtils::toPoint(pieceAt(namePositions, i));
        npc.hint = pieceAt(hints, i).empty() ? -1 : std::atoi(hints[i].c_str());
        npc.name = pieceAt(names, i);
        result.npcs.push_back(npc);
    }
    return result;
}

}  // namespace town
