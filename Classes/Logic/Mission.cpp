#include "Logic/Mission.h"

#include <algorithm>

#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"

int Mission::getMissionItemStatus(int index) const { return logic::valueAt(states_, index); }
int Mission::getMissionItemValue(int index) const { return logic::valueAt(values_, index); }
