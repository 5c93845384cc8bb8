// The rest stop between levels: the record of the running random event and the requests that
// report what the rest stop's NPCs did (a reward, a sale to the buyer, a material for the scout, a
// purchase from the wandering merchant, a paid recovery, a new random event). The rest-stop
// screens decide the outcomes and change the bag; the merchant's gold and the recovery's daibi are
// taken off here, every gain arrives with its answer.
//
// A random event raises or lowers one hero property for a number of settled battles. The record
// holds {property index, amount, remaining count}; the amount is the change actually made to the
// total property vector, so ending the event takes back exactly what it added.
#pragma once

#include <vector>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Rest : public PlayerModule {
public:
    using PlayerModule::PlayerModule;

    // Its part of the login answer.
    void fillLoginInfo(const ack_login_info& info);

    // {property index, amount, remaining count}, or empty when no event runs.
    std::vector<int> randomEventRecord;

    // --- requests ---
    void reqRestRewardJiangli(int gold, int gouyu, const obj_bag_keyValue& change);
    void reqRestShougouSell(int gold, const obj_bag_keyValue& change);
    void reqRestChihou(const obj_bag_keyValue& change);
    // Takes the daibi cost off, then sends it with the current blood; false (nothing sent) when the
    // cost is negative or not covered.
    bool reqRestHuifu(int daibi);
    // Takes the gold cost off, then sends it with the bought item's change; false likewise.
    bool reqRestLiulangzheBuy(int gold, const obj_bag_keyValue& change);
    void reqRestRandomEventRec();

    // --- random events ---
    // The event rounding of a product: [0, 1) gives 1, (-1, 0) gives -1, else truncation.
    static int eventRounding(float product);
    // A new event of `value` (a fraction of the matching base property) on property `index` for
    // `count` battles: a running event ends first; blood (index 0) heals or hurts at once and
    // makes no record; attacks (1, 6-9) and defences (2, 10-13) change the total property vector,
    // never below 0, the record keeps the change made, and the record is sent. Returns the amount
    // applied (0 when the index names no such property).
    int applyRandomEvent(int index, float value, int count);
    // Ages the running event: with `force` it ends at once; without `hold` its count falls by 1
    // and it ends when the count reaches 0. Ending takes the recorded amount off its property and
    // empties the record.
    void calcRandomEventRec(bool hold, bool force);

private:
    void endRandomEvent();
};
