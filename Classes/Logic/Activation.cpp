/*
 * Turns a list of gifts into bag contents and one report to the server. The bag stores what it can
 * and fills a grant; that grant is the source of the request, so storing has to come before
 * sending.
 */
#include "Logic/Activation.h"

#include "Logic/Bag.h"
#include "Logic/GrantPayload.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

void Activation::reqActivationSave(int gouyu, int gold, int daibi, const std::vector<obj_bag_keyValue>& changesA,
                                   const std::vector<obj_bag_keyValue>& changesB,
                                   const std::vector<obj_bag_keyValue>& changesC) {
    req_activation_save message;
    logic::putGrant(message, {gold, gouyu, daibi, changesA, changesB, changesC});
    logic::net_calls::send(message, false);
}

logic::BagGrant Activation::saveGifts(const std::vector<logic::Reward>& gifts) {
    logic::BagGrant grant;
    player_.getBag()->grantWhatFits(gifts, grant);
    // The third change list stays empty, as a grant touches only the common and star-item bags.
    reqActivationSave(grant.gouyu, grant.gold, grant.daibi, grant.commonChanges, grant.starChanges, {});
    return grant;
}
