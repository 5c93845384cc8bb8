// All service modules the player owns, besides the bag and the battle progress (Bag.h, Battle.h).
// Each module keeps its state in its own unit; this header gathers them for the player.
#pragma once

#include "Logic/PlayerModule.h"
#include "Logic/Login.h"
#include "Logic/Pay.h"
#include "Logic/Rank.h"
#include "Logic/Mail.h"
#include "Logic/Equip.h"
#include "Logic/Xingzhou.h"
#include "Logic/Skill.h"
#include "Logic/Shenqi.h"
#include "Logic/Cook.h"
#include "Logic/MiniGame.h"
#include "Logic/Jiaoyisuo.h"
#include "Logic/Mission.h"
#include "Logic/Achieve.h"
#include "Logic/Role.h"
#include "Logic/Laohun.h"
#include "Logic/Activation.h"
#include "Logic/Rest.h"
#include "Logic/Pet.h"
#include "Logic/BattleResultInfo.h"
