// The fixture of every service test: the player-model fixture plus a connection that keeps each
// sent message whole (serialised as the transport would send it and read back into a fresh
// message of its class, so a test reads the fields the server receives), a message box and the
// mail, ranking and scene hooks that record what they are asked, and small bag helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Logic/Bag.h"
#include "Logic/Mail.h"
#include "Logic/Rank.h"
#include "Logic/MessageRegistry.h"
#include "LogicFixture.h"
#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"

class ServiceFixture : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        logic::netPort().send = [this](INetPacket& message, bool drop) {
            sent.push_back({message.PacketName(), message.tostring(), drop});
            wire.push_back(readBack(message));
        };
        logic::ScreenPort& screens = logic::screenPort();
        screens.showMessageBox = [this](const char* id) { boxes.push_back(id); };
        screens.showMessageBoxWith = [this](const char* id, const std::string& arg) {
            boxes.push_back(std::string(id) + ": " + arg);
        };
        // The screens the answers open or refresh, as the events tell them.
        screenRecorder.observe(WINDOW_DATA_ARRIVED, [this](const WindowData& data) {
            if (data.windowId == WINDOW_MAIL) {
                screenCalls.push_back("mail form");
            } else if (data.windowId == WINDOW_RANK) {
                screenCalls.push_back("rank form");
            } else if (data.windowId == WINDOW_PLAYER_INFO) {
                const obj_rank_playerinfo* const profile = player().getRank()->findPlayerInfoByIndex(data.index);
                screenCalls.push_back("role info " + (profile != nullptr ? profile->nickname : std::string("?")));
            }
        });
        screenRecorder.observe(MAIL_CONTENT_ARRIVED,
                             [this](const int& id) { screenCalls.push_back("mail content " + std::to_string(id)); });
        screenRecorder.observe(MAIL_ATTACHMENTS_TAKEN, [this](const logic::MailGrant& grant) { grants.push_back(grant); });
        screenRecorder.observe(MAIL_LIST_CHANGED, [this] { screenCalls.push_back("mail list"); });
        screens.changeScene = [this](int scene) { screenCalls.push_back("scene " + std::to_string(scene)); };
    }

    // The last sent message, which must be of class T (else the test fails).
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

    // The last sent message of class T (else the test fails).
    template <class T>
    const T& lastOf() {
        static const T none;
        for (auto it = wire.rbegin(); it != wire.rend(); ++it) {
            if (const T* const typed = dynamic_cast<const T*>(it->get())) {
                return *typed;
            }
        }
        ADD_FAILURE() << "no message of the class was sent";
        return none;
    }

    template <class T>
    void deliver(T& answer) {
        ASSERT_TRUE(logic::dispatchReceived(answer)) << answer.PacketName();
    }

    // Puts an item into a list with the given index and returns it.
    static obj_bag_item* putItem(Player& p, int bagType, int index, int type, int id, int count = 1, int level = 0) {
        logic::BagItemPtr item = std::make_unique<obj_bag_item>();
        item->index = index;
        item->type = type;
        item->id = id;
        item->count = count;
        item->level = level;
        obj_bag_item* const raw = item.get();
        p.getBag()->addBagItem(bagType, std::move(item));
        return raw;
    }

    // Fills the common bag from index `first` with `n` single pieces of equipment 1001.
    static void fillCommonBag(Player& p, int n, int first = 0) {
        for (int i = 0; i < n; ++i) {
            putItem(p, logic::kBagCommon, first + i, logic::kItemEquip, 1001);
        }
    }

    std::vector<std::unique_ptr<INetPacket>> wire;
    std::vector<std::string> boxes;
    std::vector<std::string> screenCalls;
    std::vector<logic::MailGrant> grants;
    // The screens' events of the services (the base fixture observes the title screen's).
    NotificationObservers screenRecorder;

private:
    static std::unique_ptr<INetPacket> readBack(INetPacket& message) {
        ByteArray out;
        message.build(out);
        ByteArray in(out.base(), static_cast<int>(out.wr_ptr() - out.base()), ByteArray::ReadOnly{});
        std::unique_ptr<INetPacket> copy = net::createMessage(message.key());
        try {
            copy->INetPacket::decode(in);
            copy->decode(in);
        } catch (const char*) {
            ADD_FAILURE() << message.PacketName() << " does not read back";
        }
        return copy;
    }
};
