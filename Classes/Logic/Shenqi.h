// The artifact service: the rank and level of every artifact, the carried formation (formation
// row and two carried artifacts) and the carried artifacts' bonus in the total property vector.
// The altar and the formation screen change these through this module, which stores the new
// values at once (the bonus cleared with the old values and added with the new ones, so the total
// changes by exactly the difference) and sends one request; the answers only lower the balances.
// Prices go through the one cost rule (ServiceCosts.h): one not covered refuses the whole request.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

namespace logic {
constexpr int kShenqiCount = 7;
constexpr int kShenqiSlotCount = 3;  // formation row, first and second carried artifact
}  // namespace logic

class Shenqi : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);
    // Each list when it has 7 entries, else seven 0s.
    void initShenqiLevel(const std::vector<int>& ranks, const std::vector<int>& levels);

    // Gouyu and gold taken off, ranks and levels replaced; `req_shenqi_unlock`.
    void reqShenqiUnlock(int gold, int gouyu, const std::vector<int>& ranks, const std::vector<int>& levels);
    // Gold taken off, ranks and levels replaced (the carried bonus follows), n of the material
    // spent; `req_shenqi_upgrade`. `isCarried` is kept for the callers: the bonus is recomputed
    // from the formation either way.
    void reqShenqiUpgrade(int cost, obj_bag_item* material, int n, const std::vector<int>& ranks,
                          const std::vector<int>& levels, bool isCarried);
    // Formation = {formation row or -1, artifact or -1, artifact or -1}, bonus recomputed;
    // `req_shenqi_fiton`. Refused (logged) for a damaged formation.
    void saveShenqiSlot(const std::vector<int>& slots);

    void clearShenqiPropertyValue();
    void refreshShenqiPropertyValue();

private:
    bool validProgress(const std::vector<int>& ranks, const std::vector<int>& levels) const;
    void applyCarried(float sign);
    // Takes the carried bonus off with the old progress and puts it back with the new one.
    void applyProgress(const std::vector<int>& ranks, const std::vector<int>& levels);
};
