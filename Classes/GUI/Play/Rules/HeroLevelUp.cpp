/*
 * Climbs one level at a time on local copies of level and EXP, which are written back once the
 * loop ends, while free points go to the player at each step. With needs of 100 and 150, an EXP of
 * 270 gives two levels and leaves 20.
 */
#include "GUI/Play/Rules/HeroLevelUp.h"

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "GUI/Notifications.h"
#include "Logic/IndexedValues.h"
#include "Logic/Player.h"
#include "Sound/SoundManage.h"

namespace play {

int calcHeroLevelAndEXP(Player& player, int gain) {
    const rapidjson::Document& table = ConfigDataCenter::instance()->tblHeroLevel();
    int level = player.level;
    int exp = logic::clampToInt(static_cast<long long>(player.exp) + gain);
    int gained = 0;
    for (;;) {
        const int next = level + 1;
        const rapidjson::Value* const row = ConfigDataCenter::findRow(table, next);
        const int need = config::readInt(row, cols::TblHeroLevel::NeedExperience);
        // A need of 0 must stop the loop, because paying nothing would let the hero climb for
        // free.
        if (row == nullptr || need <= 0) {
            QEL_LOGE("TblHeroLevel: level %d has no usable row; the hero stays at %d", next, level);
            break;
        }
        // Tested before the EXP comparison, so at level 99 the EXP is set to row 100's need
        // whatever the gain.
        if (next >= kHeroMaxLevel + 1) {
            level = kHeroMaxLevel;
            exp = need;
            break;
        }
        if (exp < need) {
            break;
        }
        player.freePoints = logic::clampToInt(static_cast<long long>(player.freePoints) +
                                               config::readInt(row, cols::TblHeroLevel::AddAttrPoints));
        SoundManage::instance()->playSound("role_sound_grade");
        level = next;
        exp -= need;
        ++gained;
    }
    player.level = level;
    player.exp = exp;
    if (gained > 0) {
        notify::post(NOTIFY_HEROUPLEVEL_EFFECT);
    }
    return gained;
}

}  // namespace play
