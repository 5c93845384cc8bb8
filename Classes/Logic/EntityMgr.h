// The owner of the one player model. The logo screen creates the player when it opens; every
// other part of the game reaches the player through here.
#pragma once

#include "Common/Singleton.h"
#include "Engine/Ref.h"

class Player;

class EntityMgr : public qel::Singleton<EntityMgr, engine::Ref> {
public:
    ~EntityMgr() override;
    // Creates and initialises the player on the first call (sharing the table parts of
    // `tablesFrom`, see `Player::init`); every call returns it.
    Player* createPlayer(const Player* tablesFrom = nullptr);
    // The player, or null before `createPlayer`.
    Player* getPlayer() const { return player_; }
    // Releases the player and forgets it.
    void clearPlayer();
    // The player of the running game; null when there is no manager (none is made for the
    // question) or no player yet.
    static Player* currentPlayer() { return hasInstance() ? instance()->getPlayer() : nullptr; }

private:
    friend class qel::Singleton<EntityMgr, engine::Ref>;
    EntityMgr() = default;
    Player* player_ = nullptr;
};
