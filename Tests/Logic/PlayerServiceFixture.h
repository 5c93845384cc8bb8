// The player-model fixture of the achievement, battle, role, rest-stop, pet and mini-game tests: a
// connection that keeps every sent message whole (each request is serialised as the transport
// would send it and read back into a fresh message of its class, so a test reads the fields the
// server would receive), a message box that records its text ids, and small bag helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Logic/MessageRegistry.h"
#include "LogicFixture.h"
#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"

class PlayerServiceFixture : public LogicFixture {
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
            messages.push_back(std::move(copy));
        };
        logic::screenPort().showMessageBox = [this](const char* id) { boxes.push_back(id); };
    }

    // The last sent message, which must be of class T (else the test fails).
    template <class T>
    const T& last() {
        static const T none;
        if (messages.empty()) {
            ADD_FAILURE() << "nothing was sent";
            return none;
        }
        const T* const typed = dynamic_cast<const T*>(messages.back().get());
        if (typed == nullptr) {
            ADD_FAILURE() << "last message is " << messages.back()->PacketName();
            return none;
        }
        return *typed;
    }

    template <class T>
    void deliver(T& answer) {
        ASSERT_TRUE(logic::dispatchReceived(answer)) << answer.PacketName();
    }

    // A plain item stack put into the common bag at `index`.
    obj_bag_item* putPlain(Player& p, int id, int count, int index) {
        auto item = std::make_unique<obj_bag_item>();
        item->index = index;
        item->type = 1;
        item->id = id;
        item->count = count;
        obj_bag_item* const raw = item.get();
        p.getBag()->addBagItem(logic::kBagCommon, std::move(item));
        return raw;
    }

    // Fills `used` slots of the common bag with single pieces of equipment 1001.
    void fillCommonBag(Player& p, int used) {
        for (int i = 0; i < used; ++i) {
            auto item = std::make_unique<obj_bag_item>();
            item->index = i;
            item->type = 0;
            item->id = 1001;
            item->count = 1;
            p.getBag()->addBagItem(logic::kBagCommon, std::move(item));
        }
    }

    std::vector<std::unique_ptr<INetPacket>> messages;
    std::vector<std::string> boxes;
};
