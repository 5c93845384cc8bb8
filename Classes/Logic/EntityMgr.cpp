/*
 * Creates the player once and releases it on `clearPlayer` or with the manager.
 */
#include "Logic/EntityMgr.h"

#include "Logic/Player.h"

EntityMgr::~EntityMgr() { clearPlayer(); }

Player* EntityMgr::createPlayer(const Player* tablesFrom) {
    if (player_ == nullptr) {
        player_ = new Player();
        player_->init(tablesFrom);
    }
    return player_;
}

void EntityMgr::clearPlayer() {
    // Forgotten before the release, so code that runs during the player's destruction gets null
    // from `getPlayer`.
    Player* const doomed = player_;
    player_ = nullptr;
    if (doomed != nullptr) {
        doomed->release();
    }
}
