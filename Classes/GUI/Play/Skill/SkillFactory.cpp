/*
 * Picks a skill class by id, initialises the object and hands it over under reference counting.
 * Create rejects the none id, constructs through newSkill, runs init, and then either releases the
 * object or autoreleases it. Both failure exits go through failed, so the log shows the same line
 * constant for either cause.
 */
#include "GUI/Play/Skill/SkillFactory.h"

#include "Engine/Log.h"
#include "GUI/Play/Skill/SkillBinghunti.h"
#include "GUI/Play/Skill/SkillDuyan.h"
#include "GUI/Play/Skill/SkillGeneral.h"
#include "GUI/Play/Skill/SkillGuinu.h"
#include "GUI/Play/Skill/SkillHuben.h"
#include "GUI/Play/Skill/SkillHuochan.h"
#include "GUI/Play/Skill/SkillLeiyou.h"
#include "GUI/Play/Skill/SkillLeizang.h"
#include "GUI/Play/Skill/SkillShihunlian.h"
#include "GUI/Play/Skill/SkillShuangzhan.h"
#include "GUI/Play/Skill/SkillXieshenti.h"
#include "GUI/Play/Skill/SkillYanpo.h"

namespace {

// The line the factory reports a skill it could not make with.
constexpr int kFailureLine = 65;

SkillBase* newSkill(EGameSkillID id) {
    switch (id) {
        case kSkillYanpo: return new SkillYanpo();
        case kSkillHuben: return new SkillHuben();
        case kSkillShihunlian: return new SkillShihunlian();
        case kSkillShuangzhan: return new SkillShuangzhan();
        case kSkillBinghunti: return new SkillBinghunti();
        case kSkillDuyan: return new SkillDuyan();
        case kSkillLeizang: return new SkillLeizang();
        case kSkillXieshenti: return new SkillXieshenti();
        case kSkillHuochan: return new SkillHuochan();
        case kSkillGuinu: return new SkillGuinu();
        case kSkillLeiyou: return new SkillLeiyou();
        // The general class has no id of its own and must be given one; the other classes pass
        // theirs to the base in their constructors.
        default: return new SkillGeneral(id);
    }
}

SkillBase* failed() {
    QEL_LOGE("%s function:%s line:%d", "Classes/GUI/Play/Skill/SkillFactory", "Create", kFailureLine);
    return nullptr;
}

}  // namespace

SkillBase* SkillFactory::Create(const EGameSkillID& id) {
    if (id == kSkillNone) return failed();
    SkillBase* const skill = newSkill(id);
    if (!skill->init()) {
        skill->release();
        return failed();
    }
    // The creation reference goes to the autorelease pool, so a caller that wants to keep the
    // skill has to retain it or add it to a parent.
    skill->autorelease();
    return skill;
}
