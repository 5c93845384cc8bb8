/*
 * Turns a table row into an initialised, autoreleased monster; a bad row and a failed
 * initialisation both end in the same log line and a null result.
 */
#include "GUI/Play/Monster/MonsterFactory.h"

#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "GUI/Play/Monster/MonsterGeneral.h"

namespace {

constexpr int kNoMonster = -1;

MonsterGeneral* fail() {
    QEL_LOGE("%s function:%s line:%d", "Classes/GUI/Play/Monster/MonsterFactory", "Create", 33);
    return nullptr;
}

}  // namespace

MonsterGeneral* MonsterFactory::Create(const rapidjson::Value* row) {
    // The default is the refusal value itself, so a row without a readable ID is refused like one
    // that holds -1.
    if (row == nullptr || config::readInt(row, cols::TblMonsters::ID, kNoMonster) == kNoMonster) {
        return fail();
    }
    MonsterGeneral* const monster = new MonsterGeneral(row);
    if (!monster->init()) {
        // Gives up the creation reference, since the monster has not reached the autorelease pool
        // yet.
        monster->release();
        return fail();
    }
    monster->autorelease();
    return monster;
}
