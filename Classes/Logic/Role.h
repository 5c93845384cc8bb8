// Head icons and the attribute points.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"

class Role : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    bool getIsLockedHead(int index) const;
    int getUpClickHead(int index) const;
    void setIsLockedHead(int index, int flag);
    void setUpClickHead(int index, int state);
    void initIsLockedHead(const std::vector<int>& list) { lockedHeads_ = list; }
    void initUpClickHead(const std::vector<int>& list) { clickedHeads_ = list; }
    // The player's attribute points = the list when it has 4 entries, else four zeros.
    void initVecAttrPoints(const std::vector<int>& list);
    const std::vector<int>& lockedHeads() const { return lockedHeads_; }
    const std::vector<int>& clickedHeads() const { return clickedHeads_; }

private:
    std::vector<int> lockedHeads_;
    std::vector<int> clickedHeads_;
};
