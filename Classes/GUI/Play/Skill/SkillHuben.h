// Tiger dash (skill 1): a child of the hero that carries it forward through the monsters. From the
// effect's "move" event on, every frame moves the hero (and pushes the monsters in the sweep) by
// base speed x speed factor x dt, the factor starting at 4.5 and falling by 6 per second (0.1 per
// 1/60 s, whatever the frame length); every monster the sweep reaches is hit once; a boss in the
// sweep stops the hero and the pushing. "chuxian" is the closing burst over twice the sweep width;
// the hero's "changeeffect" plays the end animation, after which the skill leaves. The HUD's skill
// cards stay off from the dash's start to its end, or until it is taken away early.
#pragma once

#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "GUI/Play/Skill/SkillBase.h"

class SkillHuben : public SkillBase {
public:
    static constexpr float kFadeSeconds = 0.3f;

    SkillHuben() : SkillBase(kSkillHuben) {}
    ~SkillHuben() override;

    bool init() override;
    void showSkillEffect() override;
    void changeSkillEffect() override;
    void delSkillEffect() override;
    void destroySkillEffect() override;
    // The dash, once per frame after "move".
    void update(float dt) override;

    bool isMoving() const { return moving_; }
    float getSpeedFactor() const { return speed_; }
    float getMoveDistance() const { return moved_; }
    std::size_t hitCount() const { return hit_.size(); }

protected:
    void onEffectComplete(int track) override;
    void onEffectEvent(const std::string& name) override;
    // The monsters in the sweep ahead of the hero: a boss stops the dash, each new one is hit once,
    // and while moving they are pushed by the step.
    void sweep(float step);
    // "chuxian": every living monster within twice the sweep width, hit once with the burst's fire.
    void burst();
    bool wasHit(const MonsterBase* monster) const;

    std::vector<float> rates_;           // "EffectRate"
    std::vector<float> perLevel_;        // "AddValuePer"
    std::vector<float> elementalRates_;  // "ElementalRate"
    std::vector<float> distances_;       // "AttackDistance": [0] base speed, [1] sweep width
    std::vector<std::string> names_;     // start, loop, end
    // The monsters already hit; held so that a removed one's address cannot come back as a new monster.
    std::vector<engine::RefPtr<BaseControl>> hit_;
    bool moving_ = false;
    float speed_ = 4.5f;
    float moved_ = 0.0f;
    bool ending_ = false;  // the end animation plays
};
