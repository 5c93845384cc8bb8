// The shape of the catalogue as the protocol defines it: 197 classes in 22 groups with unique keys
// and names, 96 requests, 96 answers and 5 notices (which 73 the client decodes is the registry's,
// see the handler tests), answers right after their requests, the result code first, and lookups
// by key and name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"
#include "Net/NetRecords.h"
#include "Net/WireCodec.h"

namespace {

using net::MessageInfo;
using net::MessageKind;

// Cuts at the first underscore, so later ones stay: "req_basecfg_GameGuideStatus" gives
// "basecfg_GameGuideStatus". A name without an underscore comes back whole.
std::string suffixOf(const std::string& name) { return name.substr(name.find('_') + 1); }

// Groups whose sub ids start at 1 and alternate between request and answer; the others count from
// 0. Some numbers in the range have no group, which does no harm because the ids passed in come
// from the catalogue.
bool pairedGroup(int mainId) { return mainId == 5 || (mainId >= 11 && mainId <= 32); }

TEST(Catalogue, HasEveryClassOnceWithItsKindAndDirection) {
    const auto catalogue = net::messageCatalogue();
    EXPECT_EQ(catalogue.size(), 197u);

    std::set<std::int32_t> keys;
    std::set<std::string> names;
    std::set<int> groups;
    std::map<MessageKind, int> kinds;
    // Lies below every valid key, so the first entry passes the order check. That check is strict,
    // so equal neighbours fail it too.
    std::int32_t previousKey = -1;
    for (const MessageInfo& info : catalogue) {
        // The group sits in the high 16 bits: group 20 with sub id 4 gives 20 * 65536 + 4 =
        // 1310724.
        EXPECT_EQ(info.key, (info.mainId << 16) | info.subId) << info.name;
        EXPECT_GT(info.key, previousKey) << info.name << " is out of key order";
        previousKey = info.key;
        keys.insert(info.key);
        names.insert(info.name);
        groups.insert(info.mainId);
        ++kinds[info.kind];

        const std::string name = info.name;
        const std::string prefix = name.substr(0, name.find('_') + 1);
        const MessageKind expected = prefix == "req_" ? MessageKind::Request
                                     : prefix == "ack_" ? MessageKind::Answer
                                                        : MessageKind::Notice;
        // The choice above treats an unknown prefix as a notice, so the prefix itself has to be
        // checked as well.
        EXPECT_TRUE(prefix == "req_" || prefix == "ack_" || prefix == "notify_") << name;
        EXPECT_EQ(info.kind, expected) << name;
        // Just the request and answer heartbeats go both ways; notify_heartbeat is expected to go
        // to the client like the other notices.
        const bool heartbeat = name == "req_heartbeat" || name == "ack_heartbeat";
        const net::Direction direction = heartbeat                          ? net::Direction::Both
                                         : info.kind == MessageKind::Request ? net::Direction::ToServer
                                                                             : net::Direction::ToClient;
        EXPECT_EQ(info.direction, direction) << name;
    }
    // A set drops repeats, so reaching the full 197 proves that no key or name occurs twice.
    EXPECT_EQ(keys.size(), 197u);
    EXPECT_EQ(names.size(), 197u);
    EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4, 5, 6, 11, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
    EXPECT_EQ(kinds[MessageKind::Request], 96);
    EXPECT_EQ(kinds[MessageKind::Answer], 96);
    EXPECT_EQ(kinds[MessageKind::Notice], 5);
}

TEST(Catalogue, NumbersGroupsAsTheProtocolDoes) {
    // Keeps pointers to the catalogue's entries in catalogue order, so an entry's position in its
    // vector can be compared with its sub id.
    std::map<int, std::vector<const MessageInfo*>> byGroup;
    for (const MessageInfo& info : net::messageCatalogue()) byGroup[info.mainId].push_back(&info);

    for (const auto& [mainId, members] : byGroup) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const MessageInfo& info = *members[i];
            if (!pairedGroup(mainId)) {
                EXPECT_EQ(info.subId, static_cast<int>(i)) << info.name << ": numbered from 0";
                continue;
            }
            // Requests at odd sub ids 1, 3, 5 ..., each answered by the ack_ of its suffix at sub + 1.
            if (i % 2 == 0) {
                // Even positions must be requests, and each checks the entry after it; odd
                // positions are covered that way. In group 20, position 2 is req_equip_strengthen
                // at sub id 3 and position 3 its answer at 4.
                EXPECT_EQ(info.kind, MessageKind::Request) << info.name;
                EXPECT_EQ(info.subId, static_cast<int>(i) + 1) << info.name;
                // Has to stop the test here, as the next line would otherwise read past the end of
                // the group.
                ASSERT_LT(i + 1, members.size()) << info.name << " has no answer";
                const MessageInfo& answer = *members[i + 1];
                EXPECT_EQ(answer.kind, MessageKind::Answer) << answer.name;
                EXPECT_EQ(answer.subId, info.subId + 1) << answer.name;
                EXPECT_EQ(suffixOf(answer.name), suffixOf(info.name)) << answer.name;
            }
        }
    }
    // Outside the paired groups every answer still shares its request's suffix, one sub id later.
    for (const MessageInfo& info : net::messageCatalogue()) {
        if (info.kind != MessageKind::Answer) continue;
        // Goes from answer to request, the opposite way to the loop above, so an answer without a
        // request is caught in the unpaired groups too.
        const MessageInfo* request = net::findMessageByName("req_" + suffixOf(info.name));
        ASSERT_NE(request, nullptr) << info.name;
        EXPECT_EQ(request->mainId, info.mainId) << info.name;
        EXPECT_EQ(request->subId + 1, info.subId) << info.name;
    }
}

TEST(Catalogue, ResultCodeComesFirst) {
    // These four have no result code. The other two notices do and are checked like answers.
    const std::set<std::string> noResult = {"ack_heartbeat", "notify_disconnect_tip", "notify_refresh",
                                            "notify_heartbeat"};
    for (const MessageInfo& info : net::messageCatalogue()) {
        if (info.kind == MessageKind::Request) continue;
        if (noResult.count(info.name) != 0) continue;
        ASSERT_GE(info.fieldCount, 1) << info.name;
        EXPECT_STREQ(info.fields[0].name, "result") << info.name;
        EXPECT_EQ(info.fields[0].type, net::WireType::Int32) << info.name;
        // The name may not come back later in the class, or it would be unclear which field is the
        // code.
        for (int i = 1; i < info.fieldCount; ++i) EXPECT_STRNE(info.fields[i].name, "result") << info.name;
    }
    const MessageInfo* tip = net::findMessageByName("notify_disconnect_tip");
    ASSERT_EQ(tip->fieldCount, 1);
    EXPECT_EQ(tip->fields[0].type, net::WireType::String);
    EXPECT_EQ(net::findMessageByName("ack_heartbeat")->fieldCount, 0);
    EXPECT_EQ(net::findMessageByName("ack_login_info")->fieldCount, 71);
}

TEST(Catalogue, FieldNamesAreUniqueWithinAClassAndOnlyTheSignatureAndOrderIdAreSecret) {
    std::set<std::string> secrets;
    for (const MessageInfo& info : net::messageCatalogue()) {
        std::set<std::string> fields;
        for (int i = 0; i < info.fieldCount; ++i) {
            // insert reports false in second when the name is already there.
            EXPECT_TRUE(fields.insert(info.fields[i].name).second) << info.name << "." << info.fields[i].name;
            if (info.fields[i].secret) secrets.insert(std::string(info.name) + "." + info.fields[i].name);
        }
    }
    // Comparing the whole set catches both a newly marked field and one that lost its mark. The
    // mark decides what the debug text prints as <redacted>.
    EXPECT_EQ(secrets, (std::set<std::string>{"req_login_server.login_sign", "ack_pay_order.order_id"}));
}

TEST(Catalogue, LooksUpByKeyAndName) {
    const MessageInfo* strengthen = net::findMessage(net::messageKey(20, 4));
    ASSERT_NE(strengthen, nullptr);
    EXPECT_STREQ(strengthen->name, "ack_equip_strengthen");
    // Unknown keys give null instead of an error: a sub id that group 20 lacks, a group that
    // doesn't exist, a negative key. createMessage does the same, so callers must test its result.
    EXPECT_EQ(net::findMessage(net::messageKey(20, 13)), nullptr);
    EXPECT_EQ(net::findMessage(net::messageKey(1000, 1)), nullptr);
    EXPECT_EQ(net::findMessage(-1), nullptr);
    EXPECT_EQ(net::createMessage(net::messageKey(7, 0)), nullptr);
    EXPECT_EQ(net::findMessageByName("req_register_mailserver"), nullptr);

    for (const MessageInfo& info : net::messageCatalogue()) {
        // Compares addresses: a lookup returns the catalogue's own entry, not a copy, and repeated
        // calls see the same storage.
        EXPECT_EQ(net::findMessage(info.key), &info);
        EXPECT_EQ(net::findMessageByName(info.name), &info);
    }
    // The class constants must match the table: the answer found above at sub id 4 belongs to this
    // request at 3.
    EXPECT_EQ(req_equip_strengthen::kMainId, 20);
    EXPECT_EQ(req_equip_strengthen::kSubId, 3);
}

// The test server bounds list counts by the fewest bytes it reads off the record table at run
// time; the client by the sum its record classes compute at compile time. Both must agree.
TEST(Catalogue, RecordMinimumSizesAgreeBetweenTheTableAndTheClasses) {
// The included list expands this once per record, so a record added there is compared without a
// change here. For obj_bag_keyValue the minimum is 8 bytes, an index and the length word of an
// empty text.
#define QEL_RECORD(name) EXPECT_EQ(net::minWireSize(name::kInfo), name::minWireSize()) << #name;
// Fields and record ends expand to nothing, as the comparison needs just the record's name.
#define QEL_FIELD(type, field)
#define QEL_END()
#include "Net/NetRecords.def"
#undef QEL_RECORD
#undef QEL_FIELD
#undef QEL_END
}

}  // namespace

