/*
 * Picks the design table by item kind and looks the id up in it; the currency kinds and unknown
 * numbers reach the default and give null.
 */
#include "Config/ItemKinds.h"

#include "Config/ConfigDataCenter.h"

namespace logic {

const rapidjson::Value* itemRowOf(int type, int id) {
    ConfigDataCenter* const tables = ConfigDataCenter::instance();
    switch (type) {
        case kItemEquip: return ConfigDataCenter::findRow(tables->equip(), id);
        case kItemPlain: return ConfigDataCenter::findRow(tables->tblItem(), id);
        case kItemStar: return ConfigDataCenter::findRow(tables->tblXingzhouItem(), id);
        default: return nullptr;
    }
}

}  // namespace logic
