#include "Logic/Laohun.h"

#include <algorithm>

#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"

void Laohun::initCurrLaohunValue(const std::vector<int>& list) { player_.soulStones = logic::exactOr(list, 11, 0); }
