#include "Logic/Role.h"

#include <algorithm>

#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"

bool Role::getIsLockedHead(int index) const { return index < 1 || logic::valueAt(lockedHeads_, index) != 0; }
int Role::getUpClickHead(int index) const { return logic::valueAt(clickedHeads_, index); }
void Role::setIsLockedHead(int index, int flag) { logic::setValueAt(lockedHeads_, index, flag); }
void Role::setUpClickHead(int index, int state) { logic::setValueAt(clickedHeads_, index, state); }
void Role::initVecAttrPoints(const std::vector<int>& list) { player_.attrPoints = logic::exactOr(list, 4, 0); }
