#include "GUI/Play/Monster/MonsterHeroPort.h"

namespace {

// Until the battle's hero is reachable: no hero on the field.
class NoHeroPort final : public MonsterHeroPort {
public:
    bool exists() const override { return false; }
    bool isAlive() const override { return false; }
    engine::Vec2 position() const override { return {}; }
    engine::Size bodySize() const override { return {}; }
    const std::vector<float>& properties() const override { return empty_; }
    const std::vector<float>& setBonus() const override { return empty_; }
    float hp() const override { return 0.0f; }
    float hurt(int, const play::DamageInts&, int, bool, int) override { return 0.0f; }
    void reduceAttack(float, float) override {}
    void reduceDefence(int, float, float) override {}
    void stun(float) override {}
    void knockBack() override {}

private:
    std::vector<float> empty_;
};

}  // namespace

MonsterHeroPort& liveHeroPort() {
    static NoHeroPort port;
    return port;
}
