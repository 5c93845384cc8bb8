// The player model with a hero whose total equals its base vector at full blood, a fake message
// box that records its text ids, and copies of every message the model sends so that a test can
// read the fields of the last one of a class.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LogicFixture.h"
#include "Logic/Bag.h"
#include "Logic/HeroProperties.h"
#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"

class ServiceFixture : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        logic::screenPort().showMessageBox = [this](const char* id) { boxes.push_back(id); };
        logic::netPort().send = [this](INetPacket& message, bool drop) {
            sent.push_back({message.PacketName(), message.tostring(), drop});
            packets.push_back(copyOf(message));
        };
        hero = &player();
        hero->refreshVecTotalHeroProperty({});
        hero->curBlood = hero->totalProperty[0];
        hero->gold = 10000;
        hero->gouyu = 1000;
        hero->daibi = 100;
    }

    // The last sent message of the class, or null.
    template <class T>
    const T* last() const {
        for (auto it = packets.rbegin(); it != packets.rend(); ++it) {
            if (const T* const typed = dynamic_cast<const T*>(it->get())) {
                return typed;
            }
        }
        return nullptr;
    }

    Bag& bag() { return *hero->getBag(); }

    // Puts an item into a list with the given index and returns it.
    obj_bag_item* put(int bagType, int index, int type, int id, int count = 1, int level = 0) {
        logic::BagItemPtr item = std::make_unique<obj_bag_item>();
        item->index = index;
        item->type = type;
        item->id = id;
        item->count = count;
        item->level = level;
        obj_bag_item* const raw = item.get();
        bag().addBagItem(bagType, std::move(item));
        return raw;
    }

    // Fills the common bag with `n` pieces of equipment 1001 at indexes 0..n-1.
    void fillCommonBag(int n) {
        for (int i = 0; i < n; ++i) {
            put(logic::kBagCommon, i, logic::kItemEquip, 1001);
        }
    }

    float total(int index) const { return hero->totalProperty[static_cast<std::size_t>(index)]; }

    Player* hero = nullptr;
    std::vector<std::string> boxes;
    std::vector<std::unique_ptr<INetPacket>> packets;

private:
    static std::unique_ptr<INetPacket> copyOf(INetPacket& message) {
        ByteArray bytes;
        message.build(bytes);
        std::unique_ptr<INetPacket> copy = net::createMessage(message.key());
        try {
            bytes.rd_ptr(12);  // the header: reserved word, main id, sub id
            copy->decode(bytes);
        } catch (const char*) {
            ADD_FAILURE() << message.PacketName() << " does not read back";
        }
        return copy;
    }
};
