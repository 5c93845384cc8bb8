// The one concrete monster: every behaviour is the base's; the monster factory builds this type.
#pragma once

#include "GUI/Play/Monster/MonsterBase.h"

class MonsterGeneral : public MonsterBase {
public:
    explicit MonsterGeneral(const rapidjson::Value* row) : MonsterBase(row) {}
    bool init() override { return MonsterBase::init(); }
};
