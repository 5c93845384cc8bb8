#include "GUI/Play/Monster/MonsterBase.h"

#include "GUI/Play/Monster/MonsterHeroPort.h"

namespace {
MonsterHeroPort* g_heroPort = nullptr;
}  // namespace

MonsterBase::MonsterBase(const rapidjson::Value* row) : row_(row) {}

MonsterBase::~MonsterBase() = default;

void MonsterBase::useHeroPort(MonsterHeroPort* port) { g_heroPort = port; }

MonsterHeroPort& MonsterBase::heroPort() { return g_heroPort != nullptr ? *g_heroPort : liveHeroPort(); }

MonsterHeroPort& MonsterBase::hero() const { return g_heroPort != nullptr ? *g_heroPort : liveHeroPort(); }

bool MonsterBase::init() { return BaseControl::init() && row_ != nullptr; }

void MonsterBase::update(float /*dt*/) {}

void MonsterBase::setMonsterState(int state) { state_ = state; }

float MonsterBase::onHitComplete(const play::DamageFloats& /*vector*/, int /*attackerRoleState*/, bool /*critical*/) {
    return 0.0f;
}

void MonsterBase::setMonsterMoveSpeed(float /*factor*/, float /*duration*/) {}

void MonsterBase::setMonsterAttackSpeed_Hero(float /*value*/, float /*duration*/) {}

bool MonsterBase::baseAttackLogic() const { return false; }

bool MonsterBase::skillAttackLogic() const { return false; }

void MonsterBase::setMonsterXuanyun(float /*duration*/) {}

void MonsterBase::setMonsterZhongdu(float /*period*/, int /*ticks*/, float /*percent*/) {}

void MonsterBase::fanshangCallFunc(float /*damage*/) {}

engine::Rect MonsterBase::getBodyRect() const {
    return engine::Rect(getPositionX() - bodySize_.width, getPositionY() - bodySize_.height, bodySize_.width,
                        bodySize_.height);
}
