// The payload of a request that reports a grant to the game server: the gold, gouyu and daibi
// gained and the changed slots of the common bag, the star-item bag and a third list. Every such
// request is filled by `putGrant`, which writes each part into the request's field of that part
// (`gold_gain`, `gouyu_gain`, `daibi_gain`, `common_changes`, `star_changes`, `extra_changes`).
// A part the request has no field for must be empty: a gain or a change that would be dropped on
// the way is logged as an error instead of vanishing unseen.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "Net/NetRecords.h"

namespace logic {

struct GrantPayload {
    int gold = 0;
    int gouyu = 0;
    int daibi = 0;
    std::vector<obj_bag_keyValue> commonChanges;
    std::vector<obj_bag_keyValue> starChanges;
    std::vector<obj_bag_keyValue> extraChanges;
};

// Logs that a request cannot carry a part of its grant.
void logUncarriedGrantPart(const char* message, const char* part);

namespace grant_fields {
#define QEL_GRANT_FIELD(field)                                                                       \
    template <class M, class = void>                                                                 \
    struct has_##field : std::false_type {};                                                         \
    template <class M>                                                                               \
    struct has_##field<M, std::void_t<decltype(std::declval<M&>().field)>> : std::true_type {};     \
    template <class M, class V>                                                                      \
    void put_##field(M& message, V&& value, bool given) {                                            \
        if constexpr (has_##field<M>::value) {                                                       \
            message.field = std::forward<V>(value);                                                  \
        } else if (given) {                                                                          \
            logUncarriedGrantPart(message.PacketName(), #field);                                     \
        }                                                                                            \
    }
QEL_GRANT_FIELD(gold_gain)
QEL_GRANT_FIELD(gouyu_gain)
QEL_GRANT_FIELD(daibi_gain)
QEL_GRANT_FIELD(common_changes)
QEL_GRANT_FIELD(star_changes)
QEL_GRANT_FIELD(extra_changes)
#undef QEL_GRANT_FIELD
}  // namespace grant_fields

template <class Message>
void putGrant(Message& message, GrantPayload grant) {
    using namespace grant_fields;
    put_gold_gain(message, grant.gold, grant.gold != 0);
    put_gouyu_gain(message, grant.gouyu, grant.gouyu != 0);
    put_daibi_gain(message, grant.daibi, grant.daibi != 0);
    const bool common = !grant.commonChanges.empty();
    const bool star = !grant.starChanges.empty();
    const bool extra = !grant.extraChanges.empty();
    put_common_changes(message, std::move(grant.commonChanges), common);
    put_star_changes(message, std::move(grant.starChanges), star);
    put_extra_changes(message, std::move(grant.extraChanges), extra);
}

}  // namespace logic
