// Builds the battle's monsters from rows of a monster table: the one concrete monster class,
// initialised from the row, handed to the autorelease pool. A row whose "ID" is -1, a missing
// row or a monster whose initialisation fails gives no monster (an assertion line in the log).
// The map adds what it gets to its role layer and the object list. Main thread only.
#pragma once

#include <rapidjson/document.h>

#include "Common/Singleton.h"
#include "Engine/Ref.h"

class MonsterGeneral;

class MonsterFactory : public qel::Singleton<MonsterFactory, engine::Ref> {
public:
    // The monster of the row (autoreleased), or null.
    MonsterGeneral* Create(const rapidjson::Value* row);

private:
    friend class qel::Singleton<MonsterFactory, engine::Ref>;
    MonsterFactory() = default;
};
