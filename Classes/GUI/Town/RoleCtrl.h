// One ambient walker of the martial-trial lobby: a hero figure dressed from its `TblRolePool` row
// ("EquipId": mask, weapon, body) that idles and strolls along its lane. Every two seconds it
// decides again (the first frame decides at once), walking at 300 units a second while it walks,
// and turning back at the next decision once it has left the street (0 to three window widths).
// The decisions are the rules of LobbyWalkers.h; draws come from the lrand48 stream. Main thread.
#pragma once

#include "GUI/BaseControl.h"
#include "GUI/Town/LobbyWalkers.h"

class mySpine;

class RoleCtrl : public BaseControl {
public:
    static constexpr int kHolderZ = 1;

    // A walker of the pool row, initialised; null when it cannot be built (no skeleton).
    static RoleCtrl* create(int poolRow);

    explicit RoleCtrl(int poolRow) : poolRow_(poolRow) {}
    bool init() override;
    void update(float dt) override;

    // Shows the status: nothing when it is the current one; otherwise the skeleton is reset and
    // loops "idle", or "walk" facing its way (x scale 1 left, -1 right), at time scale 1.
    void setRoleAnimation(town::ERoleStatus status);
    // One decision from one lrand48 draw (LobbyWalkers' `decideStatus`), then shown.
    void refreshRoleStatus();
    void refreshRolePosition(float dt);
    void setRolePosition(float dx);
    // Dresses the skeleton from the row's "EquipId".
    void setHeroAvatar();

    int getPoolRow() const { return poolRow_; }
    town::ERoleStatus getStatus() const { return status_; }
    float getTimer() const { return timer_; }
    mySpine* getSkeleton() const { return skeleton_; }

private:
    int poolRow_;
    engine::Node* holder_ = nullptr;  // a child at z-order 1 holding the skeleton
    mySpine* skeleton_ = nullptr;     // a child of the holder
    town::ERoleStatus status_ = town::ROLE_IDLE;
    float timer_ = town::kDecisionSeconds;
    float windowWidth_ = 0.f;
};
