// The player-model fixture for the shop, pay, mail and rank tests: every request the model sends
// is serialised as the transport would send it and read back into a fresh message of its class,
// so a test reads the fields the server receives; the screen hooks of these services are recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Logic/Mail.h"
#include "Logic/MessageRegistry.h"
#include "LogicFixture.h"
#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"

class SentRequests : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        logic::netPort().send = [this](INetPacket& message, bool drop) {
            sent.push_back({message.PacketName(), message.tostring(), drop});
            ByteArray out;
            message.build(out);
            ByteArray in(out.base(), static_cast<int>(out.wr_ptr() - out.base()), ByteArray::ReadOnly{});
            std::unique_ptr<INetPacket> copy = net::createMessage(message.key());
            copy->INetPacket::decode(in);
            copy->decode(in);
            wire.push_back(std::move(copy));
        };
        logic::ScreenPort& screens = logic::screenPort();
        screens.showMessageBox = [this](const char* id) { boxes.push_back(id); };
        screens.showMailForm = [this] { screenCalls.push_back("mail form"); };
        screens.refreshMailContent = [this](int id) { screenCalls.push_back("mail content " + std::to_string(id)); };
        screens.refreshMailAttach = [this](const logic::MailGrant& grant) { grants.push_back(grant); };
        screens.refreshMailList = [this] { screenCalls.push_back("mail list"); };
        screens.showRankForm = [this] { screenCalls.push_back("rank form"); };
        screens.showRoleInfoForm = [this](const obj_rank_playerinfo& profile) {
            screenCalls.push_back("role info " + profile.nickname);
        };
        screens.changeScene = [this](int scene) { screenCalls.push_back("scene " + std::to_string(scene)); };
    }

    // The last sent message as class T (fails the test when it is another class or none).
    template <class T>
    const T& last() {
        static const T none;
        const T* const typed = wire.empty() ? nullptr : dynamic_cast<const T*>(wire.back().get());
        if (typed == nullptr) {
            ADD_FAILURE() << "last message is " << (wire.empty() ? "none" : wire.back()->PacketName());
            return none;
        }
        return *typed;
    }

    template <class T>
    void deliver(T& answer) {
        ASSERT_TRUE(logic::dispatchReceived(answer)) << answer.PacketName();
    }

    obj_bag_item* putItem(Player& p, int type, int id, int count, int index) {
        auto item = std::make_unique<obj_bag_item>();
        item->index = index;
        item->type = type;
        item->id = id;
        item->count = count;
        obj_bag_item* const raw = item.get();
        p.getBag()->addBagItem(type == 4 ? logic::kBagStar : logic::kBagCommon, std::move(item));
        return raw;
    }

    // Fills the common bag from index `first` with `n` single pieces of equipment 1001.
    void fillCommonBag(Player& p, int n, int first = 0) {
        for (int i = 0; i < n; ++i) {
            putItem(p, 0, 1001, 1, first + i);
        }
    }

    std::vector<std::unique_ptr<INetPacket>> wire;
    std::vector<std::string> boxes;
    std::vector<std::string> screenCalls;
    std::vector<logic::MailGrant> grants;
};
