#include "GUI/Play/Monster/MonsterFactory.h"

MonsterGeneral* MonsterFactory::Create(const rapidjson::Value*) { return nullptr; }
