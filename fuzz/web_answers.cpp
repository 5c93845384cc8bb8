// Answers of the login web service, any bytes: parsed as the HTTP proxy parses them, an object
// goes to the readers of the web login and of the gift-code answer (members of any type or
// length, gifts texts of any form) on a fresh player model, whose bag the gifts then enter.
#include <string>

#include "Engine/Director.h"
#include "Engine/JsonParse.h"
#include "Engine/NotificationCenter.h"
#include "Engine/Ref.h"
#include "FuzzHarness.h"
#include "GUI/Start/GiftRewards.h"
#include "Logic/Bag.h"
#include "Logic/EntityMgr.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "Net/HttpProxy.h"

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    engine::JsonDocument json;
    std::string error;
    if (!json.parse(reinterpret_cast<const char*>(data), size, error) || !json.root().IsObject()) return;
    rapidjson::Document& answer = json.root();

    EntityMgr::destroyInstance();
    engine::NotificationCenter::getInstance()->reset();
    engine::Director::getInstance()->reset();
    Player* const player = EntityMgr::instance()->createPlayer();
    player->getLogin()->loginServerCallback(true, answer, nullptr);

    if (net::jsonInt(answer, "code", -1) == 0) {
        logic::BagGrant grant;
        player->getBag()->grantWhatFits(gift::readGiftRewards(net::jsonText(answer, "gifts")), grant);
    }
    EntityMgr::destroyInstance();
    engine::AutoreleasePool::current().drain();
}
